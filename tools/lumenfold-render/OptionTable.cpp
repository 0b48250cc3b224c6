// The options of lumenfold-render: each one's name, argument, help lines,
// examples and what it does to Options.
#include "OptionTable.h"

#include <cstdlib>
#include <utility>

namespace {

// Splits at the first '=', so the value may hold '=' itself: "Mode=a=b" gives "Mode" and "a=b". A
// missing '=' or an empty name such as "=3" is refused, but an empty value such as "Rate=" is
// accepted.
bool splitAssignment(const std::string& text, std::pair<std::string, std::string>& out)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    out = {text.substr(0, eq), text.substr(eq + 1)};
    return true;
}

// Accepts a base-10 whole number that must fill the text and lie within [low, high]. An empty
// text, trailing characters ("512k") or a value out of range return false and leave out unchanged.
// A huge value that strtol clamps to LONG_MAX fails the range test. Leading spaces are accepted by
// strtol.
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

// Appends the pair in command-line order, so a name given twice is kept twice. A bad argument
// gives a message such as "--set Rate: expected NAME=VALUE".
bool assignment(OptionUse& use, const char* expected, std::vector<std::pair<std::string, std::string>>& to)
{
    std::pair<std::string, std::string> parsed;
    if (!splitAssignment(use.argument, parsed)) {
        use.error = use.typed + " " + use.argument + ": expected NAME=" + expected;
        return false;
    }
    to.push_back(parsed);
    return true;
}

// An option that only records its argument, or that it was given.
template <std::string Options::*field> bool text(OptionUse& use)
{
    // Given twice, an option of this kind keeps only its last argument, for example the second of
    // two --plugin paths.
    use.options.*field = use.argument;
    return true;
}

template <bool Options::*field> bool flag(OptionUse& use)
{
    // No option clears a flag; giving it twice is the same as giving it once.
    use.options.*field = true;
    return true;
}

// --set and --automate both go through assignment; only the expected word in the message differs.
bool set(OptionUse& use) { return assignment(use, "VALUE", use.options.sets); }

bool automate(OptionUse& use) { return assignment(use, "FILE", use.options.automations); }

// parseWhole writes the field only on success, so a bad --block leaves the earlier value in place
// while the parse fails.
bool block(OptionUse& use)
{
    if (!parseWhole(use.argument, 1, 65536, use.options.block)) {
        use.error = std::string("--block ") + use.argument + ": expected a whole number from 1 to 65536";
        return false;
    }
    return true;
}

// rateGiven records that the rate came from the command line; parseOptions uses it to refuse
// --rate together with an input file.
bool rate(OptionUse& use)
{
    if (!parseWhole(use.argument, 8000, 768000, use.options.rate)) {
        use.error =
            std::string("--rate ") + use.argument + ": expected a whole number of hertz from 8000 to 768000";
        return false;
    }
    use.options.rateGiven = true;
    return true;
}

// A fraction such as 2.5 is accepted. "6s" fails on the trailing character, and NaN fails because
// every comparison with it is false.
bool seconds(OptionUse& use)
{
    char* end = nullptr;
    use.options.demoSeconds = std::strtod(use.argument, &end);
    if (*end || !(use.options.demoSeconds > 0.0 && use.options.demoSeconds <= 600.0)) {
        use.error = std::string("--seconds ") + use.argument + ": expected a duration from 0 to 600 seconds";
        return false;
    }
    return true;
}

// Through the shared reference, parseOptions treats every later argument as an operand, even one
// starting with '-' or naming an option.
bool endOptions(OptionUse& use)
{
    use.optionsEnded = true;
    return true;
}

