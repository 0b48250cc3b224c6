// Processor: publication of the effect's controls and the extra parameters as
// host parameters, and the text and value queries hosts make of them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LogScaleMapping.h"
#include "LogScaleParameter.h"
#include "PeakParameter.h"
#include "Processor.h"
#include "ProcessorIds.h"
#include "TextConversion.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

bool isPublished(int32_t controlType)
{
    switch (controlType) {
    case CControlDesc::kOrdinary:
    case CControlDesc::kOrdinaryAlt:
    case CControlDesc::kOrdinaryThird:
    case CControlDesc::kOrdinaryFourth:
    case CControlDesc::kMeter:
        return true;
    default:
        return false;
    }
}

// Item n of a comma-separated list, no trimming; the two switch words read
// "OFF" and "ON". False past the last item.
bool enumItemText(const char* list, int n, std::string& item)
{
    if (n < 0) {
        return false;
    }
    const char* start = list ? list : "";
    for (int i = 0; i < n; ++i) {
        start = std::strchr(start, ',');
        if (!start) {
            return false;
        }
        ++start;
    }
    const char* end = std::strchr(start, ',');
    item.assign(start, end ? static_cast<std::size_t>(end - start) : std::strlen(start));
    if (item == "SWITCH_OFF") {
        item = "OFF";
    } else if (item == "SWITCH_ON") {
        item = "ON";
    }
    return true;
}

// Thousands of hertz, as musicians type them: "2.5k", "2.5 kHz", any case.
// False for any other text, which the parameter reads its own way.
bool readKilohertz(const char* text, double& hertz)
{
    char* end = nullptr;
    const double kilohertz = std::strtod(text, &end);
    if (end == text) {
        return false;
    }
    while (*end == ' ') {
        ++end;
    }
    if (*end != 'k' && *end != 'K') {
        return false;
    }
    ++end;
    if ((end[0] == 'h' || end[0] == 'H') && (end[1] == 'z' || end[1] == 'Z')) {
        end += 2;
    }
    while (*end == ' ') {
        ++end;
    }
    hertz = kilohertz * 1000.0;
    return *end == '\0' && std::isfinite(hertz);
}

bool isInHertz(const Parameter& parameter)
{
    return trimmedRight(string128ToUtf8(parameter.getInfo().units)) == "Hz";
}

struct String128Text
{
    explicit String128Text(const char* text) { asciiToString128(text, value); }
    String128 value;
};

} // namespace

void Processor::publishParameters()
{
    logScaleCount = 0;
    for (int i = 0; i < effect->controls.count(); ++i) {
        const CControlDesc* control = effect->controls.get(i);
        logScaleCount += control->logScale || control->logScaleAlt;
    }
    logScaleMappings = new LogScaleMapping*[logScaleCount > 0 ? logScaleCount : 1]();

    for (int i = 0; i < effect->controls.count(); ++i) {
        publishControl(i, *effect->controls.get(i));
    }
    publishExtraParameters();
}

void Processor::publishControl(int position, const CControlDesc& control)
{
    if (!isPublished(control.controlType)) {
        return;
    }
    const ParamID id = static_cast<ParamID>(position);
    const String128Text title(control.label);

    if (control.controlType == CControlDesc::kMeter) {
        parameters.addParameter(new PeakParameter(ParameterInfo::kIsReadOnly, id, title.value));
        meterIds.push_back(id);
        return;
    }

    const String128Text units(control.units);
    Parameter* parameter;
    if (control.dataKind == CControlDesc::kUInt) {
        auto* list = new StringListParameter(title.value, id);
        std::string item;
        for (int n = 0; enumItemText(control.enumList, n, item); ++n) {
            list->appendString(String128Text(item.c_str()).value);
        }
        parameter = list;
    } else if (control.logScale || control.logScaleAlt) {
        int slot = 0;
        while (logScaleMappings[slot]) {
            ++slot;
        }
        auto* mapping = new LogScaleMapping(control.minValue, control.maxValue);
        logScaleMappings[slot] = mapping;
        auto* logParameter = new LogScaleParameter(title.value, id, units.value, 0.0, mapping);
        const ParamValue initial = logParameter->toNormalized(control.defaultValue());
        logParameter->getInfo().defaultNormalizedValue = initial;
        logParameter->setNormalized(initial);
        logParameter->setPrecision(2);
        parameter = logParameter;
    } else {
        parameter = new RangeParameter(title.value, id, units.value, control.minValue, control.maxValue,
                                       control.defaultValue());
        parameter->setPrecision(control.dataKind == CControlDesc::kInt ? 0 : 2);
    }
    parameters.addParameter(parameter);
    if (control.layoutWords[CControlDesc::kLcdLayoutWord] == 1) {
        parameter->addRef();
        lcdParameters.addParameter(parameter);
    }
}

