// BlockSlices: slice bounds and event placement. Nothing here allocates,
// locks or throws.
#include "BlockSlices.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {
namespace Quillon {

bool BlockSlice::place(int32 offset, int32& within) const
{
    if (offset < start || (!last && offset >= start + length)) {
        return false;
    }
    within = std::min(offset - start, length - 1);
    return true;
}

BlockSlices::BlockSlices(int32 frames, int32 maxLength)
    : frames(frames), maxLength(maxLength),
      sliceCount(frames > 0 && maxLength > 0 ? frames / maxLength + (frames % maxLength != 0 ? 1 : 0) : 0)
{
}

BlockSlice BlockSlices::at(int32 index) const
{
    BlockSlice slice;
    slice.start = index * maxLength;
    slice.length = std::min(maxLength, frames - slice.start);
    slice.last = index == sliceCount - 1;
    return slice;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
