// lumenfold-art: draws every image the editor's description names, at scale
// 1 and 2, into one directory (a bundle's Contents/Resources at build time).
// The images are made here rather than kept in the tree, so they stay sharp
// at both scales and change with the code that draws them.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ButtonArt.h"
#include "FilmStrip.h"
#include "KnobStrip.h"
#include "SwitchStrip.h"

namespace {

constexpr int kRunFailure = 1;
constexpr int kUsageError = 2;

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "lumenfold-art: %s\n", message.c_str());
    return status;
}

std::vector<FilmStrip> allArt()
{
    return {
        knobStrip("knob", kLargeKnob),          knobStrip("knob-small", kSmallKnob),
        switchStrip("switch-2", kSmallKnob, 2), switchStrip("switch-3", kSmallKnob, 3),
        switchStrip("switch-4", kSmallKnob, 4), bypassStrip("bypass"),
    };
}

// Checked first, so a wrong directory is named with its reason instead of a
// failure on the first file.
bool checkDirectory(const std::string& directory, std::string& error)
{
    struct stat st
    {
    };
    if (stat(directory.c_str(), &st) != 0) {
        error = directory + ": cannot write there (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = directory + ": cannot write there (not a directory)";
        return false;
    }
    if (access(directory.c_str(), W_OK) != 0) {
        error = directory + ": cannot write there (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string usage = "usage: lumenfold-art OUTPUT_DIR (writes the editor's PNG images there)";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s\n", usage.c_str());
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0') {
        return fail(kUsageError, usage);
    }
    const std::string directory = argv[1];
    std::string error;
    if (!checkDirectory(directory, error)) {
        return fail(kRunFailure, error);
    }
    for (const FilmStrip& strip : allArt()) {
        if (!writeFilmStrip(directory, strip, error)) {
            return fail(kRunFailure, error);
        }
    }
    return 0;
}
