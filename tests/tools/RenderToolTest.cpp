// lumenfold-render as a user runs it: a separate process on real files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "RenderToolHarness.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace RenderToolHarness;

// Each case is a mistake in the command line that must be caught before any processing; the tool
// must name the problem and write no output.
TEST_F(RenderTool, UsageErrorsStopBeforeAnythingIsWritten)
{
    // A real input file exists, so each refusal comes from the arguments rather than from a
    // missing file.
    writeSound(path("in.wav"), noiseSound(2, 4800));
    struct Case
    {
        const char* name;
        std::string arguments;
        const char* message; // part of what the tool must say
    };
    const std::string io = path("in.wav") + " " + path("out.wav");
    // Some arguments appear twice to check two parts of one message, such as the error together
    // with the list of valid titles or presets.
    const Case cases[] = {
        {"unknown option", "--louder " + io, "unknown option --louder"},
        {"set without value", "--set Rate " + io, "expected NAME=VALUE"},
        {"unknown title", "--set Speed=2 " + io, "unknown parameter \"Speed\""},
        {"unknown title lists titles", "--set Speed=2 " + io, "Mod Source"},
        {"value not an item", "--set Waveform=banana " + io, "sine, saw, tri, square"},
        {"value not a number", "--set Rate=fast " + io, "Rate"},
        {"block zero", "--block 0 " + io, "--block"},
        {"one file only", path("in.wav"), "INPUT OUTPUT"},
        {"nothing to do", "", "nothing to do"},
        {"demo with input", "--demo " + path("out.wav") + " " + path("in.wav"), "give no input"},
        {"unknown output type", path("in.wav") + " " + path("out.xyz"), "out.xyz"},
        {"writing over the input", path("in.wav") + " " + path("in.wav"), "is the input"},
        {"rate for a file", "--rate 44100 " + io, "--rate"},
        {"automation file missing", "--automate Rate=" + path("none.txt") + " " + io, "none.txt"},
        {"automation without its file", io + " --automate", "--automate needs NAME=FILE"},
        {"unknown preset", "--preset Loud " + io, "no such preset"},
        {"unknown preset lists presets", "--preset Loud " + io, "\"Deep Notch\""},
        {"preset and state", "--preset \"Deep Notch\" --state-in " + path("in.wav") + " " + io, "give one"},
        {"gallery of one preset", "--preset \"Deep Notch\" --preset-gallery " + path("g.png"), "drop --preset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments);
        // Usage errors exit with 2, while failures during a run, such as an unreadable state, exit
        // with 1.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(exists(path("out.wav")));
    }
}

// Checks that the help text names every option, plus one example setting.
TEST_F(RenderTool, HelpShowsEveryOptionWithAnExample)
{
    const ToolRun run = runTool("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--plugin", "--set", "--automate", "--list", "--state-in", "--state-out",
                               "--block", "--rate", "--demo", "--spectrogram", "--help", "Waveform=tri"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

TEST_F(RenderTool, ListsTheParameterTable)
{
    const ToolRun run = runTool("--list --set Waveform=saw");
    EXPECT_EQ(run.status, 0) << run.output;
    // The list is the last thing said, and the parameters beyond the
    // controls say what they are for.
    EXPECT_EQ(run.output.find("frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MIDI controller 7, volume"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("assignable button"), std::string::npos);
    // Through the VST2 entry the same table.
    const ToolRun vst2 = runTool("--vst2 --list --set Waveform=saw");
    EXPECT_EQ(vst2.status, 0) << vst2.output;
    // The whole printout must be identical, character for character, whether the plug-in is loaded
    // through VST3 or VST2.
    EXPECT_EQ(vst2.output, run.output);
    EXPECT_NE(run.output.find("NONE, LFO, SELF"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FIRST, SECOND"), std::string::npos);
    // Frequency's range in its own text, and Waveform's current item after --set.
    EXPECT_NE(run.output.find("1.00 to 20000.00"), std::string::npos);
    // The default column followed by the current column: sine is the default, saw the value set.
    EXPECT_NE(run.output.find("sine         saw"), std::string::npos) << run.output;
}

// The output must keep the input's channel count, rate and full libsndfile format, so a 24-bit
// AIFF stays 24-bit AIFF.
TEST_F(RenderTool, KeepsChannelsRateAndEncoding)
{
    struct Case
    {
        const char* name;
        int channels;
        int rate;
        int format;
        const char* output;
    };
    const Case cases[] = {
        {"mono float wav", 1, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.wav"},
        {"stereo 16-bit wav", 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav"},
        {"stereo 24-bit aiff", 2, 96000, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "out.aiff"},
        {"mono flac", 1, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.flac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sound in = noiseSound(c.channels, 3000);
        in.rate = c.rate;
        in.format = c.format;
        // The input has no extension, so the tool must take its type from the file's contents.
        writeSound(path("in"), in);
        const ToolRun run = runTool(path("in") + " " + path(c.output));
        ASSERT_EQ(run.status, 0) << run.output;
        const Sound out = readSound(path(c.output));
        EXPECT_EQ(out.channels.size(), static_cast<std::size_t>(c.channels));
        EXPECT_EQ(out.rate, c.rate);
        EXPECT_EQ(out.format, c.format);
        EXPECT_EQ(out.channels[0].size(), 3000u);
        // The summary line: frames, seconds, wall time, real-time factor.
        EXPECT_NE(run.output.find("3000 frames"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("real time"), std::string::npos);
    }
}

// Three channels are refused during the run, exit 1, rather than as a usage error.
TEST_F(RenderTool, RefusesOtherChannelCounts)
{
    writeSound(path("in.wav"), noiseSound(3, 1000));
    const ToolRun run = runTool(path("in.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("3 channels"), std::string::npos) << run.output;
    EXPECT_FALSE(exists(path("out.wav")));
}

// With Dry/Wet at 0, even full LFO depth must not touch a single sample; the vectors are compared
// exactly.
TEST_F(RenderTool, DryWetZeroPassesTheInputBitForBit)
{
    const Sound in = noiseSound(2, 5000);
    writeSound(path("in.wav"), in);
    const ToolRun run = runTool("--set Dry/Wet=0 --set \"Mod Source=LFO\" --set Depth=100 " + path("in.wav") +
                                " " + path("out.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readSound(path("out.wav")).channels, in.channels);
}

TEST_F(RenderTool, AutomationTakesEffectAtItsOwnFrameWhateverTheBlock)
{
    const Sound in = noiseSound(2, 60000);
    writeSound(path("in.wav"), in);
    // Fully wet from the start, dry from 1.001 s: frame 48048 at 48 kHz. With
    // Dry/Wet 0 the output is the input itself, from that frame exactly.
    std::ofstream(path("drywet.txt")) << "# seconds value\n0 100\n\n1.001 0\n";
    // 48048 falls mid-block for 512 (93 blocks plus 432 frames) and for 4096 (11 blocks plus 2992
    // frames), and on a block boundary for 7 (6864 blocks).
    for (int block : {512, 4096, 7}) {
        SCOPED_TRACE(block);
        const ToolRun run =
            runTool("--block " + std::to_string(block) + " --automate Dry/Wet=" + path("drywet.txt") + " " +
                    path("in.wav") + " " + path("out.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        const Sound out = readSound(path("out.wav"));
        ASSERT_EQ(out.channels.size(), 2u);
        // The frame before the change is still wet, so it differs from the input.
        EXPECT_NE(out.channels[0][48047], in.channels[0][48047]);
        for (std::size_t i = 48048; i < 60000; ++i) {
            ASSERT_EQ(out.channels[0][i], in.channels[0][i]) << i;
        }
    }
}

TEST_F(RenderTool, StateRoundTripsAndReappliesTheSound)
{
    const Sound in = noiseSound(2, 6000);
    writeSound(path("in.wav"), in);
    const std::string settings = "--set \"Mod Source=LFO\" --set Depth=80 --set ORDER=SECOND --set Rate=3 ";
    // The state is saved during a render made with --set, so that render can be compared later.
    ToolRun run =
        runTool(settings + "--state-out " + path("a.state") + " " + path("in.wav") + " " + path("set.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    // No audio here: the state is read and written straight back, which must reproduce the same
    // bytes.
    run = runTool("--state-in " + path("a.state") + " --state-out " + path("b.state"));
    ASSERT_EQ(run.status, 0) << run.output;

    // 8-byte header, eight 4-byte values, 2-byte bypass flag.
    EXPECT_EQ(bytesOf(path("a.state")).size(), 42u);
    EXPECT_EQ(bytesOf(path("a.state")), bytesOf(path("b.state")));

    run = runTool("--state-in " + path("a.state") + " " + path("in.wav") + " " + path("state.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    // Rendering from the saved state must match, sample for sample, the render made with the
    // original --set flags.
    EXPECT_EQ(readSound(path("state.wav")).channels, readSound(path("set.wav")).channels);
}

TEST_F(RenderTool, RefusesADamagedStateAndWritesNothing)
{
    writeSound(path("in.wav"), noiseSound(2, 1000));
    // With only --state-out the tool writes the state and renders nothing.
    ASSERT_EQ(runTool("--state-out " + path("good.state")).status, 0);
    std::vector<char> bytes = bytesOf(path("good.state"));
    // Cut to 20 bytes of the 42 a full state has.
    bytes.resize(20);
    std::ofstream(path("cut.state"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const ToolRun run =
        runTool("--state-in " + path("cut.state") + " " + path("in.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cut.state"), std::string::npos) << run.output;
    EXPECT_FALSE(exists(path("out.wav")));
}

// The same settings through the test host, in this process, block by block.
std::vector<std::vector<float>> renderInHost(const Sound& in, int block,
                                             const std::vector<std::pair<std::string, std::string>>& settings)
{
    // Loads the same module the tool uses and instantiates it in this process.
    TestHost::Module module(TestHost::lumenfoldModulePath());
    TestHost::Instance plugin(module);
    // Same order as the tool: initialize, then set the bus arrangement, then setup, then activate.
    plugin.initialize();
    const int channels = static_cast<int>(in.channels.size());
    const SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    plugin.setArrangement(arrangement, arrangement);
    plugin.setup(in.rate, block);
    plugin.activate();
    auto changes = std::make_unique<TestHost::ParameterChanges>();
    for (const auto& [title, text] : settings) {
        double normalized = 0.0;
        const ParamID id = plugin.idOf(title);
        EXPECT_TRUE(plugin.parse(id, text, normalized)) << title;
        changes->add(id, normalized);
    }
    // A call with no samples delivers the parameter changes before any audio, so the first block
    // already uses the settings.
    ProcessData data{};
    data.numSamples = 0;
    data.inputParameterChanges = changes.get();
    plugin.processor->process(data);

    const std::size_t frames = in.channels[0].size();
    std::vector<std::vector<float>> out(channels, std::vector<float>(frames));
    TestHost::AudioBuffers buffers(channels, block);
    // The last block is shorter: 10000 frames at 256 give 39 full blocks (9984 frames) and a final
    // one of 16.
    for (std::size_t start = 0; start < frames; start += block) {
        const int length = static_cast<int>(std::min<std::size_t>(block, frames - start));
        for (int c = 0; c < channels; ++c) {
            std::copy_n(in.channels[c].begin() + static_cast<long>(start), length, buffers.in[c].begin());
        }
        ProcessData blockData{};
        // The buffers are told the block's real length, so a short last block processes only the
        // frames it has.
        buffers.attach(blockData, length);
        plugin.processor->process(blockData);
        for (int c = 0; c < channels; ++c) {
            std::copy_n(buffers.out[c].begin(), length, out[c].begin() + static_cast<long>(start));
        }
    }
    return out;
}

TEST_F(RenderTool, FileOutputEqualsTheTestHostBitForBit)
{
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"Mod Source", "LFO"}, {"ORDER", "SECOND"}, {"Depth", "60"},
        {"Resonance", "80"},   {"Rate", "1.5"},     {"Dry/Wet", "70"}};
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const Sound in = noiseSound(channels, 10000, 7);
        writeSound(path("in.wav"), in);
        // The same block size as renderInHost, so both split the audio into the same blocks.
        std::string arguments = "--block 256 ";
        for (const auto& [title, text] : settings) {
            // Quoted because titles such as Mod Source contain spaces.
            arguments += "--set \"" + title + "=" + text + "\" ";
        }
        const ToolRun run = runTool(arguments + path("in.wav") + " " + path("out.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        // Exact float equality: the tool and the in-process host must produce identical samples.
        EXPECT_EQ(readSound(path("out.wav")).channels, renderInHost(in, 256, settings));
    }
}

TEST_F(RenderTool, Vst2EntryGivesTheSameSound)
{
    // One state, with ORDER and Rate set, is shared by both entries, so state loading is covered
    // for each.
    ASSERT_EQ(runTool("--set ORDER=SECOND --set Rate=4 --state-out " + path("s.state")).status, 0);
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        writeSound(path("in.wav"), noiseSound(channels, 20000, 3));
        // The Depth automation passes through 10, 90 and 40 within the first 0.3 s.
        std::ofstream(path("depth.txt")) << "0 10\n0.1 90\n0.3 40\n";
        const std::string settings =
            "--state-in " + path("s.state") + " --set \"Mod Source=LFO\" --set Dry/Wet=80 " +
            "--automate Depth=" + path("depth.txt") + " --block 300 " + path("in.wav");
        ToolRun run = runTool(settings + " " + path("vst3.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        run = runTool("--vst2 " + settings + " " + path("vst2.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        // The run's printout names the entry it used.
        EXPECT_NE(run.output.find("VST2"), std::string::npos);
        // The samples, not the files' bytes: a float WAV's peak chunk holds
        // the second it was written.
        const Sound vst2 = readSound(path("vst2.wav"));
        const Sound vst3 = readSound(path("vst3.wav"));
        EXPECT_EQ(vst2.rate, vst3.rate);
        EXPECT_EQ(vst2.channels, vst3.channels);
    }
}

// The LV2 bundle's instance takes the stream's buffers block by block, a mono
// source on its left beside a silent right, short or read ahead.
TEST_F(RenderTool, Lv2BundleGivesTheSameSound)
{
    for (int channels : {1, 2}) {
        // 1100000 frames at 48 kHz is about 22.9 s, long enough for the read-ahead path; 20000 is
        // short.
        for (int frames : {20000, 1100000}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(frames) + " frames");
            writeSound(path("in.wav"), noiseSound(channels, frames, 3));
            const std::string settings =
                "--set \"Mod Source=LFO\" --set ORDER=SECOND --set Depth=60 --set Dry/Wet=80 --block 300 " +
                path("in.wav");
            ToolRun run = runTool(settings + " " + path("vst3.wav"));
            ASSERT_EQ(run.status, 0) << run.output;
            run = runTool("--lv2 " + settings + " " + path("lv2.wav"));
            ASSERT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find("LV2"), std::string::npos);
            // Exact sample equality between the LV2 and VST3 renders.
            EXPECT_EQ(readSound(path("lv2.wav")).channels, readSound(path("vst3.wav")).channels);
        }
    }
}

TEST_F(RenderTool, DemoWritesTheSoundAndThePicture)
{
    const ToolRun run =
        runTool("--seconds 1 --demo " + path("demo.wav") + " --spectrogram " + path("demo.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("plug-in: "), std::string::npos);
    const Sound demo = readSound(path("demo.wav"));
    ASSERT_EQ(demo.channels.size(), 2u);
    EXPECT_EQ(demo.rate, 48000);
    // One second at the demo's 48 kHz gives 48000 frames.
    EXPECT_EQ(demo.channels[0].size(), 48000u);
    const std::vector<char> png = bytesOf(path("demo.png"));
    ASSERT_GT(png.size(), 8u);
    // Bytes 1 to 3 of a PNG file's signature spell PNG.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

} // namespace
