// lumenfold-vst3-presets: writes the effect's factory presets as VST3 preset
// files (<name>.vstpreset) into a folder at build time, with the SDK's own
// preset-file code, from the one table every format publishes.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "binding/PresetState.h"
#include "binding/ProcessorIds.h"
#include "framework/FactoryPreset.h"
#include "framework/PlugIn.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Quillon;

namespace {

// Exit statuses: 1 when writing fails, 2 when the arguments are wrong.
constexpr int kRunFailure = 1;
constexpr int kUsageError = 2;

// Each error goes to standard error with the tool's name, and the status is passed back for main
// to return.
int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "lumenfold-vst3-presets: %s\n", message.c_str());
    return status;
}

// Makes text fit inside a double-quoted XML attribute: "A & B" becomes "A &amp; B". All other
// characters pass through unchanged.
std::string escaped(const char* text)
{
    std::string result;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += *c;
        }
    }
    return result;
}

// What a host's preset browser shows beside the name.
std::string metaInfo(const FactoryPreset& preset, const char* plugInName)
{
    // The name, comment and plug-in name pass through escaped because they come from tables; the
    // other values are fixed text. Only Comment lacks the writeProtected flag.
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaInfo>\n") +
           "\t<Attr id=\"MediaType\" value=\"VstPreset\" type=\"string\" flags=\"writeProtected\"/>\n" +
           "\t<Attr id=\"PlugInName\" value=\"" + escaped(plugInName) +
           "\" type=\"string\" flags=\"writeProtected\"/>\n" +
           "\t<Attr id=\"PlugInCategory\" value=\"Fx|Modulation\" type=\"string\" flags=\"writeProtected\"/>\n" +
           "\t<Attr id=\"Name\" value=\"" + escaped(preset.name) + "\" type=\"string\" flags=\"writeProtected\"/>\n" +
           "\t<Attr id=\"Comment\" value=\"" + escaped(preset.description) + "\" type=\"string\"/>\n" +
           "</MetaInfo>\n";
}

// Builds one preset file. The component state is produced into memory, then the SDK writes it with
// the processor's class id, no controller state, and the meta-information XML.
bool writePreset(const std::filesystem::path& path, const FactoryPreset& preset, const CPlugIn& effect,
                 std::string& error)
{
    MemoryStream component;
    if (!writePresetState(&component, preset, effect.controls, error)) {
        return false;
    }
    // writePresetState leaves the position after what it wrote, and savePreset reads the component
    // state from the stream, so it is rewound first.
    component.seek(0, IBStream::kIBSeekSet, nullptr);
    IBStream* file = FileStream::open(path.c_str(), "wb");
    if (!file) {
        error = path.string() + ": cannot write";
        return false;
    }
    const std::string xml = metaInfo(preset, effect.effectName);
    const bool saved = PresetFile::savePreset(file, kProcessorClassId, &component, nullptr, xml.c_str(),
                                              static_cast<int32>(xml.size()));
    // The file is released whether or not saving worked; on failure, error names the path.
    file->release();
    if (!saved) {
        error = path.string() + ": the preset could not be written";
    }
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        return fail(kUsageError, "usage: lumenfold-vst3-presets FOLDER");
    }
    const std::filesystem::path folder = argv[1];
    std::error_code failure;
    // Errors from creating the folder, from listing it and from removing files all land in
    // failure, which is checked once after the loop.
    std::filesystem::create_directories(folder, failure);
    // A preset renamed or dropped from the table leaves no file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        if (entry.path().extension() == ".vstpreset") {
            std::filesystem::remove(entry.path(), failure);
        }
    }
    if (failure) {
        return fail(kRunFailure, folder.string() + ": " + failure.message());
    }
    // One effect instance supplies the controls the state is built from and the name written into
    // each file.
    const std::unique_ptr<CPlugIn> effect(createEffect());
    for (const FactoryPreset& preset : factoryPresets()) {
        std::string error;
        // Each file is named after its preset, and the first failure stops the run.
        if (!writePreset(folder / (std::string(preset.name) + ".vstpreset"), preset, *effect, error)) {
            return fail(kRunFailure, error);
        }
    }
    return 0;
}
