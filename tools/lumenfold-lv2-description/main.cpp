// lumenfold-lv2-description: writes an LV2 bundle's manifest.ttl and the
// plug-in's description (<name>.ttl) at build time, from the ports the
// processor publishes for the effect it is built with, so titles, ranges,
// defaults, units and list items have one source: the effect's control list.
// Given a window module, both name it too (ui:X11UI), with the features it
// needs and the interfaces it offers. The effect's presets go into
// presets.ttl, each named in the manifest.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "binding/Lv2PortList.h"
#include "binding/ProcessorIds.h"
#include "framework/FactoryPreset.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

using namespace Steinberg;
using namespace Steinberg::Vst::Quillon;

extern "C" IPluginFactory* PLUGIN_API GetPluginFactory();

namespace {

constexpr int kRunFailure = 1;
constexpr int kUsageError = 2;
constexpr const char* kPresetsFile = "presets.ttl";

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "lumenfold-lv2-description: %s\n", message.c_str());
    return status;
}

// The shortest decimal that reads back as the same float (ports hold floats),
// always with a point so Turtle reads it as a number.
std::string number(double value)
{
    const auto target = static_cast<float>(value);
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(target));
        if (std::strtof(text, nullptr) == target) {
            break;
        }
    }
    // Hosts read an exponent as a double and a plain decimal as a float:
    // "60.0", never "6e+01", so a port's value is one type throughout.
    if (std::strchr(text, 'e')) {
        for (int decimals = 1; decimals <= 45; ++decimals) {
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(target));
            if (std::strtof(text, nullptr) == target) {
                break;
            }
        }
    }
    std::string result = text;
    if (result.find('.') == std::string::npos) {
        result += ".0";
    }
    return result;
}

std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    return result + "\"";
}

// The units extension's own unit for a parameter's units text; empty when
// it has none, and the port then describes its unit itself.
std::string knownUnit(const std::string& units)
{
    static const char* const kUnits[][2] = {{"Hz", "units:hz"}, {"kHz", "units:khz"}, {"dB", "units:db"},
                                            {"ms", "units:ms"}, {"s", "units:s"},     {"%", "units:pc"}};
    for (const auto& unit : kUnits) {
        if (units == unit[0]) {
            return unit[1];
        }
    }
    return "";
}

void writeControl(std::ostream& out, const Lv2Port& port)
{
    out << "        a lv2:InputPort, lv2:ControlPort ;\n";
    if (port.kind == Lv2Port::kEnabled) {
        // A host's own bypass switch drives the processor's bypass through it.
        out << "        lv2:designation lv2:enabled ;\n"
            << "        lv2:portProperty lv2:toggled, lv2:integer ;\n";
    }
    out << "        lv2:default " << number(port.defaultValue) << " ;\n"
        << "        lv2:minimum " << number(port.minimum) << " ;\n"
        << "        lv2:maximum " << number(port.maximum) << " ;\n";
    if (!port.items.empty()) {
        out << "        lv2:portProperty lv2:integer, lv2:enumeration ;\n";
        for (std::size_t n = 0; n < port.items.size(); ++n) {
            out << "        lv2:scalePoint [ rdfs:label " << quoted(port.items[n]) << " ; rdf:value "
                << number(static_cast<double>(n)) << " ] ;\n";
        }
    }
    if (port.logarithmic) {
        out << "        lv2:portProperty pprops:logarithmic ;\n";
    }
    if (!port.units.empty()) {
        const std::string unit = knownUnit(port.units);
        if (!unit.empty()) {
            out << "        units:unit " << unit << " ;\n";
        } else {
            out << "        units:unit [ a units:Unit ; rdfs:label " << quoted(port.units) << " ; units:symbol "
                << quoted(port.units) << " ; units:render " << quoted("%f " + port.units) << " ] ;\n";
        }
    }
}

