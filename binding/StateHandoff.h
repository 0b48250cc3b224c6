#pragma once

#include <cstdint>
#include <vector>

#include "TripleBuffer.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The effect's settings as one record: what a restore brings, or what the
// effect held at a block boundary.
struct HeldState
{
    // Plain values by control position, one for every control.
    std::vector<double> values;
    // How many of them, from position 0, a restore brings; all at a boundary.
    int count = 0;
    bool bypassApplies = false;
    bool bypass = false;
    // The number of the restore this record is, or the last one its values include.
    uint64_t restore = 0;
};

// While processing is active the effect's variables and the bypass flag
// belong to the audio thread. A restored state crosses to it here whole and
// is applied at the start of a block; what the variables hold at the end of
// each block crosses back whole, for saving. Neither thread waits or locks.
class StateHandoff
{
public:
    // UI thread, while nothing processes: sized and seeded with what is held.
    void reset(const HeldState& held);

    // UI thread: a restore for the audio thread, laid over any earlier one it
    // has not taken yet, so that none of it is lost.
    void postRestore(const HeldState& restored);
    // Audio thread (the UI thread while nothing processes): the restore to
    // apply, if one came since the last.
    const HeldState* takeRestore();

    // Audio thread: fill the slot with what the variables hold at the end of
    // a block, then publish it.
    HeldState& boundarySlot() { return boundaries.writeSlot(); }
    void publishBoundary();
    // UI thread, while nothing processes: what the variables hold now
    // becomes the newest boundary, including every restore posted so far.
    void seedBoundary(const HeldState& held);

    // UI thread: what a save writes now. The newest boundary, with the
    // restores the audio thread has not answered for laid over it: a restore
    // reads back as restored until a block has run.
    HeldState saved();

private:
    static void layOver(HeldState& below, const HeldState& above);

    TripleBuffer<HeldState> restores;
    TripleBuffer<HeldState> boundaries;
    // UI thread: the restores posted since the newest boundary that includes them.
    HeldState unanswered;
    uint64_t posted = 0;
    // Audio thread: the newest restore applied.
    uint64_t applied = 0;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
