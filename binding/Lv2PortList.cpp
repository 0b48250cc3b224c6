// lv2Ports: the LV2 ports read from the processor's published parameters.
// The host's main thread (or the build's generator) only; it allocates.
#include "Lv2PortList.h"

#include <cctype>

#include "ProcessorIds.h"
#include "TextConversion.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

// A range of three decades or more: a linear slider would spend all but the
// first thousandth of its travel above a tenth of the top (1 to 20000 Hz).
constexpr double kLogarithmicRatio = 1000.0;

// An LV2 symbol from a title: lower case letters, digits and underscores,
// not starting with a digit ("Dry/Wet" is dry_wet).
std::string symbolFor(const std::string& title)
{
    std::string symbol;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            symbol += static_cast<char>(std::tolower(u));
        } else if (!symbol.empty() && symbol.back() != '_') {
            symbol += '_';
        }
    }
    while (!symbol.empty() && symbol.back() == '_') {
        symbol.pop_back();
    }
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) {
        symbol.insert(0, "_");
    }
    return symbol;
}

Lv2Port fixedPort(Lv2Port::Kind kind, const char* symbol, const char* name)
{
    Lv2Port port;
    port.kind = kind;
    port.symbol = symbol;
    port.name = name;
    return port;
}

Lv2Port controlPort(IEditController& controller, const ParameterInfo& info)
{
    Lv2Port port;
    port.kind = Lv2Port::kControlInput;
    port.id = info.id;
    port.name = string128ToUtf8(info.title);
    port.symbol = symbolFor(port.name);
    port.minimum = controller.normalizedParamToPlain(info.id, 0.0);
    port.maximum = controller.normalizedParamToPlain(info.id, 1.0);
    port.defaultValue = controller.normalizedParamToPlain(info.id, info.defaultNormalizedValue);
    if (info.flags & ParameterInfo::kIsList) {
        for (int32 n = 0; n <= info.stepCount; ++n) {
            String128 text{};
            controller.getParamStringByValue(info.id, static_cast<double>(n) / info.stepCount, text);
            port.items.push_back(string128ToUtf8(text));
        }
    } else {
        port.units = trimmedRight(string128ToUtf8(info.units));
        port.logarithmic = port.minimum > 0.0 && port.maximum / port.minimum >= kLogarithmicRatio;
    }
    return port;
}

// A meter's level as the effect holds it: 0 is silence, 1 full scale.
Lv2Port meterPort(const ParameterInfo& info)
{
    Lv2Port port;
    port.kind = Lv2Port::kControlOutput;
    port.id = info.id;
    port.name = string128ToUtf8(info.title);
    port.symbol = symbolFor(port.name);
    return port;
}

} // namespace

std::vector<Lv2Port> lv2Ports(IEditController& controller)
{
    std::vector<Lv2Port> ports = {
        fixedPort(Lv2Port::kAudioInput, "in_l", "In L"),   fixedPort(Lv2Port::kAudioInput, "in_r", "In R"),
        fixedPort(Lv2Port::kAudioOutput, "out_l", "Out L"), fixedPort(Lv2Port::kAudioOutput, "out_r", "Out R"),
        fixedPort(Lv2Port::kMidiInput, "midi_in", "MIDI In"),
    };
    Lv2Port enabled = fixedPort(Lv2Port::kEnabled, "enabled", "Enabled");
    enabled.id = kBypassId;
    enabled.defaultValue = 1.0;
    ports.push_back(enabled);

    // The extra parameters (MIDI, buttons, bypass) have ids from kPitchBendId
    // on: only the effect's controls and meters become control ports.
    std::vector<Lv2Port> meters;
    const int32 count = controller.getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller.getParameterInfo(i, info) != kResultOk || info.id >= kPitchBendId) {
            continue;
        }
        if (info.flags & ParameterInfo::kIsReadOnly) {
            meters.push_back(meterPort(info));
        } else {
            ports.push_back(controlPort(controller, info));
        }
    }
    ports.insert(ports.end(), meters.begin(), meters.end());
    // Titles may meet in one symbol; the parameter id tells them apart.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (ports[j].symbol == ports[i].symbol) {
                ports[i].symbol += "_" + std::to_string(ports[i].id);
                break;
            }
        }
    }
    return ports;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