// The window: embedded in the host's window and driven by its idle calls (a
// host lends it no run loop); it tells the host its size and offers to take
// the host's, and frames edits as gestures where the host can hear them.
void writeWindow(std::ostream& out)
{
    out << "\n<" << kLv2WindowUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent, ui:idleInterface ;\n"
        << "    lv2:optionalFeature ui:resize, ui:touch ;\n"
        << "    lv2:extensionData ui:idleInterface, ui:resize .\n";
}

std::string description(const std::vector<Lv2Port>& ports, const std::string& name, const std::string& vendor,
                        bool window)
{
    std::ostringstream out;
    out << "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
           "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
           "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
           "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
           "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
           "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
           "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
           "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
           "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n"
           "# Generated at build time from the effect's controls: edit those, not this.\n"
        << "<" << kLv2PluginUri << ">\n"
        << "    a lv2:Plugin, lv2:PhaserPlugin ;\n"
        << "    doap:name " << quoted(name) << " ;\n"
        << "    doap:maintainer [ foaf:name " << quoted(vendor) << " ] ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable, urid:map, opts:options ;\n";
    if (window) {
        out << "    ui:ui <" << kLv2WindowUri << "> ;\n";
    }
    out << "    lv2:port";
    for (std::size_t index = 0; index < ports.size(); ++index) {
        const Lv2Port& port = ports[index];
        out << (index == 0 ? " [\n" : " , [\n");
        switch (port.kind) {
        case Lv2Port::kAudioInput:
            out << "        a lv2:InputPort, lv2:AudioPort ;\n";
            break;
        case Lv2Port::kAudioOutput:
            out << "        a lv2:OutputPort, lv2:AudioPort ;\n";
            break;
        case Lv2Port::kMidiInput:
            out << "        a lv2:InputPort, atom:AtomPort ;\n"
                << "        atom:bufferType atom:Sequence ;\n"
                << "        atom:supports midi:MidiEvent ;\n"
                << "        lv2:designation lv2:control ;\n"
                << "        lv2:portProperty lv2:connectionOptional ;\n";
            break;
        case Lv2Port::kEnabled:
        case Lv2Port::kControlInput:
            writeControl(out, port);
            break;
        case Lv2Port::kControlOutput:
            out << "        a lv2:OutputPort, lv2:ControlPort ;\n"
                << "        lv2:minimum 0.0 ;\n"
                << "        lv2:maximum 1.0 ;\n";
            break;
        }
        out << "        lv2:index " << index << " ;\n"
            << "        lv2:symbol " << quoted(port.symbol) << " ;\n"
            << "        lv2:name " << quoted(port.name) << "\n"
            << "    ]";
    }
    out << " .\n";
    if (window) {
        writeWindow(out);
    }
    return out.str();
}