void Processor::publishExtraParameters()
{
    auto addRange = [this](const char* title, ParamID id, ParamValue max, ParamValue def, int32 precision,
                           int32 flags = ParameterInfo::kCanAutomate) {
        auto* parameter =
            new RangeParameter(String128Text(title).value, id, nullptr, 0.0, max, def, 0, flags);
        if (precision >= 0) {
            parameter->setPrecision(precision);
        }
        parameters.addParameter(parameter);
    };
    constexpr int32 kSdkPrecision = -1;

    if (effect->editorOptions[CPlugIn::kAlphaWheelEnabledOption] != 0) {
        addRange("Alpha Wheel", kAlphaWheelId, lcdParameters.getParameterCount() - 1, 0.0, 2);
        parameters.addParameter(
            new PeakParameter(ParameterInfo::kIsReadOnly, kLcdValueId, String128Text("LCD Value").value));
    }
    if (effect->editorOptions[CPlugIn::kVectorJoystickEnabledOption] != 0) {
        addRange("VectorJoystick X", kJoystickXId, 1.0, 0.5, 2);
        addRange("VectorJoystick Y", kJoystickYId, 1.0, 0.5, 2);
    }
    for (int button = 0; button < CPlugIn::kButtonCount; ++button) {
        const char* name = effect->buttonNames[button];
        if (name && name[0]) {
            addRange(name, kFirstButtonId + button, 1.0, 0.0, 0);
        }
    }
    addRange("Bypass", kBypassId, 1.0, 0.0, kSdkPrecision,
             ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    addRange("PitchBend", kPitchBendId, 1.0, 0.0, 1);
    addRange("MIDI Vol", kVolumeId, 1.0, 0.0, 1);
    addRange("MIDI Pan", kPanId, 1.0, 0.0, 1);
    addRange("MIDI Mod Wheel", kModWheelId, 1.0, 0.0, 1);
    addRange("MIDI Expression", kExpressionId, 1.0, 0.0, 1);
    addRange("MIDI Channel Pressure", kChannelPressureId, 1.0, 0.0, 1);
    addRange("MIDI Sustain Pedal", kSustainId, 1.0, 0.0, 1);
    addRange("All Notes Off", kAllNotesOffId, 1.0, 0.0, 1);
}

// The SDK's lookups index with at() and read lists by position: a host's
// out-of-range index or value must be refused here, never thrown through.

tresult PLUGIN_API Processor::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount()) {
        return kInvalidArgument;
    }
    return SingleComponentEffect::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API Processor::getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string)
{
    if (!string || !std::isfinite(valueNormalized)) {
        return kInvalidArgument;
    }
    // A meter reads in decibels whatever its level, above full scale too;
    // every other text is defined on 0..1 only.
    const bool meter = dynamic_cast<const PeakParameter*>(getParameterObject(tag)) != nullptr;
    const ParamValue value = meter ? valueNormalized : std::clamp(valueNormalized, 0.0, 1.0);
    try {
        return SingleComponentEffect::getParamStringByValue(tag, value, string);
    } catch (...) {
        string[0] = 0;
        return kResultFalse;
    }
}

tresult PLUGIN_API Processor::getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized)
{
    if (!string) {
        return kInvalidArgument;
    }
    TChar bounded[128];
    int n = 0;
    for (; n < 127 && string[n]; ++n) {
        bounded[n] = string[n];
    }
    bounded[n] = 0;
    // "inf" and "nan" read as numbers to the SDK, but are no value a
    // parameter can take; list items are matched as texts and may be anything.
    char ascii[128];
    Parameter* parameter = getParameterObject(tag);
    if (parameter && !(parameter->getInfo().flags & ParameterInfo::kIsList) &&
        string128ToAscii(bounded, ascii, sizeof ascii) && !std::isfinite(std::strtod(ascii, nullptr))) {
        return kResultFalse;
    }
    double hertz = 0.0;
    if (parameter && isInHertz(*parameter) && string128ToAscii(bounded, ascii, sizeof ascii) &&
        readKilohertz(ascii, hertz)) {
        // Brought into the range, as the SDK does with a plain number.
        const double plain = std::clamp(hertz, parameter->toPlain(0.0), parameter->toPlain(1.0));
        valueNormalized = std::clamp(parameter->toNormalized(plain), 0.0, 1.0);
        return kResultOk;
    }
    // The SDK's number scanning throws on malformed UTF-16; nothing may
    // unwind into the host.
    ParamValue parsed = 0.0;
    tresult result = kResultFalse;
    try {
        result = SingleComponentEffect::getParamValueByString(tag, bounded, parsed);
    } catch (...) {
        return kResultFalse;
    }
    if (result != kResultOk || !std::isfinite(parsed)) {
        return kResultFalse; // "nan", "inf" and the like are no value
    }
    valueNormalized = parsed < 0.0 ? 0.0 : parsed > 1.0 ? 1.0 : parsed;
    return kResultOk;
}

tresult PLUGIN_API Processor::setParamNormalized(ParamID tag, ParamValue value)
{
    if (std::isnan(value)) {
        return kInvalidArgument;
    }
    return SingleComponentEffect::setParamNormalized(tag, value);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
