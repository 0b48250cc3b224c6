/*
 * Checks the run's file names before any work. No written file may be the same file as another
 * file of the run, the audio output's name must give a type that can be written, and each output's
 * place must pass OutputFile::check. The first problem found becomes the message. Clashing names
 * or an unknown type return the usage-error status, and an output that cannot go where named
 * returns the run-failure status.
 */
#include "FileChecks.h"

#include <sys/stat.h>

#include <vector>

#include "AudioSink.h"
#include "OutputFile.h"

namespace {

// A file the run reads or writes, for telling whether two names are one file.
struct Role
{
    const char* what;
    std::string path;
    bool written;
};

// Two existing names are one file when device and inode match, which catches links and different
// spellings of one path. If either name does not exist yet, only identical spellings count, so
// "out.wav" and "./out.wav" are then taken as different.
bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    const bool aExists = stat(a.c_str(), &sa) == 0;
    const bool bExists = stat(b.c_str(), &sb) == 0;
    if (aExists && bExists) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    return a == b;
}

// Every file written must be no other file of the run: writing it would
// destroy an input, or one output would replace another.
bool filesAreDistinct(const Options& options, std::string& error)
{
    // Standard input and output ("-") become an empty path, and the pair check passes over empty
    // paths, as it does for options not given.
    std::vector<Role> roles = {{"the input", options.input == "-" ? "" : options.input, false},
                               {"the audio output", options.output == "-" ? "" : options.output, true},
                               {"the picture", options.spectrogram, true},
                               {"the presets' picture", options.presetGallery, true},
                               {"the window's picture", options.editorSnapshot, true},
                               {"the state output", options.stateOut, true},
                               {"the state input", options.stateIn, false}};
    for (const auto& automation : options.automations) {
        roles.push_back({"an automation file", automation.second, false});
    }
    for (std::size_t i = 0; i < roles.size(); ++i) {
        for (std::size_t j = i + 1; j < roles.size(); ++j) {
            const Role& a = roles[i];
            const Role& b = roles[j];
            // Only pairs in which at least one file is written are refused. The same file read
            // twice, for example as the input and as an automation file, is allowed.
            if ((a.written || b.written) && !a.path.empty() && !b.path.empty() && sameFile(a.path, b.path)) {
                // When both files are written, the later role in the list is the one asked to
                // change: a picture path equal to the audio output asks for another file for the
                // picture.
                const Role& written = b.written ? b : a;
                const Role& other = b.written ? a : b;
                error = written.path + ": is " + other.what + "; choose another file for " + written.what;
                return false;
            }
        }
    }
    return true;
}

} // namespace

int checkFiles(const Options& options, std::string& error)
{
    if (!filesAreDistinct(options, error)) {
        return kUsageError;
    }
    // A format of 0 means the output's name gives no type that can be written; outputFormatFor
    // sets the message.
    if (!options.output.empty() && outputFormatFor(options.output, 0, error) == 0) {
        return kUsageError;
    }
    for (const std::string* path :
         {&options.output, &options.spectrogram, &options.stateOut, &options.editorSnapshot,
          &options.presetGallery}) {
        // "-" is standard output, which has no folder to check.
        if (!path->empty() && *path != "-" && !OutputFile::check(*path, error)) {
            return kRunFailure;
        }
    }
    return 0;
}
