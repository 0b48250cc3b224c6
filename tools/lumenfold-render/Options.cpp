// Options: the command line read through the option table (OptionTable.h),
// and the --help text written from it.
#include "Options.h"

#include <cstring>

#include "OptionTable.h"

namespace {

// Where --help starts a row's help lines: past the widest option that still
// shares its line, "--spectrogram FILE.png".
constexpr std::size_t kHelpColumn = 25;
// Option names start two spaces in; examples sit two columns past the help column, under the help
// text.
constexpr std::size_t kOptionIndent = 2;
constexpr std::size_t kExampleIndent = kHelpColumn + 2;

// Linear search by long or short name with exact matches only, so "--block=512" or "--bl" is not
// found and, since it starts with '-', is reported as unknown.
const OptionRow* rowNamed(const std::string& typed)
{
    for (const OptionRow& row : optionRows()) {
        if (typed == row.name || (row.shortName && typed == row.shortName)) {
            return &row;
        }
    }
    return nullptr;
}

// Each '\n'-separated line of `lines`, indented by `indent`.
void appendLines(std::string& text, const char* lines, std::size_t indent)
{
    // A null pointer appends nothing, which is how a row without examples, or a help text of one
    // line, adds no extra lines. A string ending in '\n' would add an empty indented line; the
    // table's strings end without one.
    while (lines) {
        const char* end = std::strchr(lines, '\n');
        text.append(indent, ' ');
        text.append(lines, end ? static_cast<std::size_t>(end - lines) : std::strlen(lines));
        text += '\n';
        lines = end ? end + 1 : nullptr;
    }
}

std::string composeHelp()
{
    std::string text = kHelpIntroduction;
    text += "\nOptions:\n";
    for (const OptionRow& row : optionRows()) {
        std::string label = std::string(kOptionIndent, ' ') + row.name;
        if (row.argument) {
            label += std::string(" ") + row.argument;
        }
        text += label;
        // A label too wide for the column has its help start on the next line.
        if (label.size() < kHelpColumn) {
            text.append(kHelpColumn - label.size(), ' ');
            // The first help line follows the label; any further lines continue on their own
            // lines, indented to the column.
            const char* rest = std::strchr(row.help, '\n');
            text.append(row.help, rest ? static_cast<std::size_t>(rest - row.help) : std::strlen(row.help));
            text += '\n';
            appendLines(text, rest ? rest + 1 : nullptr, kHelpColumn);
        } else {
            text += '\n';
            appendLines(text, row.help, kHelpColumn);
        }
        appendLines(text, row.examples, kExampleIndent);
    }
    text += '\n';
    text += kHelpClosing;
    return text;
}

} // namespace

// Works in two passes. First each argument goes to its row's handler or is kept as an operand,
// then the operands and the combination of options are checked. It returns false at the first
// error, with error set. Fields of options that no argument touches keep the values they came in
// with.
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
        const OptionRow* row = rowNamed(arg);
        if (!row) {
            // A lone "-" is an operand, meaning standard input or output; any other unknown word
            // starting with '-' is refused.
            if (arg.size() > 1 && arg[0] == '-') {
                error = "unknown option " + arg + " (see --help)";
                return false;
            }
            positional.push_back(arg);
            continue;
        }
        const char* argument = nullptr;
        if (row->argument) {
            // An option that takes an argument but comes last fails with, for example, "--block
            // needs a frame count".
            if (i + 1 >= argc) {
                error = arg + " needs " + row->needs;
                return false;
            }
            // Advancing i keeps the argument from being read again as an option. In "--set
            // --quiet" the word "--quiet" is taken as the assignment and fails for lack of '='.
            argument = argv[++i];
        }
        OptionUse use{options, arg, argument, optionsEnded, error};
        if (!row->handle(use)) {
            return false;
        }
    }
    // --help or --version skips every later check, so stray operands or clashing options pass
    // unreported.
    if (options.help || options.version) {
        return true;
    }
    if (!options.demoOut.empty()) {
        if (!positional.empty()) {
            error = "--demo generates its input; give no input file";
            return false;
        }
        // Input is not set here, which is what lets --rate pass the check below for the demo.
        options.output = options.demoOut;
    } else if (positional.size() == 2) {
        options.input = positional[0];
        options.output = positional[1];
    } else if (!positional.empty()) {
        error = "expected INPUT OUTPUT (see --help)";
        return false;
    } else if (!options.list && options.stateOut.empty() && options.editorSnapshot.empty() &&
               !options.listPresets && options.presetGallery.empty()) {
        error = "nothing to do: give INPUT OUTPUT, --demo OUT, --list, --list-presets, --preset-gallery, "
                "--state-out or --editor-snapshot (see --help)";
        return false;
    }
    if (!options.preset.empty() && !options.stateIn.empty()) {
        error = "--preset and --state-in both give the starting state: give one";
        return false;
    }
    if (!options.presetGallery.empty() && !options.preset.empty()) {
        error = "--preset-gallery draws every preset: drop --preset";
        return false;
    }
    if (options.lv2 && (options.vst2 || !options.stateOut.empty())) {
        error = options.vst2 ? "--lv2 and --vst2 are two ways in: give one"
                             : "--lv2 keeps no state: an LV2 host keeps the port values (drop --state-out)";
        return false;
    }
    // Refused only when INPUT OUTPUT were given; with --demo, input stays unset.
    if (options.rateGiven && !options.input.empty()) {
        error = "--rate is for generated input; a file keeps its own rate";
        return false;
    }
    return true;
}

// Built on the first call and kept in a static for the program's life, so the returned pointer
// stays valid.
const char* helpText()
{
    static const std::string text = composeHelp();
    return text.c_str();
}
