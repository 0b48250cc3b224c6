// lumenfold-render as a user runs it: a separate process on real files.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "pluginterfaces/vst/vstspeaker.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct ToolRun
{
    int status;
    std::string output; // standard output and error together
};

ToolRun runTool(const std::string& arguments)
{
    const std::string command = std::string(LUMENFOLD_RENDER_PATH) + " " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

bool exists(const std::string& path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0;
}

std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Sound
{
    int rate = 48000;
    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<std::vector<float>> channels;
};

void writeSound(const std::string& path, const Sound& sound)
{
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = static_cast<int>(sound.channels.size());
    info.format = sound.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const std::size_t frames = sound.channels[0].size();
    std::vector<float> interleaved(frames * sound.channels.size());
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < sound.channels.size(); ++c) {
            interleaved[i * sound.channels.size() + c] = sound.channels[c][i];
        }
    }
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
}

Sound readSound(const std::string& path)
{
    Sound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return sound;
    }
    sound.rate = info.samplerate;
    sound.format = info.format;
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    sound.channels.assign(info.channels, std::vector<float>(static_cast<std::size_t>(info.frames)));
    for (sf_count_t i = 0; i < info.frames; ++i) {
        for (int c = 0; c < info.channels; ++c) {
            sound.channels[c][i] = interleaved[i * info.channels + c];
        }
    }
    return sound;
}

// Noise that changes every sample, so any processing shows.
Sound noiseSound(int channels, int frames, unsigned seed = 1)
{
    Sound sound;
    sound.channels.assign(channels, std::vector<float>(frames));
    unsigned state = seed * 2654435761u + 1;
    for (auto& channel : sound.channels) {
        for (float& s : channel) {
            state = state * 1664525u + 1013904223u;
            s = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        }
    }
    return sound;
}

class RenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lumenfold-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }

    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
};

