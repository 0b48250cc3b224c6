/*
 * Reads and writes the component state stream through a little-endian streamer, decoding each
 * control's stored bytes in turn. Reading collects everything into a ComponentState and applies
 * nothing, so the caller decides what to use.
 */
#include "ComponentState.h"

#include <cmath>

#include "base/source/fstreamer.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

ComponentState readComponentState(IBStream* stream, const CControlList& controls)
{
    ComponentState state;
    IBStreamer streamer(stream, kLittleEndian);
    int64 header;
    // The header's value is not checked; only whether it could be read decides if the state is
    // refused.
    if (!streamer.readInt64(header)) {
        return state;
    }
    const int count = controls.count();
    state.values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CControlDesc& control = *controls.get(i);
        const int size = control.storedSize();
        unsigned char bytes[CControlDesc::kMaxStoredBytes] = {};
        // A control whose stored size is 0 reads nothing and decodes from zeroed bytes; a short
        // read ends the loop with the values read so far, e.g. three controls and a stream ending
        // after two leaves two values and no bypass.
        if (size > 0 && streamer.readRaw(bytes, size) != size) {
            break;
        }
        const double value = control.decodeStored(bytes);
        if (!std::isfinite(value)) {
            return ComponentState{};
        }
        // Values in range are kept exactly, so a state round-trips bit for bit.
        state.values.push_back(control.clampedToRange(value));
    }
    state.refused = false;
    if (static_cast<int>(state.values.size()) == count) {
        state.bypassApplies = true;
        int16 flag = 0;
        // complete is true only when every value and the bypass word were both read.
        state.complete = streamer.readInt16(flag);
        state.bypass = state.complete && flag != 0;
    }
    return state;
}

bool writeComponentState(IBStream* stream, const CControlList& controls, const std::vector<double>& values,
                         bool bypass)
{
    IBStreamer streamer(stream, kLittleEndian);
    if (!streamer.writeInt64(0)) {
        return false;
    }
    for (int i = 0; i < controls.count(); ++i) {
        const CControlDesc& control = *controls.get(i);
        const int size = control.storedSize();
        unsigned char bytes[CControlDesc::kMaxStoredBytes];
        if (static_cast<std::size_t>(i) >= values.size() ||
            !control.encodeStored(values[static_cast<std::size_t>(i)], bytes) ||
            (size > 0 && streamer.writeRaw(bytes, size) != size)) {
            return false;
        }
    }
    return streamer.writeInt16(bypass ? 1 : 0);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
