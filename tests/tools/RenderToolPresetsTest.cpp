// The factory presets through lumenfold-render as a user runs it: listed,
// chosen by name, read back from their .vstpreset files, refused when a
// preset file is damaged or another plug-in's, drawn side by side, and each
// audible on the demo while staying at its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ModuleHost.h"
#include "RenderToolHarness.h"
#include "framework/FactoryPreset.h"

namespace {

using namespace RenderToolHarness;

std::string presetFile(const char* name) { return TestHost::factoryPresetDir() + "/" + name + ".vstpreset"; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The current value `--list` shows for a title: the column after the
// default, at the fixed widths the table is printed with.
std::string currentValue(const std::string& listing, const std::string& title)
{
    constexpr std::size_t kTitleAt = 7;
    constexpr std::size_t kCurrentAt = 87;
    constexpr std::size_t kWidth = 12;
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string line = listing.substr(start, end - start);
        if (line.size() > kCurrentAt && line.compare(kTitleAt, title.size() + 1, title + " ") == 0) {
            std::string value = line.substr(kCurrentAt, kWidth);
            value.erase(value.find_last_not_of(' ') + 1);
            return value;
        }
        start = end + 1;
    }
    return "(no line for " + title + ")";
}

TEST_F(RenderTool, ListsEveryPresetWithWhatItDoes)
{
    const ToolRun run = runTool("--list-presets");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const FactoryPreset& preset : factoryPresets()) {
        EXPECT_NE(run.output.find(std::string(preset.name) + "  "), std::string::npos) << preset.name;
        EXPECT_NE(run.output.find(preset.description), std::string::npos) << preset.name;
    }
    // Listing loads no plug-in and renders nothing.
    EXPECT_EQ(run.output.find("plug-in:"), std::string::npos) << run.output;
}

TEST_F(RenderTool, APresetByNameSetsItsValuesAndSetChangesThemFurther)
{
    // "Deep Notch": LFO, SECOND, tri, Rate 0.3, Depth 30, Resonance 100,
    // Dry/Wet 50; Frequency keeps its default; --set then moves Rate.
    const ToolRun run = runTool("--preset \"deep notch\" --set Rate=1 --list");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::pair<const char*, const char*> expected[] = {
        {"Mod Source", "LFO"}, {"ORDER", "SECOND"},      {"Waveform", "tri"},  {"Rate", "1.00"},
        {"Depth", "30.00"},    {"Resonance", "100.00"}, {"Dry/Wet", "50.00"}, {"Frequency", "1.00"},
    };
    for (const auto& [title, shown] : expected) {
        EXPECT_EQ(currentValue(run.output, title), shown) << title;
    }
}

TEST_F(RenderTool, APresetFileLoadsAsItsPresetDoes)
{
    for (const FactoryPreset& preset : factoryPresets()) {
        SCOPED_TRACE(preset.name);
        const ToolRun byName = runTool("--preset " + quoted(preset.name) + " --list");
        const ToolRun byFile = runTool("--state-in " + quoted(presetFile(preset.name)) + " --list");
        ASSERT_EQ(byName.status, 0) << byName.output;
        ASSERT_EQ(byFile.status, 0) << byFile.output;
        EXPECT_EQ(byFile.output, byName.output);
    }
}

// A .vstpreset: "VST3", a version, the class as 32 characters, the chunk
// list's offset (8 bytes); the list: "List", a count, then per chunk its id,
// offset and size (4 + 8 + 8 bytes).
struct PresetEdit
{
    const char* name;
    void (*edit)(std::vector<char>& bytes);
    const char* message;
};

int64_t listOffset(const std::vector<char>& bytes)
{
    int64_t offset = 0;
    std::memcpy(&offset, bytes.data() + 40, 8);
    return offset;
}

const PresetEdit kBadPresets[] = {
    {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }, "damaged VST3 preset file"},
    {"another plug-in's",
     [](std::vector<char>& b) { std::memcpy(b.data() + 8, "0123456789ABCDEF0123456789ABCDEF", 32); },
     "a preset of another plug-in"},
    {"a chunk past the end",
     [](std::vector<char>& b) {
         const int64_t huge = int64_t(1) << 40;
         std::memcpy(b.data() + listOffset(b) + 8 + 4 + 8, &huge, 8);
     },
     "a chunk lies outside it"},
    {"no component state",
     [](std::vector<char>& b) {
         for (int64_t at = listOffset(b) + 8; at + 4 <= static_cast<int64_t>(b.size()); at += 20) {
             if (std::memcmp(b.data() + at, "Comp", 4) == 0) {
                 std::memcpy(b.data() + at, "Xxxx", 4);
             }
         }
     },
     "without a component state"},
    {"header only", [](std::vector<char>& b) { b.resize(4); }, "damaged VST3 preset file"},
};