// The rows are listed by --help in this order, and rowNamed searches them in this order too. A row
// with a non-null argument takes the next command-line word as its argument, even one starting
// with '-'. Each row gives, in order, the long name, short name, argument label, argument in
// words, help lines, examples and handler.
const OptionRow kRows[] = {
    {"--plugin", nullptr, "PATH.vst3", "a bundle path",
     "the plug-in bundle (default: the one beside this\n"
     "tool in the build folder, then ~/.vst3,\n"
     "/usr/local/lib/vst3, /usr/lib/vst3)",
     nullptr, text<&Options::plugin>},
    {"--set", nullptr, "NAME=VALUE", "NAME=VALUE",
     "set a parameter by its title: a list item, or a\n"
     "number in the parameter's unit (hertz also as k or\n"
     "kHz); repeatable",
     "--set Rate=2.5 --set Waveform=tri --set Frequency=2.5k\n"
     "--set ORDER=SECOND --set \"Mod Source=LFO\" --set Bypass=1",
     set},
    {"--automate", nullptr, "NAME=FILE", "NAME=FILE", "send a sweep: FILE has lines \"<seconds> <value>\"",
     "--automate Frequency=sweep.txt", automate},
    {"--list", nullptr, nullptr, nullptr,
     "print the parameters: id, title, units, range or\n"
     "items, default and current value",
     nullptr, flag<&Options::list>},
    {"--preset", nullptr, "NAME", "a preset name",
     "start from a factory preset (see --list-presets);\n"
     "--set changes it further",
     "--preset \"Deep Notch\" --demo notch.wav", text<&Options::preset>},
    {"--list-presets", nullptr, nullptr, nullptr, "print the factory presets and what each does", nullptr,
     flag<&Options::listPresets>},
    {"--state-in", nullptr, "FILE", "a file",
     "load a saved plug-in state, or a VST3 preset file\n"
     "(.vstpreset), before anything else",
     nullptr, text<&Options::stateIn>},
    {"--state-out", nullptr, "FILE", "a file", "save the plug-in's state (as a project stores it)",
     "--set Depth=80 --state-out deep.state", text<&Options::stateOut>},
    {"--vst2", nullptr, nullptr, nullptr,
     "process through the module's VST2 entry instead, as\n"
     "a VST2 host does (the same sound, bit for bit)",
     "--vst2 --set Depth=50 in.wav out-vst2.wav", flag<&Options::vst2>},
    {"--lv2", nullptr, nullptr, nullptr,
     "process through the LV2 bundle beside the VST3 one\n"
     "(or in lib/lv2 beside lib/vst3) instead, as an LV2\n"
     "host does (the same sound, bit for bit, at values a\n"
     "float holds; no --state-out)",
     "--lv2 --set Depth=50 in.wav out-lv2.wav", flag<&Options::lv2>},
    {"--block", nullptr, "N", "a frame count", "frames per processing call (default 512)", nullptr, block},
    {"--rate", nullptr, "HZ", "a sample rate", "sample rate of generated input (default 48000)", nullptr,
     rate},
    {"--demo", nullptr, "OUTPUT", "an output file",
     "render a built-in chord with noise through a\n"
     "second-order sweep; --set overrides its settings,\n"
     "--preset or --state-in replaces them",
     "--demo demo.wav --spectrogram demo.png", text<&Options::demoOut>},
    {"--seconds", nullptr, "S", "a duration", "length of the demo (default 6)", nullptr, seconds},
    {"--spectrogram", nullptr, "FILE.png", "a .png file", "draw the output's spectrogram", nullptr,
     text<&Options::spectrogram>},
    {"--preset-gallery", nullptr, "FILE.png", "a .png file",
     "draw the demo's spectrogram through every factory\n"
     "preset, one small picture each",
     "--seconds 4 --preset-gallery presets.png", text<&Options::presetGallery>},
    {"--editor-snapshot", nullptr, "FILE.png", "a .png file",
     "draw the plug-in's window at the settings given\n"
     "(no display needed)",
     "--set Depth=80 --editor-snapshot panel.png", text<&Options::editorSnapshot>},
    {"--quiet", "-q", nullptr, nullptr, "no progress lines while rendering", nullptr, flag<&Options::quiet>},
    {"--version", nullptr, nullptr, nullptr, "the tool's version", nullptr, flag<&Options::version>},
    {"--help", "-h", nullptr, nullptr, "this text", nullptr, flag<&Options::help>},
    {"--", nullptr, nullptr, nullptr, "the end of the options: what follows are files", nullptr, endOptions},
};

} // namespace

// The count comes from the array's own size, so adding a row to kRows needs no other change here.
OptionRows optionRows() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

// Printed first in --help, before the "Options:" list; the raw string keeps its line breaks and
// indents as written.
const char* const kHelpIntroduction = R"(Usage: lumenfold-render [options] INPUT OUTPUT
       lumenfold-render [options] --demo OUTPUT
       lumenfold-render [options] --list
       lumenfold-render --list-presets
       lumenfold-render [options] --preset-gallery FILE.png
       lumenfold-render [options] --editor-snapshot FILE.png

INPUT may be - for standard input, OUTPUT - for standard output (WAV).

Runs audio through the Lumenfold plug-in, loaded as a digital audio
workstation loads it. WAV, AIFF, FLAC and Ogg files; mono or stereo. The
output keeps the input's rate, channels and encoding (its extension picks
the container).
)";

// Printed last, after the option rows and a blank line.
const char* const kHelpClosing =
    "Exit status: 0 done, 2 usage error (nothing written), 1 failure while running.\n";
