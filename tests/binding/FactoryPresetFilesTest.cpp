// The factory presets as VST3 hosts meet them: the .vstpreset files the
// build writes, read with the SDK's preset-file code and loaded into the
// built module through its binary interface, hold exactly the preset table's
// values; the state the module then saves is checked against the state
// layout written out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "LumenfoldStateBytes.h"
#include "ModuleHost.h"
#include "framework/FactoryPreset.h"
#include "public.sdk/source/vst/vstpresetfile.h"

namespace {

using namespace TestHost;

// The class the presets must name: the processor's, as hosts see it.
const FUID kLumenfoldClass(0x4C4D4644, 0x51756C6C, 0x6F6E5068, 0x61736572);

// The table's value in the layout's field of the same title.
void place(LumenfoldValues& values, const FactoryPreset::Value& value)
{
    const std::string title = value.title;
    const auto plain = value.plain;
    if (title == "Rate") {
        values.rate = static_cast<float>(plain);
    } else if (title == "Waveform") {
        values.waveform = static_cast<uint32_t>(plain);
    } else if (title == "Frequency") {
        values.frequency = static_cast<float>(plain);
    } else if (title == "Resonance") {
        values.resonance = static_cast<float>(plain);
    } else if (title == "Depth") {
        values.depth = static_cast<float>(plain);
    } else if (title == "Dry/Wet") {
        values.dryWet = static_cast<float>(plain);
    } else if (title == "ORDER") {
        values.order = static_cast<uint32_t>(plain);
    } else if (title == "Mod Source") {
        values.modSource = static_cast<uint32_t>(plain);
    } else {
        ADD_FAILURE() << "no control titled " << title;
    }
}

std::string presetPath(const FactoryPreset& preset) { return factoryPresetDir() + "/" + preset.name + ".vstpreset"; }

TEST(FactoryPresetFiles, TheFolderHoldsOneFileForEachPresetAndNoOther)
{
    std::set<std::string> expected;
    for (const FactoryPreset& preset : factoryPresets()) {
        expected.insert(std::string(preset.name) + ".vstpreset");
    }
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(factoryPresetDir())) {
        if (entry.path().extension() == ".vstpreset") {
            found.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_GE(expected.size(), 8u);
}

TEST(FactoryPresetFiles, EachLoadsIntoThePlugInWithExactlyTheTablesValues)
{
    Module module(lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    for (const FactoryPreset& preset : factoryPresets()) {
        SCOPED_TRACE(preset.name);
        Instance instance(module);
        ASSERT_EQ(instance.initialize(), kResultOk);
        IBStream* file = FileStream::open(presetPath(preset).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<FUID> others;
        EXPECT_TRUE(PresetFile::loadPreset(file, kLumenfoldClass, instance.component, instance.controller, &others));
        file->release();

        LumenfoldValues values = kDefaults;
        for (const FactoryPreset::Value& value : preset.values) {
            place(values, value);
        }
        EXPECT_EQ(saved(instance.component), lumenfoldState(values, 0));
        // The controller took the same values: a host's view of each
        // parameter is its plain value, converted the plug-in's own way.
        for (const FactoryPreset::Value& value : preset.values) {
            const ParamID id = instance.idOf(value.title);
            const double plain = static_cast<float>(value.plain);
            EXPECT_EQ(instance.controller->getParamNormalized(id),
                      instance.controller->plainParamToNormalized(id, plain))
                << value.title;
        }
    }
}

TEST(FactoryPresetFiles, EachNamesTheProcessorAndCarriesItsNameForPresetBrowsers)
{
    for (const FactoryPreset& preset : factoryPresets()) {
        SCOPED_TRACE(preset.name);
        IBStream* file = FileStream::open(presetPath(preset).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        PresetFile reader(file);
        ASSERT_TRUE(reader.readChunkList());
        EXPECT_EQ(reader.getClassID(), kLumenfoldClass);
        EXPECT_TRUE(reader.contains(kComponentState));
        int32 size = 0;
        ASSERT_TRUE(reader.readMetaInfo(nullptr, size));
        std::string xml(static_cast<std::size_t>(size), '\0');
        ASSERT_TRUE(reader.readMetaInfo(xml.data(), size));
        EXPECT_NE(xml.find(std::string("id=\"Name\" value=\"") + preset.name + "\""), std::string::npos) << xml;
        EXPECT_NE(xml.find("id=\"PlugInName\" value=\"Lumenfold\""), std::string::npos) << xml;
        file->release();
    }
}

} // namespace
