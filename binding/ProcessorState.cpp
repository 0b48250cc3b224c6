// Processor: the component state (a zero header, every bound variable in
// control order, the bypass flag; little-endian) and the controller's
// catching up with it.
#include <cmath>
#include <vector>

#include "Processor.h"
#include "ProcessorIds.h"
#include "base/source/fstreamer.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

// A control's value as read from a stream, before it goes anywhere.
bool readValue(IBStreamer& streamer, const CControlDesc& control, double& value)
{
    switch (control.dataKind) {
    case CControlDesc::kInt: {
        int32 v;
        if (!streamer.readInt32(v))
            return false;
        value = v;
        return true;
    }
    case CControlDesc::kFloat: {
        float v;
        if (!streamer.readFloat(v))
            return false;
        value = v;
        return true;
    }
    case CControlDesc::kDouble: {
        double v;
        if (!streamer.readDouble(v))
            return false;
        value = v;
        return true;
    }
    case CControlDesc::kUInt: {
        uint32 v;
        if (!streamer.readInt32u(v))
            return false;
        value = v;
        return true;
    }
    default:
        return true;
    }
}

void storeValue(const CControlDesc& control, double value)
{
    switch (control.dataKind) {
    case CControlDesc::kInt:
        if (control.intVariable)
            *control.intVariable = static_cast<int32>(value);
        break;
    case CControlDesc::kFloat:
        if (control.floatVariable)
            *control.floatVariable = static_cast<float>(value);
        break;
    case CControlDesc::kDouble:
        if (control.doubleVariable)
            *control.doubleVariable = value;
        break;
    case CControlDesc::kUInt:
        if (control.uintVariable)
            *control.uintVariable = static_cast<uint32>(value);
        break;
    default:
        break;
    }
}

// A damaged project may hold any number; out of the control's range it can
// drive the effect past what float output holds. Values in range are kept
// exactly, so a state this plug-in wrote round-trips bit for bit.
double inControlRange(const CControlDesc& control, double value)
{
    const double low = control.minValue;
    const double high = control.maxValue;
    if (!(low <= high)) {
        return value;
    }
    return value < low ? low : value > high ? high : value;
}

bool hasValue(const CControlDesc& control)
{
    return control.dataKind >= CControlDesc::kInt && control.dataKind <= CControlDesc::kUInt;
}

} // namespace

tresult Processor::saveComponentState(IBStream* state)
{
    if (!state) {
        return kInvalidArgument;
    }
    ensureEffect();
    IBStreamer streamer(state, kLittleEndian);
    if (!streamer.writeInt64(0)) {
        return kResultFalse;
    }
    for (int i = 0; i < effect->controls.count(); ++i) {
        const CControlDesc& control = *effect->controls.get(i);
        bool written = true;
        switch (control.dataKind) {
        case CControlDesc::kInt:
            written = control.intVariable && streamer.writeInt32(*control.intVariable);
            break;
        case CControlDesc::kFloat:
            written = control.floatVariable && streamer.writeFloat(*control.floatVariable);
            break;
        case CControlDesc::kDouble:
            written = control.doubleVariable && streamer.writeDouble(*control.doubleVariable);
            break;
        case CControlDesc::kUInt:
            written = control.uintVariable && streamer.writeInt32u(*control.uintVariable);
            break;
        default:
            break;
        }
        if (!written) {
            return kResultFalse;
        }
    }
    return streamer.writeInt16(bypass ? 1 : 0) ? kResultOk : kResultFalse;
}

tresult Processor::loadComponentState(IBStream* state)
{
    if (!state) {
        return kInvalidArgument;
    }
    ensureEffect();
    IBStreamer streamer(state, kLittleEndian);
    int64 header;
    if (!streamer.readInt64(header)) {
        return kResultFalse;
    }
    // Read everything first: a value no control can hold (an infinity or NaN
    // from a damaged project) refuses the whole state and changes nothing.
    const int count = effect->controls.count();
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    int gap = count;
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        if (!readValue(streamer, *effect->controls.get(i), value)) {
            gap = i;
            break;
        }
        if (!std::isfinite(value)) {
            return kResultFalse;
        }
        values.push_back(value);
    }
    int16 flag = 0;
    const bool bypassRead = gap == count && streamer.readInt16(flag);

    for (int i = 0; i < gap; ++i) {
        const CControlDesc& control = *effect->controls.get(i);
        storeValue(control, inControlRange(control, values[static_cast<std::size_t>(i)]));
    }
    if (gap < count) {
        // A float or double cut short reads as 0; the controls behind it keep their values.
        const CControlDesc& control = *effect->controls.get(gap);
        if (control.dataKind == CControlDesc::kFloat || control.dataKind == CControlDesc::kDouble) {
            storeValue(control, 0.0);
        }
        return kResultFalse;
    }
    bypass = bypassRead && flag != 0;
    return bypassRead ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Processor::setComponentState(IBStream* state)
{
    if (!effect) {
        return kResultFalse;
    }
    if (!state) {
        return kInvalidArgument;
    }
    IBStreamer streamer(state, kLittleEndian);
    int64 header;
    if (!streamer.readInt64(header)) {
        return kResultFalse;
    }
    for (int i = 0; i < effect->controls.count(); ++i) {
        const CControlDesc& control = *effect->controls.get(i);
        double value = 0.0;
        if (!readValue(streamer, control, value)) {
            return kResultFalse;
        }
        if (!hasValue(control)) {
            continue;
        }
        if (Parameter* parameter = getParameterObject(static_cast<ParamID>(i))) {
            setParamNormalized(static_cast<ParamID>(i), parameter->toNormalized(value));
        }
    }
    int16 flag = 0;
    if (!streamer.readInt16(flag)) {
        return kResultFalse;
    }
    if (Parameter* parameter = getParameterObject(kBypassId)) {
        setParamNormalized(kBypassId, parameter->toNormalized(flag != 0 ? 1.0 : 0.0));
    }
    return kResultOk;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
