// StateHandoff: the UI thread's side posts restores and reads boundaries, the
// audio thread's side takes restores and publishes boundaries.
#include "StateHandoff.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The restore slots take a record sized like held but carrying nothing (count 0, no bypass,
// restore 0), so the slots never grow later. The boundary slots take held itself. The counters
// start at 0 and seedBoundary publishes held as the first boundary.
void StateHandoff::reset(const HeldState& held)
{
    HeldState empty = held;
    empty.count = 0;
    empty.bypassApplies = false;
    empty.restore = 0;
    restores.reset(empty);
    boundaries.reset(held);
    unanswered = empty;
    posted = 0;
    applied = 0;
    seedBoundary(held);
}

void StateHandoff::postRestore(const HeldState& restored)
{
    boundaries.take();
    // If the newest boundary already includes the last restore posted, the audio thread has
    // answered every restore, so the pending record starts empty. Example: posted 3 and a boundary
    // carrying 2 means restore 3 is still pending, and the new one is laid over it.
    if (boundaries.current().restore == posted) {
        unanswered.count = 0;
        unanswered.bypassApplies = false;
    }
    layOver(unanswered, restored);
    // Restores are numbered from 1, so a boundary stamped 0 includes none.
    unanswered.restore = ++posted;
    // Copied into a slot sized alike, so nothing grows.
    restores.writeSlot() = unanswered;
    restores.publish();
}

const HeldState* StateHandoff::takeRestore()
{
    if (!restores.take()) {
        return nullptr;
    }
    // Kept so the next publishBoundary stamps the boundary with the restore it now reflects.
    applied = restores.current().restore;
    return &restores.current();
}

void StateHandoff::publishBoundary()
{
    boundaries.writeSlot().restore = applied;
    boundaries.publish();
}

void StateHandoff::seedBoundary(const HeldState& held)
{
    applied = posted;
    boundaries.writeSlot() = held;
    publishBoundary();
}

HeldState StateHandoff::saved()
{
    boundaries.take();
    HeldState state = boundaries.current();
    // Any restore newer than the boundary is laid over it, so a save reads back what was restored.
    if (state.restore != posted) {
        layOver(state, unanswered);
    }
    return state;
}

void StateHandoff::layOver(HeldState& below, const HeldState& above)
{
    // Only the first count values are copied, clamped to below's size, and below's count never
    // shrinks. Example: below holds 10 and above brings 4: positions 0 to 3 are overwritten and
    // the count stays 10. Bypass changes only when above carries it.
    const int count = std::min(above.count, static_cast<int>(below.values.size()));
    std::copy(above.values.begin(), above.values.begin() + count, below.values.begin());
    below.count = std::max(below.count, count);
    if (above.bypassApplies) {
        below.bypassApplies = true;
        below.bypass = above.bypass;
    }
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