// A preset's URI: the plug-in's, then its name in lower case with dashes.
std::string presetUri(const FactoryPreset& preset)
{
    std::string slug;
    for (const char* c = preset.name; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (std::isalnum(byte)) {
            slug += static_cast<char>(std::tolower(byte));
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    return std::string(kLv2PluginUri) + ":preset:" + slug;
}

const Lv2Port* portNamed(const std::vector<Lv2Port>& ports, const char* title)
{
    for (const Lv2Port& port : ports) {
        if (port.kind == Lv2Port::kControlInput && port.name == title) {
            return &port;
        }
    }
    return nullptr;
}

// Every control input's value, the preset's or the default, so recalling a
// preset sets the whole sound as its VST3 file does. False with the reason
// when the preset names a control that has no port.
bool writePreset(std::ostream& out, const FactoryPreset& preset, const std::vector<Lv2Port>& ports,
                 std::string& error)
{
    for (const FactoryPreset::Value& value : preset.values) {
        if (!portNamed(ports, value.title)) {
            error = std::string("preset \"") + preset.name + "\": no port titled \"" + value.title + "\"";
            return false;
        }
    }
    out << "\n<" << presetUri(preset) << ">\n"
        << "    a pset:Preset ;\n"
        << "    lv2:appliesTo <" << kLv2PluginUri << "> ;\n"
        << "    rdfs:label " << quoted(preset.name) << " ;\n"
        << "    rdfs:comment " << quoted(preset.description) << " ;\n"
        << "    lv2:port";
    bool first = true;
    for (const Lv2Port& port : ports) {
        if (port.kind != Lv2Port::kControlInput) {
            continue;
        }
        double plain = port.defaultValue;
        for (const FactoryPreset::Value& value : preset.values) {
            if (port.name == value.title) {
                plain = value.plain;
            }
        }
        out << (first ? " [\n" : " , [\n") << "        lv2:symbol " << quoted(port.symbol) << " ;\n"
            << "        pset:value " << number(plain) << "\n"
            << "    ]";
        first = false;
    }
    out << " .\n";
    return true;
}

bool presetsText(const std::vector<Lv2Port>& ports, std::string& text, std::string& error)
{
    std::ostringstream out;
    out << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n"
           "# Generated at build time from the effect's preset table: edit that, not this.\n";
    for (const FactoryPreset& preset : factoryPresets()) {
        if (!writePreset(out, preset, ports, error)) {
            return false;
        }
    }
    text = out.str();
    return true;
}

// The window module, when there is one, has a statement of its own naming
// its binary, so hosts find it without loading the DSP module's description.
std::string manifest(const std::string& binary, const std::string& windowBinary, const std::string& descriptionFile)
{
    std::ostringstream out;
    out << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n"
        << "<" << kLv2PluginUri << ">\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary <" << binary << "> ;\n"
        << "    rdfs:seeAlso <" << descriptionFile << "> .\n";
    if (!windowBinary.empty()) {
        out << "\n<" << kLv2WindowUri << ">\n"
            << "    a ui:X11UI ;\n"
            << "    ui:binary <" << windowBinary << "> ;\n"
            << "    rdfs:seeAlso <" << descriptionFile << "> .\n";
    }
    // Hosts list presets from the manifest alone and read their values
    // from presets.ttl when one is chosen.
    for (const FactoryPreset& preset : factoryPresets()) {
        out << "\n<" << presetUri(preset) << ">\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo <" << kLv2PluginUri << "> ;\n"
            << "    rdfs:seeAlso <" << kPresetsFile << "> .\n";
    }
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        return fail(kUsageError, "usage: lumenfold-lv2-description BUNDLE_DIR DSP_BINARY NAME [WINDOW_BINARY]");
    }
    const std::string dir = argv[1];
    const std::string binary = argv[2];
    const std::string name = argv[3];
    const std::string windowBinary = argc == 5 ? argv[4] : "";

    IPluginFactory* factory = GetPluginFactory();
    PFactoryInfo factoryInfo;
    void* object = nullptr;
    if (!factory || factory->getFactoryInfo(&factoryInfo) != kResultOk ||
        factory->createInstance(reinterpret_cast<FIDString>(kProcessorClassId.toTUID()),
                                Vst::IComponent::iid, &object) != kResultOk ||
        !object) {
        return fail(kRunFailure, "the processor could not be made");
    }
    auto* component = static_cast<Vst::IComponent*>(object);
    Vst::IEditController* controller = nullptr;
    if (component->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) !=
            kResultOk ||
        component->initialize(nullptr) != kResultOk) {
        return fail(kRunFailure, "the processor would not start");
    }
    const std::vector<Lv2Port> ports = lv2Ports(*controller);
    component->terminate();
    controller->release();
    component->release();
    factory->release();

    std::string presets;
    std::string error;
    if (!presetsText(ports, presets, error)) {
        return fail(kRunFailure, error);
    }
    const std::string descriptionFile = name + ".ttl";
    if (!writeFile(dir + "/" + descriptionFile, description(ports, name, factoryInfo.vendor, !windowBinary.empty())) ||
        !writeFile(dir + "/" + kPresetsFile, presets) ||
        !writeFile(dir + "/manifest.ttl", manifest(binary, windowBinary, descriptionFile))) {
        return fail(kRunFailure, "cannot write into " + dir);
    }
    return 0;
}
