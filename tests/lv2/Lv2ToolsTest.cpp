// The LV2 bundle through the command-line tools, run as processes on real
// files: lv2apply (lilv's) and lumenfold-render give the same samples.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "RenderToolHarness.h"

namespace {

using namespace RenderToolHarness;

// LV2_PATH for lilv's tools: a folder holding the build's bundle alone.
class Lv2Tools : public RenderTool
{
protected:
    void SetUp() override
    {
        RenderTool::SetUp();
        ASSERT_EQ(mkdir(path("lv2").c_str(), 0755), 0);
        ASSERT_EQ(symlink(LUMENFOLD_LV2_BUNDLE_DIR, path("lv2/Lumenfold.lv2").c_str()), 0);
    }
    // What a host of lilv's needs before it: its plug-in path, and the
    // sanitizers' runtime where the modules are built with them.
    std::string lv2Path() const { return LUMENFOLD_FOREIGN_HOST_PREFIX "LV2_PATH='" + path("lv2") + "' "; }
};

TEST_F(Lv2Tools, Lv2applyEqualsTheRenderTool)
{
    const struct
    {
        const char* name;
        std::string lv2apply; // -c SYMBOL VALUE ...
        std::string render;   // --set TITLE=VALUE ...
    } rows[] = {
        {"Defaults", "", ""},
        {"SecondOrderSweep", "-c mod_source 1 -c order 1 -c depth 80 -c rate 2 -c resonance 40",
         "--set 'Mod Source=LFO' --set ORDER=SECOND --set Depth=80 --set Rate=2 --set Resonance=40"},
        {"FixedNotch", "-c frequency 800 -c dry_wet 100", "--set Frequency=800 --set Dry/Wet=100"},
        {"SelfSweep", "-c mod_source 2 -c depth 60", "--set 'Mod Source=SELF' --set Depth=60"},
        {"Bypassed", "-c enabled 0 -c depth 80", "--set Bypass=1 --set Depth=80"},
    };
    writeSound(path("in.wav"), noiseSound(2, 20000, 4));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto applied = runShell(lv2Path() + "lv2apply -i '" + path("in.wav") + "' -o '" + path("lv2.wav") +
                                      "' " + row.lv2apply + " urn:lumenfold:phaser 2>&1");
        ASSERT_EQ(applied.status, 0) << applied.output;
        const auto rendered = runTool("--quiet " + row.render + " '" + path("in.wav") + "' '" + path("vst3.wav") + "'");
        ASSERT_EQ(rendered.status, 0) << rendered.output;
        const Sound lv2 = readSound(path("lv2.wav"));
        const Sound vst3 = readSound(path("vst3.wav"));
        ASSERT_EQ(lv2.channels.size(), 2u);
        ASSERT_EQ(lv2.channels[0].size(), 20000u);
        EXPECT_TRUE(lv2.channels == vst3.channels);
    }
}

// --lv2 processes through the bundle beside the VST3 one with the VST3 run's sound.
TEST_F(Lv2Tools, RenderToolThroughTheLv2BundleSoundsTheSame)
{
    writeSound(path("in.wav"), noiseSound(2, 30000, 9));
    writeSound(path("mono.wav"), noiseSound(1, 10000, 2));
    ASSERT_EQ(runTool("--quiet --set Depth=70 --set 'Mod Source=SELF' --set ORDER=SECOND --state-out '" +
                      path("saved.state") + "'")
                  .status,
              0);
    const struct
    {
        const char* name;
        std::string arguments;
        const char* input;
    } rows[] = {
        {"Defaults", "", "in.wav"},
        {"Sweep", "--set 'Mod Source=LFO' --set Waveform=tri --set Depth=80 --set Rate=2.5", "in.wav"},
        {"FixedNotchOddBlocks", "--block 100 --set Frequency=2.5k --set ORDER=SECOND --set Resonance=40", "in.wav"},
        {"Bypassed", "--set Bypass=1 --set Depth=80", "in.wav"},
        {"SavedState", "--state-in '" + path("saved.state") + "'", "in.wav"},
        {"Mono", "--set 'Mod Source=LFO' --set Depth=50", "mono.wav"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string files = " '" + path(row.input) + "' ";
        const auto viaLv2 = runTool(row.arguments + " --lv2" + files + "'" + path("lv2.wav") + "'");
        ASSERT_EQ(viaLv2.status, 0) << viaLv2.output;
        EXPECT_NE(viaLv2.output.find("through the LV2 bundle"), std::string::npos) << viaLv2.output;
        const auto viaVst3 = runTool("--quiet " + row.arguments + files + "'" + path("vst3.wav") + "'");
        ASSERT_EQ(viaVst3.status, 0) << viaVst3.output;
        EXPECT_TRUE(readSound(path("lv2.wav")).channels == readSound(path("vst3.wav")).channels);
    }
    // An LV2 host keeps port values, not the plug-in's state.
    const auto refused = runTool("--lv2 --state-out '" + path("x.state") + "' '" + path("in.wav") + "' '" +
                                 path("out.wav") + "'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("--lv2 keeps no state"), std::string::npos) << refused.output;
}

} // namespace
