#pragma once

// BlockSlices: a host block cut into slices no longer than the processor was
// set up for, and which slice each of the block's events falls in. Pure; the
// audio thread runs it.
#include "pluginterfaces/base/ftypes.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

struct BlockSlice
{
    int32 start = 0;  // frames into the host's block
    int32 length = 0; // at least 1
    bool last = false;

    // Where an event at `offset` in the host's block sits in this slice;
    // false when it belongs to another. An offset past the block's end lands
    // on the last frame of the last slice, so no event is lost; a negative
    // one belongs to none.
    bool place(int32 offset, int32& within) const;
};

// A host may hand more frames than it announced; the processor never gets
// more than `maxLength` (at least 1) in one call.
class BlockSlices
{
public:
    BlockSlices(int32 frames, int32 maxLength);

    int32 count() const { return sliceCount; }
    BlockSlice at(int32 index) const;

private:
    int32 frames;
    int32 maxLength;
    int32 sliceCount;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
