/*
 * Helpers that run the render tool as a separate shell process and make or read the audio files it
 * works on. runTool puts TOOL in front of its arguments, runShell swaps every TOOL for the tool's
 * path and hands the line to TestSupport::runCommand, so both give back the same ToolRun.
 * writeSound and readSound convert between a Sound's per-channel float vectors and libsndfile's
 * interleaved frames, carrying the rate, format and string tags across. The RenderTool fixture
 * makes a fresh temporary folder in SetUp, which path and hiddenFiles work in, and deletes it in
 * TearDown.
 */
#include "RenderToolHarness.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace RenderToolHarness {

std::string toolPath() { return LUMENFOLD_RENDER_PATH; }

ToolRun runTool(const std::string& arguments) { return runShell("TOOL " + arguments); }

ToolRun runShell(const std::string& line)
{
    std::string command = line;
    // Matching is by substring, so each occurrence of TOOL is replaced, even inside a longer word;
    // the search resumes at the start of the inserted path.
    for (std::size_t at = command.find("TOOL"); at != std::string::npos; at = command.find("TOOL", at)) {
        command.replace(at, 4, toolPath());
    }
    return TestSupport::runCommand(command);
}

bool exists(const std::string& path)
{
    struct stat st
    {
    };
    // True for any entry stat can see, folders included; a missing path gives false.
    return stat(path.c_str(), &st) == 0;
}

std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeSound(const std::string& path, const Sound& sound)
{
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = static_cast<int>(sound.channels.size());
    info.format = sound.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed open records a fatal failure and returns from this helper only; the calling test
    // goes on.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    for (const auto& [kind, text] : sound.strings) {
        sf_set_string(file, kind, text.c_str());
    }
    // The frame count comes from the first channel, so a Sound must have at least one channel, all
    // of the same length.
    const std::size_t frames = sound.channels[0].size();
    std::vector<float> interleaved(frames * sound.channels.size());
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < sound.channels.size(); ++c) {
            // Frame-major order: with 2 channels, frame 3 of channel 1 lands at index 3 * 2 + 1 =
            // 7.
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
        // A file that will not open gives the default Sound, 48000 Hz float WAV with no channels,
        // so a caller's channels.at(0) throws.
        return sound;
    }
    sound.rate = info.samplerate;
    sound.format = info.format;
    // Keeps every libsndfile string kind the file has, as kind and text pairs.
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = sf_get_string(file, kind)) {
            sound.strings.emplace_back(kind, text);
        }
    }
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // Splits the interleaved frames back into one vector per channel, the reverse of writeSound.
    sound.channels.assign(info.channels, std::vector<float>(static_cast<std::size_t>(info.frames)));
    for (sf_count_t i = 0; i < info.frames; ++i) {
        for (int c = 0; c < info.channels; ++c) {
            sound.channels[c][i] = interleaved[i * info.channels + c];
        }
    }
    return sound;
}

Sound noiseSound(int channels, int frames, unsigned seed)
{
    Sound sound;
    sound.channels.assign(channels, std::vector<float>(frames));
    // The seed is scrambled once so that nearby seeds start far apart; the channels then continue
    // one shared sequence, so no two channels are equal.
    unsigned state = seed * 2654435761u + 1;
    for (auto& channel : sound.channels) {
        for (float& s : channel) {
            state = state * 1664525u + 1013904223u;
            // The top 24 of the 32 bits, divided by 2^24, give [0, 1); subtracting 0.5 gives
            // samples in [-0.5, 0.5).
            s = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        }
    }
    return sound;
}

void RenderTool::SetUp()
{
    // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable array rather than
    // a literal.
    char pattern[] = "/tmp/lumenfold-render-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
}

// Write permission is restored first, so that folders a test made read-only can still be removed.
void RenderTool::TearDown() { std::system(("chmod -R u+w '" + dir + "'; rm -rf '" + dir + "'").c_str()); }

std::vector<std::string> RenderTool::hiddenFiles() const
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // Only dot-names other than the folder's own entries count.
            if (name[0] == '.' && name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(folder);
    }
    return names;
}

} // namespace RenderToolHarness
