// lumenfold-render-manual: writes lumenfold-render's manual page (roff) at
// build time from the tool's own option table and help texts, so the page
// says what --help says, option for option. Usage: lumenfold-render-manual FILE
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/lumenfold-render/OptionTable.h"

#ifndef LUMENFOLD_VERSION
#define LUMENFOLD_VERSION "unknown"
#endif

namespace {

// The exit statuses are the tool's own (Options.h).

// Whole commands, each runnable in an empty folder once those before it have
// run (the first makes the sound the others read); the tests run them so.
struct Example
{
    const char* what;
    const char* command;
};

const Example kExamples[] = {
    {"Render the built-in demo and draw its spectrogram:", "lumenfold-render --demo demo.wav --spectrogram demo.png"},
    {"A first-order sweep once every two seconds, on a file of your own:",
     "lumenfold-render --set \"Mod Source=LFO\" --set Rate=0.5 --set Depth=80 demo.wav sweep.wav"},
    {"A second-order notch 100 Hz wide, through the VST2 entry, quietly:",
     "lumenfold-render -q --vst2 --set \"Mod Source=LFO\" --set ORDER=SECOND --set Resonance=100 demo.wav "
     "notch.wav"},
    {"Sweep Frequency by hand: from 200 Hz to 4 kHz in the first second:",
     "printf '0 200\\n1 4000\\n' > sweep.txt\n"
     "lumenfold-render --automate Frequency=sweep.txt demo.wav swept.flac"},
    {"Save a setting as a project would, then start from it in a pipe:",
     "lumenfold-render --set Depth=80 --set Waveform=tri --state-out deep.state\n"
     "lumenfold-render --state-in deep.state - out.wav < demo.wav"},
    {"Every parameter with its range or items, and the window at a setting:",
     "lumenfold-render --list\n"
     "lumenfold-render --set Depth=80 --editor-snapshot panel.png"},
};

// Where the files the tool reads are; the bundle's search order is
// PluginSession::load's, the LV2 bundle's main.cpp's.
const char* const kFiles = R"(.TP
.I Lumenfold.vst3
The plug-in bundle, unless \fB\-\-plugin\fR names one: the first found of
\fILumenfold.vst3\fR beside the tool (the build folder),
\fI../lib/vst3/Lumenfold.vst3\fR from the tool's folder (where it was
installed with it), \fI~/.vst3/Lumenfold.vst3\fR,
\fI/usr/local/lib/vst3/Lumenfold.vst3\fR and
\fI/usr/lib/vst3/Lumenfold.vst3\fR.
.TP
.I Lumenfold.lv2
The LV2 bundle \fB\-\-lv2\fR runs: beside the VST3 bundle, or in the
\fIlv2\fR folder beside its \fIvst3\fR folder (\fI/usr/lib/lv2/Lumenfold.lv2\fR
for \fI/usr/lib/vst3/Lumenfold.vst3\fR).
.TP
.I /usr/share/vst3/presets/Owlbright/Lumenfold/
The factory presets, as VST3 preset files, where hosts find them.
.TP
.I STATE
A plug-in state, as a project stores it: read by \fB\-\-state\-in\fR,
written by \fB\-\-state\-out\fR.
.TP
.I AUTOMATION
The sweep \fB\-\-automate\fR sends: one line per point, the time in seconds
and the value in the parameter's unit, as "\fI0.5 800\fR".
)";

