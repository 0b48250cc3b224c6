#pragma once

// lumenfold-render run as a user runs it, a separate process on real files,
// and the little it takes to make and read those files.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

#include "CommandRun.h"
#include <vector>

namespace RenderToolHarness {

using ToolRun = TestSupport::CommandRun;

// Runs the tool with `arguments` through the shell.
ToolRun runTool(const std::string& arguments);
// Runs a shell command line in which TOOL stands for the tool.
ToolRun runShell(const std::string& command);
// The tool's path.
std::string toolPath();

bool exists(const std::string& path);
std::vector<char> bytesOf(const std::string& path);

struct Sound
{
    int rate = 48000;
    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<std::vector<float>> channels;
    std::vector<std::pair<int, std::string>> strings; // libsndfile's title, artist, ...
};

void writeSound(const std::string& path, const Sound& sound);
Sound readSound(const std::string& path);
// Noise that changes every sample, so any processing shows.
Sound noiseSound(int channels, int frames, unsigned seed = 1);

// A fresh folder per test, removed afterwards.
class RenderTool : public testing::Test
{
public:
    // A file of the folder; public for the cases that prepare it.
    std::string path(const std::string& name) const { return dir + "/" + name; }

protected:
    void SetUp() override;
    void TearDown() override;
    // Names in the folder starting with a dot: temporary files left behind.
    std::vector<std::string> hiddenFiles() const;

    std::string dir;
};

} // namespace RenderToolHarness