TEST_F(RenderTool, UsageErrorsStopBeforeAnythingIsWritten)
{
    writeSound(path("in.wav"), noiseSound(2, 4800));
    struct Case
    {
        const char* name;
        std::string arguments;
        const char* message; // part of what the tool must say
    };
    const std::string io = path("in.wav") + " " + path("out.wav");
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(exists(path("out.wav")));
    }
}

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
    EXPECT_NE(run.output.find("NONE, LFO, SELF"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FIRST, SECOND"), std::string::npos);
    // Frequency's range in its own text, and Waveform's current item after --set.
    EXPECT_NE(run.output.find("1.00 to 20000.00"), std::string::npos);
    EXPECT_NE(run.output.find("sine         saw"), std::string::npos) << run.output;
}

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

TEST_F(RenderTool, RefusesOtherChannelCounts)
{
    writeSound(path("in.wav"), noiseSound(3, 1000));
    const ToolRun run = runTool(path("in.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("3 channels"), std::string::npos) << run.output;
    EXPECT_FALSE(exists(path("out.wav")));
}

TEST_F(RenderTool, DryWetZeroPassesTheInputBitForBit)
{
    const Sound in = noiseSound(2, 5000);
    writeSound(path("in.wav"), in);
    const ToolRun run = runTool("--set Dry/Wet=0 --set \"Mod Source=LFO\" --set Depth=100 " + path("in.wav") +
                                " " + path("out.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readSound(path("out.wav")).channels, in.channels);
}

TEST_F(RenderTool, AutomationTakesEffectInTheBlockItFallsIn)
{
    const Sound in = noiseSound(2, 48000);
    writeSound(path("in.wav"), in);
    // Fully wet from the start, dry from 0.5 s: frame 24000 lies in the block
    // of 512 frames that starts at 23552 (46 * 512), and a block's change holds
    // for all of it, so frames from 23552 on are the input itself.
    std::ofstream(path("drywet.txt")) << "# seconds value\n0 100\n\n0.5 0\n";
    const ToolRun run =
        runTool("--automate Dry/Wet=" + path("drywet.txt") + " " + path("in.wav") + " " + path("out.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Sound out = readSound(path("out.wav"));
    ASSERT_EQ(out.channels.size(), 2u);
    EXPECT_NE(out.channels[0][23551], in.channels[0][23551]);
    for (std::size_t i = 23552; i < 48000; ++i) {
        ASSERT_EQ(out.channels[0][i], in.channels[0][i]) << i;
    }
}

TEST_F(RenderTool, StateRoundTripsAndReappliesTheSound)
{
    const Sound in = noiseSound(2, 6000);
    writeSound(path("in.wav"), in);
    const std::string settings = "--set \"Mod Source=LFO\" --set Depth=80 --set ORDER=SECOND --set Rate=3 ";
    ToolRun run =
        runTool(settings + "--state-out " + path("a.state") + " " + path("in.wav") + " " + path("set.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    run = runTool("--state-in " + path("a.state") + " --state-out " + path("b.state"));
    ASSERT_EQ(run.status, 0) << run.output;

    // 8-byte header, eight 4-byte values, 2-byte bypass flag.
    EXPECT_EQ(bytesOf(path("a.state")).size(), 42u);
    EXPECT_EQ(bytesOf(path("a.state")), bytesOf(path("b.state")));

    run = runTool("--state-in " + path("a.state") + " " + path("in.wav") + " " + path("state.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readSound(path("state.wav")).channels, readSound(path("set.wav")).channels);
}

TEST_F(RenderTool, RefusesADamagedStateAndWritesNothing)
{
    writeSound(path("in.wav"), noiseSound(2, 1000));
    ASSERT_EQ(runTool("--state-out " + path("good.state")).status, 0);
    std::vector<char> bytes = bytesOf(path("good.state"));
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
    TestHost::Module module(TestHost::lumenfoldModulePath());
    TestHost::Instance plugin(module);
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
    ProcessData data{};
    data.numSamples = 0;
    data.inputParameterChanges = changes.get();
    plugin.processor->process(data);

    const std::size_t frames = in.channels[0].size();
    std::vector<std::vector<float>> out(channels, std::vector<float>(frames));
    TestHost::AudioBuffers buffers(channels, block);
    for (std::size_t start = 0; start < frames; start += block) {
        const int length = static_cast<int>(std::min<std::size_t>(block, frames - start));
        for (int c = 0; c < channels; ++c) {
            std::copy_n(in.channels[c].begin() + static_cast<long>(start), length, buffers.in[c].begin());
        }
        ProcessData blockData{};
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
        std::string arguments = "--block 256 ";
        for (const auto& [title, text] : settings) {
            arguments += "--set \"" + title + "=" + text + "\" ";
        }
        const ToolRun run = runTool(arguments + path("in.wav") + " " + path("out.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(readSound(path("out.wav")).channels, renderInHost(in, 256, settings));
    }
}

TEST_F(RenderTool, Vst2EntryGivesTheSameSound)
{
    ASSERT_EQ(runTool("--set ORDER=SECOND --set Rate=4 --state-out " + path("s.state")).status, 0);
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        writeSound(path("in.wav"), noiseSound(channels, 20000, 3));
        std::ofstream(path("depth.txt")) << "0 10\n0.1 90\n0.3 40\n";
        const std::string settings =
            "--state-in " + path("s.state") + " --set \"Mod Source=LFO\" --set Dry/Wet=80 " +
            "--automate Depth=" + path("depth.txt") + " --block 300 " + path("in.wav");
        ToolRun run = runTool(settings + " " + path("vst3.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        run = runTool("--vst2 " + settings + " " + path("vst2.wav"));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("VST2"), std::string::npos);
        // The samples, not the files' bytes: a float WAV's peak chunk holds
        // the second it was written.
        const Sound vst2 = readSound(path("vst2.wav"));
        const Sound vst3 = readSound(path("vst3.wav"));
        EXPECT_EQ(vst2.rate, vst3.rate);
        EXPECT_EQ(vst2.channels, vst3.channels);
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
    EXPECT_EQ(demo.channels[0].size(), 48000u);
    const std::vector<char> png = bytesOf(path("demo.png"));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

} // namespace
