// lumenfold-render going straight through (a short file) or reading ahead and
// writing behind on a worker thread (a file past twenty seconds, or a pipe):
// the same sound either way and at any block size, changes at their own
// frames, and a failed write stops the run with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RenderToolHarness.h"

namespace {

using namespace RenderToolHarness;

// Past twenty seconds at 48 kHz, and not a whole number of the tool's pieces.
constexpr int kLongFrames = 21 * 48000 + 1;
constexpr int kShortFrames = 70001;
// Frames the automation below lands on: 0.3413333 s and 0.6826667 s are
// 16383.998 and 32768.002 frames, so 16384 and 32768, where pieces of 8192
// frames meet.
constexpr std::size_t kDryFrom = 32768;

TEST_F(RenderTool, SameSoundWhateverTheWayInAndTheBlock)
{
    const Sound in = noiseSound(2, kLongFrames, 5);
    writeSound(path("long.wav"), in);
    Sound head = in;
    for (auto& channel : head.channels) {
        channel.resize(kShortFrames);
    }
    writeSound(path("short.wav"), head);
    // A sweep, its depth moved where two pieces meet, then fully dry.
    std::ofstream(path("depth.txt")) << "0 70\n0.3413333 20\n";
    std::ofstream(path("drywet.txt")) << "0 100\n0.6826667 0\n";
    const std::string settings =
        "--set \"Mod Source=LFO\" --set ORDER=SECOND --set Rate=3 --set Resonance=90 "
        "--automate Depth=" +
        path("depth.txt") + " --automate Dry/Wet=" + path("drywet.txt") + " ";

    struct Case
    {
        const char* name;
        std::string command; // OUT stands for the output
        bool whole;          // the long input, else its first frames
    };
    const std::string longFile = path("long.wav");
    const Case cases[] = {
        {"short file, block 512", "TOOL --block 512 " + settings + path("short.wav") + " OUT", false},
        {"short file, block 7", "TOOL --block 7 " + settings + path("short.wav") + " OUT", false},
        {"long file, block 512", "TOOL --block 512 " + settings + longFile + " OUT", true},
        {"long file, block 7", "TOOL --block 7 " + settings + longFile + " OUT", true},
        {"long file, block 65536", "TOOL --block 65536 " + settings + longFile + " OUT", true},
        {"pipe, block 1000", "cat " + longFile + " | TOOL --block 1000 " + settings + "- OUT", true},
        {"pipe, VST2, block 300", "cat " + longFile + " | TOOL --vst2 --block 300 " + settings + "- OUT",
         true},
    };
    std::vector<std::vector<float>> first; // the first case's output
    std::vector<std::vector<float>> whole; // the first long output
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string command = c.command;
        command.replace(command.find("OUT"), 3, path("out.wav"));
        const ToolRun run = runShell(command);
        ASSERT_EQ(run.status, 0) << run.output;
        const Sound out = readSound(path("out.wav"));
        ASSERT_EQ(out.channels.size(), 2u);
        ASSERT_EQ(out.channels[0].size(), static_cast<std::size_t>(c.whole ? kLongFrames : kShortFrames));
        // Dry from its frame on: the input itself.
        EXPECT_NE(out.channels[0][kDryFrom - 1], in.channels[0][kDryFrom - 1]);
        for (std::size_t channel = 0; channel < 2; ++channel) {
            for (std::size_t i = kDryFrom; i < out.channels[channel].size(); ++i) {
                ASSERT_EQ(out.channels[channel][i], in.channels[channel][i]) << i;
            }
        }
        // The same start as the first case, the same whole as the first long one.
        std::vector<std::vector<float>> start = out.channels;
        for (auto& channel : start) {
            channel.resize(kShortFrames);
        }
        if (first.empty()) {
            first = start;
        }
        EXPECT_EQ(start, first);
        if (c.whole) {
            if (whole.empty()) {
                whole = out.channels;
            }
            EXPECT_EQ(out.channels, whole);
        }
        EXPECT_TRUE(hiddenFiles().empty());
    }
}

// Past a file size limit the write fails part way: the run stops with the
// reason, says nothing more, and leaves no file, whichever way it goes.
TEST_F(RenderTool, AFailedWriteStopsTheRunWithItsReason)
{
    const struct
    {
        const char* name;
        const char* arguments;
    } cases[] = {
        {"straight through", "--seconds 10"},
        {"straight through, VST2", "--vst2 --seconds 10"},
        {"read ahead", "--seconds 60"},
        {"read ahead, VST2", "--vst2 --seconds 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At most 1000 blocks of a kilobyte or less: ten seconds of float
        // stereo at 48 kHz are 3.84 MB.
        const ToolRun run = runShell("ulimit -f 1000; TOOL --quiet " + std::string(c.arguments) + " --demo " +
                                     path("out.wav") + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output,
                  "lumenfold-render: " + path("out.wav") + ": writing the audio failed (File too large)\n");
        EXPECT_FALSE(exists(path("out.wav")));
        EXPECT_TRUE(hiddenFiles().empty());
    }
}

} // namespace
