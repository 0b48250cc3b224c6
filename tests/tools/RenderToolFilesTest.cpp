// lumenfold-render with the files people give it: refused before anything is
// written, never crashing, never losing an input, telling what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "RenderToolHarness.h"

namespace {

using namespace RenderToolHarness;

float floatAt(const std::vector<char>& bytes, std::size_t offset)
{
    float value = 0.0f;
    if (bytes.size() >= offset + 4) {
        std::memcpy(&value, bytes.data() + offset, 4); // little-endian, as this machine
    }
    return value;
}

// What the effect stores for a Frequency the host sets to `plain`: the
// normalised value (plain - 1) / 19999 reaches it as a float, and the plain
// value is 19999 x that + 1 in float.
float frequencyStored(double plain)
{
    const float normalized = static_cast<float>((plain - 1.0) / 19999.0);
    return 19999.0f * normalized + 1.0f;
}

mode_t modeOf(const std::string& path)
{
    struct stat st
    {
    };
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Everything here is refused before a block is rendered: the inputs stay as
// they were, no output appears, no temporary file stays.
TEST_F(RenderTool, RefusesWhatCannotWorkBeforeRendering)
{
    struct Case
    {
        const char* name;
        std::function<void(RenderTool&)> prepare;
        std::string arguments; // @name: a file of the test's folder
        int status;
        const char* message;
    };
    const auto file = [](const char* name, const char* text) {
        return [name, text](RenderTool& test) { std::ofstream(test.path(name)) << text; };
    };
    const auto nothing = [](RenderTool&) {};
    const Case cases[] = {
        {"picture over the input", nothing, "--spectrogram @in.wav @in.wav @out.wav", 2, "is the input"},
        {"state over the input", nothing, "--state-out @in.wav @in.wav @out.wav", 2, "is the input"},
        {"output a hard link to the input",
         [](RenderTool& test) { link(test.path("in.wav").c_str(), test.path("hard.wav").c_str()); },
         "@in.wav @hard.wav", 2, "is the input"},
        {"output a symbolic link to the input",
         [](RenderTool& test) { symlink(test.path("in.wav").c_str(), test.path("soft.wav").c_str()); },
         "@in.wav @soft.wav", 2, "is the input"},
        {"picture over an automation file", file("depth.txt", "0 50\n"),
         "--automate Depth=@depth.txt --spectrogram @depth.txt @in.wav @out.wav", 2, "is an automation file"},
        {"state output over the state input", file("s.state", ""),
         "--state-in @s.state --state-out @s.state @in.wav @out.wav", 2, "is the state input"},
        {"missing output folder", nothing, "@in.wav @nowhere/out.wav", 1, "does not exist"},
        {"output without extension", nothing, "@in.wav @out", 2, "known: .wav"},
        {"input is a folder", [](RenderTool& test) { mkdir(test.path("folder").c_str(), 0755); },
         "@folder @out.wav", 1, "is a folder"},
        {"state input is an audio file",
         [](RenderTool& test) { writeSound(test.path("other.wav"), noiseSound(2, 100)); },
         "--state-in @other.wav @in.wav @out.wav", 1, "is a WAV audio file"},
        {"state input too short", file("short.state", "0123456789"),
         "--state-in @short.state @in.wav @out.wav", 1, "too short"},
        {"automation time beyond any frame", file("late.txt", "0 50\n1e300 60\n"),
         "--automate Depth=@late.txt @in.wav @out.wav", 2, "late.txt:2"},
        {"second automation file names itself",
         [](RenderTool& test) {
             std::ofstream(test.path("good.txt")) << "0 50\n";
             std::ofstream(test.path("bad.txt")) << "0 fast\n";
         },
         "--automate Depth=@good.txt --automate Rate=@bad.txt @in.wav @out.wav", 2, "bad.txt:1"},
        {"number with trailing text", nothing, "--set Frequency=500abc @in.wav @out.wav", 2,
         "1.00 to 20000.00 Hz"},
        {"output a pipe", [](RenderTool& test) { mkfifo(test.path("pipe.wav").c_str(), 0644); },
         "@in.wav @pipe.wav", 1, "is not a regular file"},
        {"output a symbolic link to a pipe",
         [](RenderTool& test) {
             mkfifo(test.path("pipe.wav").c_str(), 0644);
             symlink(test.path("pipe.wav").c_str(), test.path("link.wav").c_str());
         },
         "@in.wav @link.wav", 1, "is not a regular file"},
        {"read-only output",
         [](RenderTool& test) {
             std::ofstream(test.path("out.wav")) << "keep me";
             chmod(test.path("out.wav").c_str(), 0444);
         },
         "@in.wav @out.wav", 1, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeSound(path("in.wav"), noiseSound(2, 4800));
        const std::vector<char> input = bytesOf(path("in.wav"));
        c.prepare(*this);
        const bool outputExisted = exists(path("out.wav"));
        std::string arguments = c.arguments;
        for (std::size_t at = arguments.find('@'); at != std::string::npos; at = arguments.find('@', at)) {
            arguments.replace(at, 1, dir + "/");
        }

        const ToolRun run = runTool(arguments);

        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_EQ(bytesOf(path("in.wav")), input);
        if (outputExisted) {
            EXPECT_EQ(std::string(bytesOf(path("out.wav")).data(), 7), "keep me");
            EXPECT_EQ(modeOf(path("out.wav")), 0444u);
        } else {
            EXPECT_FALSE(exists(path("out.wav")));
        }
        EXPECT_TRUE(hiddenFiles().empty());
    }
}

// A number with the parameter's own unit, hertz also as k or kHz, is read
// whole; out of range it is brought in, with a word.
TEST_F(RenderTool, SetReadsTheWholeValue)
{
    const struct
    {
        const char* setting;
        std::size_t offset; // of the value in the saved state: Rate 8, Frequency 16
        float stored;
        const char* note;
    } cases[] = {
        {"Frequency=2500", 16, frequencyStored(2500.0), ""},
        {"Frequency=2500 Hz", 16, frequencyStored(2500.0), ""},
        {"Frequency=2.5k", 16, frequencyStored(2500.0), ""},
        {"Frequency=2.5kHz", 16, frequencyStored(2500.0), ""},
        {"Frequency=1k", 16, frequencyStored(1000.0), ""},
        {"Frequency=30000", 16, 20000.0f, "above its range"},
        // 9.99f x 1 + 0.01f is 10 exactly.
        {"Rate=2.5kHz", 8, 10.0f, "above its range"},
        {"Rate=0.001", 8, 0.01f, "below its range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const ToolRun run =
            runTool("--set \"" + std::string(c.setting) + "\" --state-out " + path("s.state"));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(floatAt(bytesOf(path("s.state")), c.offset), c.stored);
        EXPECT_NE(run.output.find(c.note), std::string::npos) << run.output;
    }
}

// Whatever the samples, the run ends with its files and a report: NaN and
// overs never reach an integer encoder, the picture draws them.
TEST_F(RenderTool, WildSamplesAreCountedNeverCrash)
{
    Sound in = noiseSound(2, 20000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    in.channels[0][1000] = nan;
    in.channels[0][2000] = inf;
    in.channels[0][3000] = -inf;
    in.channels[0][4000] = 1e30f;
    in.channels[0][5000] = 2.0f;
    writeSound(path("in.wav"), in);
    // Dry/Wet 0: the output is the input (1 x + 0 y), but 0 y is NaN where
    // the input was not a number, so three samples are not numbers.
    const std::string settings =
        "--set Dry/Wet=0 --spectrogram " + path("out.png") + " " + path("in.wav") + " ";

    const struct
    {
        const char* name;
        const char* output;
        const char* report;
        bool nanKept;
        float atOver;
    } cases[] = {
        // FLAC holds integers: the over is full scale, 8388607 / 8388608 in 24 bits.
        {"24-bit FLAC", "out.flac", "with 0 in their place", false, 8388607.0f / 8388608.0f},
        {"float WAV", "out.wav", "with them as they are", true, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(settings + path(c.output));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("3 samples were not numbers"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.report), std::string::npos) << run.output;
        // Integers only: 1e30 and 2.0 beyond full scale.
        EXPECT_EQ(run.output.find("clipped 2 samples") != std::string::npos, !c.nanKept) << run.output;
        const Sound out = readSound(path(c.output));
        ASSERT_EQ(out.channels.size(), 2u);
        EXPECT_EQ(std::isnan(out.channels[0][1000]), c.nanKept);
        EXPECT_NEAR(out.channels[0][5000], c.atOver, 1e-7);
        EXPECT_TRUE(exists(path("out.png")));
        EXPECT_TRUE(hiddenFiles().empty());
    }
}

// Under a memory limit a long file renders, picture and all: memory does not
// grow with the length. (Holding two minutes of float stereo four times over, as whole-file
// reading did, needs about 180 MB.) AddressSanitizer reserves far more address
// space than any such limit, so its build skips this.
TEST_F(RenderTool, LongFileRendersUnderAMemoryLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#endif
#endif
    writeSound(path("long.wav"), noiseSound(2, 120 * 48000));
    const ToolRun run = runShell("ulimit -v 120000; TOOL --spectrogram " + path("long.png") + " " +
                                 path("long.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("5760000 frames"), std::string::npos) << run.output;
    EXPECT_TRUE(hiddenFiles().empty());
}

// 8 kHz mu-law with the top Frequency, far past half the rate: the encoder
// only ever gets what it can encode, and the run ends cleanly.
TEST_F(RenderTool, MuLawAtEightKilohertzRendersCleanly)
{
    Sound in = noiseSound(1, 16000);
    in.rate = 8000;
    in.format = SF_FORMAT_WAV | SF_FORMAT_ULAW;
    writeSound(path("in.wav"), in);
    const ToolRun run =
        runTool("--set Frequency=20000 --set Dry/Wet=100 " + path("in.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 0) << run.output;
    const Sound out = readSound(path("out.wav"));
    EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_ULAW);
    EXPECT_EQ(out.channels.at(0).size(), 16000u);
    EXPECT_TRUE(hiddenFiles().empty());
}

// A run stopped by a signal or by a failing write leaves no hidden file, and
// a failed write says why.
TEST_F(RenderTool, StoppedOrFailedRunLeavesNoTemporaryFile)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            execl(toolPath().c_str(), toolPath().c_str(), "--quiet", "--seconds", "600", "--demo",
                  path("long.wav").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (hiddenFiles().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(hiddenFiles().empty()) << "the render never started";
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_TRUE(hiddenFiles().empty());
        EXPECT_FALSE(exists(path("long.wav")));
    }

    // Past a file size limit of 100 KiB: the write fails with its reason.
    writeSound(path("in.wav"), noiseSound(2, 96000));
    const ToolRun run = runShell("ulimit -f 100; TOOL " + path("in.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
    EXPECT_FALSE(exists(path("out.wav")));
    EXPECT_TRUE(hiddenFiles().empty());
}

TEST_F(RenderTool, LinkedOutputWritesTheTargetAndReplacedFilesKeepTheirMode)
{
    writeSound(path("in.wav"), noiseSound(2, 2000));
    mkdir(path("takes").c_str(), 0755);
    std::ofstream(path("takes/take.wav")) << "old";
    symlink(path("takes/take.wav").c_str(), path("latest.wav").c_str());
    std::ofstream(path("kept.wav")) << "old";
    chmod(path("kept.wav").c_str(), 0640);

    ASSERT_EQ(runTool("--set Dry/Wet=0 " + path("in.wav") + " " + path("latest.wav")).status, 0);
    ASSERT_EQ(runTool("--set Dry/Wet=0 " + path("in.wav") + " " + path("kept.wav")).status, 0);

    struct stat st
    {
    };
    ASSERT_EQ(lstat(path("latest.wav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readSound(path("takes/take.wav")).channels, readSound(path("in.wav")).channels);
    EXPECT_EQ(readSound(path("kept.wav")).channels, readSound(path("in.wav")).channels);
    EXPECT_EQ(modeOf(path("kept.wav")), 0640u);
}

TEST_F(RenderTool, StreamsBetweenPipes)
{
    const Sound in = noiseSound(2, 30000);
    writeSound(path("in.wav"), in);
    // Standard output a file, then a pipe (the header then says "unknown length").
    for (const char* into : {" > ", " | cat > "}) {
        SCOPED_TRACE(into);
        const ToolRun run =
            runShell("cat " + path("in.wav") + " | TOOL --set Dry/Wet=0 - -" + into + path("out.wav"));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(readSound(path("out.wav")).channels, in.channels);
    }

    // A compressed stream from a pipe is read or refused in one line.
    Sound ogg = noiseSound(2, 30000);
    ogg.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    writeSound(path("in.ogg"), ogg);
    const ToolRun piped = runShell("cat " + path("in.ogg") + " | TOOL - " + path("from-pipe.wav"));
    EXPECT_TRUE(piped.status == 0 || piped.status == 1) << piped.output;
    EXPECT_EQ(piped.output.find("terminate"), std::string::npos) << piped.output;
}

TEST_F(RenderTool, TellsWhatAUserNeedsToKnow)
{
    // A WAV cut short: rendered as far as it goes, with both lengths named.
    writeSound(path("whole.wav"), noiseSound(2, 48000));
    std::vector<char> bytes = bytesOf(path("whole.wav"));
    bytes.resize(bytes.size() / 2);
    std::ofstream(path("cut.wav"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ToolRun run = runTool(path("cut.wav") + " " + path("out.wav"));
    EXPECT_EQ(run.status, 0) << run.output;
    const std::size_t held = readSound(path("out.wav")).channels.at(0).size();
    EXPECT_GT(held, 20000u);
    EXPECT_NE(run.output.find("announces 48000 frames, the file holds " + std::to_string(held)),
              std::string::npos)
        << run.output;
    // The summary counts the whole run and the processing alone.
    EXPECT_NE(run.output.find("processing alone"), std::string::npos) << run.output;

    // Title, artist and comment pass to the output.
    Sound tagged = noiseSound(1, 1000);
    tagged.strings = {{SF_STR_TITLE, "Night drive"}, {SF_STR_ARTIST, "Owl"}, {SF_STR_COMMENT, "take 3"}};
    writeSound(path("tagged.wav"), tagged);
    ASSERT_EQ(runTool(path("tagged.wav") + " " + path("tagged-out.wav")).status, 0);
    const Sound taggedIn = readSound(path("tagged.wav"));
    ASSERT_FALSE(taggedIn.strings.empty());
    EXPECT_EQ(readSound(path("tagged-out.wav")).strings, taggedIn.strings);

    // A state file longer than the plug-in's is read, with a word.
    ASSERT_EQ(runTool("--set Depth=30 --state-out " + path("s.state")).status, 0);
    bytes = bytesOf(path("s.state"));
    bytes.resize(bytes.size() + 6, 'x');
    std::ofstream(path("long.state"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    run = runTool("--state-in " + path("long.state") + " --state-out " + path("again.state"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("48 bytes where the plug-in's state has 42"), std::string::npos) << run.output;
    // Depth 30 of 0..100 arrives as the float 0.3 and is stored as 100 x that.
    EXPECT_EQ(floatAt(bytesOf(path("again.state")), 24), 100.0f * static_cast<float>(0.3));

    // The version, and "--" before a file whose name starts with a dash.
    run = runTool("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "lumenfold-render 1.0.0\n");
    writeSound(path("-dash.wav"), noiseSound(1, 500));
    run = runShell("cd " + dir + " && TOOL -- -dash.wav dash-out.wav");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(exists(path("dash-out.wav")));
}

// Standard error that is no terminal (a log) gets a line every few seconds
// during a long render; --quiet keeps it silent. The render is long because
// its input stops for a while, as a slow pipe does.
TEST_F(RenderTool, LongRenderReportsProgressUnlessQuiet)
{
    writeSound(path("in.wav"), noiseSound(2, 48000));
    const std::string in = path("in.wav");
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        const ToolRun run =
            runShell("{ head -c 200000 " + in + "; sleep 2.5; tail -c +200001 " + in + "; } | TOOL " +
                     (quiet ? "--quiet " : "") + "- " + path("out.wav") + " >/dev/null");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("s rendered") != std::string::npos, !quiet) << run.output;
        EXPECT_TRUE(hiddenFiles().empty());
    }
}

} // namespace
