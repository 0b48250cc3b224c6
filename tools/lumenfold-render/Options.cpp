#include "Options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool splitAssignment(const std::string& text, std::pair<std::string, std::string>& out)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    out = {text.substr(0, eq), text.substr(eq + 1)};
    return true;
}

bool parseWhole(const char* text, long low, long high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded) {
            positional.push_back(arg);
            continue;
        }
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--vst2") {
            options.vst2 = true;
        } else if (arg == "--lv2") {
            options.lv2 = true;
        } else if (arg == "--plugin") {
            const char* v = value("a bundle path");
            if (!v)
                return false;
            options.plugin = v;
        } else if (arg == "--set" || arg == "--automate") {
            const char* v = value("NAME=VALUE");
            if (!v)
                return false;
            std::pair<std::string, std::string> assignment;
            if (!splitAssignment(v, assignment)) {
                error = arg + " " + v + ": expected NAME=" + (arg == "--set" ? "VALUE" : "FILE");
                return false;
            }
            (arg == "--set" ? options.sets : options.automations).push_back(assignment);
        } else if (arg == "--state-in" || arg == "--state-out") {
            const char* v = value("a file");
            if (!v)
                return false;
            (arg == "--state-in" ? options.stateIn : options.stateOut) = v;
        } else if (arg == "--block") {
            const char* v = value("a frame count");
            if (!v)
                return false;
            if (!parseWhole(v, 1, 65536, options.block)) {
                error = std::string("--block ") + v + ": expected a whole number from 1 to 65536";
                return false;
            }
        } else if (arg == "--rate") {
            const char* v = value("a sample rate");
            if (!v)
                return false;
            if (!parseWhole(v, 8000, 768000, options.rate)) {
                error = std::string("--rate ") + v + ": expected a whole number of hertz from 8000 to 768000";
                return false;
            }
            options.rateGiven = true;
        } else if (arg == "--demo") {
            const char* v = value("an output file");
            if (!v)
                return false;
            options.demoOut = v;
        } else if (arg == "--seconds") {
            const char* v = value("a duration");
            if (!v)
                return false;
            char* end = nullptr;
            options.demoSeconds = std::strtod(v, &end);
            if (*end || !(options.demoSeconds > 0.0 && options.demoSeconds <= 600.0)) {
                error = std::string("--seconds ") + v + ": expected a duration from 0 to 600 seconds";
                return false;
            }
        } else if (arg == "--spectrogram") {
            const char* v = value("a .png file");
            if (!v)
                return false;
            options.spectrogram = v;
        } else if (arg == "--editor-snapshot") {
            const char* v = value("a .png file");
            if (!v)
                return false;
            options.editorSnapshot = v;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg + " (see --help)";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (options.help || options.version) {
        return true;
    }
    if (!options.demoOut.empty()) {
        if (!positional.empty()) {
            error = "--demo generates its input; give no input file";
            return false;
        }
        options.output = options.demoOut;
    } else if (positional.size() == 2) {
        options.input = positional[0];
        options.output = positional[1];
    } else if (!positional.empty()) {
        error = "expected INPUT OUTPUT (see --help)";
        return false;
    } else if (!options.list && options.stateOut.empty() && options.editorSnapshot.empty()) {
        error = "nothing to do: give INPUT OUTPUT, --demo OUT, --list, --state-out or --editor-snapshot (see "
                "--help)";
        return false;
    }
    if (options.lv2 && (options.vst2 || !options.stateOut.empty())) {
        error = options.vst2 ? "--lv2 and --vst2 are two ways in: give one"
                             : "--lv2 keeps no state: an LV2 host keeps the port values (drop --state-out)";
        return false;
    }
    if (options.rateGiven && !options.input.empty()) {
        error = "--rate is for generated input; a file keeps its own rate";
        return false;
    }
    return true;
}

const char* helpText()
{
    return R"(Usage: lumenfold-render [options] INPUT OUTPUT
       lumenfold-render [options] --demo OUTPUT
       lumenfold-render [options] --list
       lumenfold-render [options] --editor-snapshot FILE.png

INPUT may be - for standard input, OUTPUT - for standard output (WAV).

Runs audio through the Lumenfold plug-in, loaded as a digital audio
workstation loads it. WAV, AIFF, FLAC and Ogg files; mono or stereo. The
output keeps the input's rate, channels and encoding (its extension picks
the container).

Options:
  --plugin PATH.vst3     the plug-in bundle (default: the one beside this
                         tool in the build folder, then ~/.vst3,
                         /usr/local/lib/vst3, /usr/lib/vst3)
  --set NAME=VALUE       set a parameter by its title: a list item, or a
                         number in the parameter's unit (hertz also as k or
                         kHz); repeatable
                           --set Rate=2.5 --set Waveform=tri --set Frequency=2.5k
                           --set ORDER=SECOND --set "Mod Source=LFO" --set Bypass=1
  --automate NAME=FILE   send a sweep: FILE has lines "<seconds> <value>"
                           --automate Frequency=sweep.txt
  --list                 print the parameters: id, title, units, range or
                         items, default and current value
  --state-in FILE        load a saved plug-in state before anything else
  --state-out FILE       save the plug-in's state (as a project stores it)
                           --set Depth=80 --state-out deep.state
  --vst2                 process through the module's VST2 entry instead, as
                         a VST2 host does (the same sound, bit for bit)
                           --vst2 --set Depth=50 in.wav out-vst2.wav
  --lv2                  process through the LV2 bundle beside the VST3 one
                         instead, as an LV2 host does (the same sound, bit
                         for bit, at values a float holds; no --state-out)
                           --lv2 --set Depth=50 in.wav out-lv2.wav
  --block N              frames per processing call (default 512)
  --rate HZ              sample rate of generated input (default 48000)
  --demo OUTPUT          render a built-in chord with noise through a
                         second-order sweep; --set overrides its settings
                           --demo demo.wav --spectrogram demo.png
  --seconds S            length of the demo (default 6)
  --spectrogram FILE.png draw the output's spectrogram
  --editor-snapshot FILE.png
                         draw the plug-in's window at the settings given
                         (no display needed)
                           --set Depth=80 --editor-snapshot panel.png
  --quiet                no progress lines while rendering
  --version              the tool's version
  --help                 this text
  --                     the end of the options: what follows are files

Exit status: 0 done, 2 usage error (nothing written), 1 failure while running.
)";
}
