/*
 * Looks factory presets up by name with case ignored, lists them in aligned columns, and turns one
 * into component state. presetState writes the preset through a freshly created effect's controls
 * into an in-memory stream and copies out the bytes.
 */
#include "Presets.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "binding/PresetState.h"
#include "framework/PlugIn.h"
#include "public.sdk/source/common/memorystream.h"

namespace {

bool sameName(const std::string& a, const char* b)
{
    // Comparing lengths first keeps std::equal from reading past the end of `b`. Each char goes
    // through unsigned char because tolower on a negative char is undefined.
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const FactoryPreset* findPreset(const std::string& name, std::string& error)
{
    std::string names;
    for (const FactoryPreset& preset : factoryPresets()) {
        if (sameName(name, preset.name)) {
            return &preset;
        }
        // Only presets that failed to match are collected, so for presets "a" and "b" a miss
        // builds "a", "b" for the message.
        names += (names.empty() ? "\"" : ", \"") + std::string(preset.name) + "\"";
    }
    error = "--preset \"" + name + "\": no such preset (one of " + names + ")";
    return nullptr;
}

void printPresets(std::FILE* out)
{
    // The widest name sets the padding, so every description starts in the same column.
    std::size_t width = 0;
    for (const FactoryPreset& preset : factoryPresets()) {
        width = std::max(width, std::strlen(preset.name));
    }
    for (const FactoryPreset& preset : factoryPresets()) {
        std::fprintf(out, "%-*s  %s\n", static_cast<int>(width), preset.name, preset.description);
    }
}

bool presetState(const FactoryPreset& preset, std::vector<char>& bytes, std::string& error)
{
    // The effect is released on every return, including a failed write.
    const std::unique_ptr<CPlugIn> effect(createEffect());
    Steinberg::MemoryStream stream;
    if (!Steinberg::Vst::Quillon::writePresetState(&stream, preset, effect->controls, error)) {
        return false;
    }
    // The bytes are copied out because the stream is destroyed when the function returns.
    bytes.assign(stream.getData(), stream.getData() + stream.getSize());
    return true;
}