TEST_F(RenderTool, ADamagedOrForeignPresetFileIsRefusedAndNothingIsWritten)
{
    const std::vector<char> good = bytesOf(presetFile(factoryPresets().front().name));
    ASSERT_GT(good.size(), 48u);
    for (const PresetEdit& c : kBadPresets) {
        SCOPED_TRACE(c.name);
        std::vector<char> bytes = good;
        c.edit(bytes);
        const std::string bad = path("bad.vstpreset");
        std::FILE* file = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        const ToolRun run = runTool("--state-in " + bad + " --state-out " + path("out.state") +
                                    " --seconds 0.1 --demo " + path("out.wav"));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(bad + ": is "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(exists(path("out.wav")));
        EXPECT_FALSE(exists(path("out.state")));
    }
}

// A PNG's width and height, big-endian in its header chunk.
std::pair<uint32_t, uint32_t> pngSize(const std::vector<char>& bytes)
{
    auto word = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    return bytes.size() < 24 ? std::make_pair(0u, 0u) : std::make_pair(word(16), word(20));
}

TEST_F(RenderTool, TheGalleryDrawsEveryPresetAtHalfSizeTwoAcross)
{
    const ToolRun run = runTool("--seconds 0.3 --preset-gallery " + path("gallery.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const FactoryPreset& preset : factoryPresets()) {
        EXPECT_NE(run.output.find(std::string("preset: ") + preset.name + "\n"), std::string::npos);
    }
    // Pictures of 1280 x 720 at half size, two across, under a 44-pixel heading.
    const std::size_t rows = (factoryPresets().size() + 1) / 2;
    EXPECT_EQ(pngSize(bytesOf(path("gallery.png"))), std::make_pair(1280u, static_cast<uint32_t>(44 + rows * 360)));
    EXPECT_TRUE(hiddenFiles().empty());
}

double rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double decibels(double ratio) { return 20.0 * std::log10(ratio); }

TEST_F(RenderTool, EveryPresetIsHeardOnTheDemoAndStaysAtItsLevel)
{
    // Dry/Wet 0 passes the demo through bit for bit: the dry sound.
    const std::string length = "--quiet --seconds 4 ";
    ASSERT_EQ(runTool(length + "--set Dry/Wet=0 --demo " + path("dry.wav")).status, 0);
    const std::vector<float> dry = readSound(path("dry.wav")).channels.at(0);
    const double dryRms = rms(dry);
    // The demo's own sweep, which a preset replaces rather than joins.
    ASSERT_EQ(runTool(length + "--demo " + path("sweep.wav")).status, 0);
    const std::vector<float> sweep = readSound(path("sweep.wav")).channels.at(0);
    for (const FactoryPreset& preset : factoryPresets()) {
        SCOPED_TRACE(preset.name);
        const ToolRun run = runTool(length + "--preset " + quoted(preset.name) + " --demo " + path("wet.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<float> wet = readSound(path("wet.wav")).channels.at(0);
        ASSERT_EQ(wet.size(), dry.size());
        EXPECT_NE(wet, sweep);
        std::vector<float> difference(wet.size());
        float peak = 0.0f;
        for (std::size_t i = 0; i < wet.size(); ++i) {
            difference[i] = wet[i] - dry[i];
            peak = std::max(peak, std::fabs(wet[i]));
        }
        const double change = decibels(rms(difference) / dryRms);
        const double level = decibels(rms(wet) / dryRms);
        // The section alone: an all-pass passes every frequency at its
        // level, so only coefficients pumped out of their stable range gain.
        ASSERT_EQ(runTool(length + "--preset " + quoted(preset.name) + " --set Dry/Wet=100 --demo " +
                          path("section.wav"))
                      .status,
                  0);
        const double section = decibels(rms(readSound(path("section.wav")).channels.at(0)) / dryRms);
        std::printf("%-16s difference %6.1f dB, level %5.1f dB, peak %.2f, section alone %5.1f dB\n", preset.name,
                    change, level, peak, section);
        // Heard: the change is no quieter than a twentieth of the sound.
        EXPECT_GT(change, -26.0);
        // At the input's level: an all-pass mixed with the dry sound never
        // gains; a sweep that ran away would, by many decibels.
        EXPECT_LT(level, 1.0);
        EXPECT_GT(level, -6.0);
        EXPECT_LT(peak, 1.0f);
        EXPECT_LT(section, 1.0);
    }
}

} // namespace