// Text safe in a roff body: backslashes shown as such, no line taken for a
// request, and the dashes of a word that opens with one (an option) minus
// signs. In a literal (a command, an option) every dash is one, so what is
// copied from the page runs.
std::string escaped(const std::string& text, bool literal = false)
{
    std::string out;
    bool option = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char before = i == 0 ? '\n' : text[i - 1];
        if (before == ' ' || before == '\n' || before == '(' || before == '"') {
            option = c == '-';
        }
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (option || literal)) {
            out += "\\-";
        } else if ((c == '.' || c == '\'') && before == '\n') {
            out += "\\&";
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// The lines of a text, '\n' between them.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// One synopsis line of --help's usage: the tool and options in bold, the
// words the user replaces (capitals, "options") in italics.
std::string synopsisLine(const std::string& usage)
{
    std::string out;
    std::size_t start = 0;
    while (start < usage.size()) {
        std::size_t end = usage.find(' ', start);
        if (end == std::string::npos) {
            end = usage.size();
        }
        const std::string word = usage.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        if (word == "[options]") {
            out += "[\\fIoptions\\fR]";
        } else if (word[0] == '-' || word == "lumenfold-render") {
            out += "\\fB" + escaped(word, true) + "\\fR";
        } else {
            out += "\\fI" + escaped(word, true) + "\\fR";
        }
    }
    return out;
}

std::string manualPage()
{
    std::string page = ".TH LUMENFOLD\\-RENDER 1 \"\" \"Lumenfold " LUMENFOLD_VERSION "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "lumenfold\\-render \\- run audio files through the Lumenfold phaser plug-in\n";

    // --help's introduction: the usage lines up to the first empty line, then
    // paragraphs of description.
    const std::vector<std::string> introduction = linesOf(kHelpIntroduction);
    std::size_t line = 0;
    page += ".SH SYNOPSIS\n";
    for (; line < introduction.size() && !introduction[line].empty(); ++line) {
        std::string usage = introduction[line];
        const std::size_t name = usage.find("lumenfold-render");
        usage = name == std::string::npos ? usage : usage.substr(name);
        page += (line == 0 ? "" : ".br\n") + synopsisLine(usage) + "\n";
    }
    page += ".SH DESCRIPTION\n";
    bool paragraphOpen = false;
    for (; line < introduction.size(); ++line) {
        if (introduction[line].empty()) {
            paragraphOpen = false;
            continue;
        }
        if (!paragraphOpen) {
            page += ".PP\n";
            paragraphOpen = true;
        }
        page += escaped(introduction[line]) + "\n";
    }

    page += ".SH OPTIONS\n";
    for (const OptionRow& row : optionRows()) {
        page += ".TP\n";
        if (row.shortName) {
            page += "\\fB" + escaped(row.shortName, true) + "\\fR, ";
        }
        page += "\\fB" + escaped(row.name, true) + "\\fR";
        if (row.argument) {
            page += " \\fI" + escaped(row.argument, true) + "\\fR";
        }
        page += "\n";
        for (const std::string& help : linesOf(row.help)) {
            page += escaped(help) + "\n";
        }
        if (row.examples) {
            page += ".RS\n.nf\n";
            for (const std::string& example : linesOf(row.examples)) {
                page += escaped(example, true) + "\n";
            }
            page += ".fi\n.RE\n";
        }
    }

    std::string closing = kHelpClosing;
    const std::string exitPrefix = "Exit status: ";
    if (closing.compare(0, exitPrefix.size(), exitPrefix) == 0) {
        closing = closing.substr(exitPrefix.size());
    }
    page += ".SH \"EXIT STATUS\"\n";
    for (const std::string& text : linesOf(closing)) {
        if (!text.empty()) {
            page += escaped(text) + "\n";
        }
    }

    page += ".SH EXAMPLES\n";
    for (const Example& example : kExamples) {
        page += ".PP\n" + escaped(example.what) + "\n.RS\n.nf\n";
        for (const std::string& command : linesOf(example.command)) {
            page += escaped(command, true) + "\n";
        }
        page += ".fi\n.RE\n";
    }

    page += std::string(".SH FILES\n") + kFiles;
    page += ".SH \"SEE ALSO\"\n"
            "\\fBlumenfold\\-render \\-\\-help\\fR, \\fBlumenfold\\-render \\-\\-list\\fR\n";
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumenfold-render-manual FILE\n");
        return kUsageError;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << manualPage();
    out.close();
    if (!out) {
        std::fprintf(stderr, "lumenfold-render-manual: %s: could not write\n", argv[1]);
        return kRunFailure;
    }
    return 0;
}
