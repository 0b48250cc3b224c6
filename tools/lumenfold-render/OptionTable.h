#pragma once

// The command line's options, one row each, in the order --help lists them:
// the parser and the --help text (Options.cpp) both read this table, and so
// can anything else that describes the command line. Plain data only.
#include <cstddef>
#include <string>

#include "Options.h"

// What a row's handler gets: the option as typed, its argument (null for a
// row that takes none) and the parse so far.
struct OptionUse
{
    Options& options;
    const std::string& typed;
    const char* argument;
    bool& optionsEnded; // what follows are operands, not options
    std::string& error;
};

struct OptionRow
{
    const char* name;               // long form, as typed: "--plugin"
    const char* shortName;          // null for none; --help does not list it
    const char* argument;           // its argument as --help names it; null for a flag
    const char* needs;              // the argument in words, for the message when it is missing
    const char* help;               // lines, '\n' between them, as --help wraps them
    const char* examples;           // command-line fragments, '\n' between them; null for none
    bool (*handle)(OptionUse& use); // false with use.error set
};

struct OptionRows
{
    const OptionRow* first;
    std::size_t count;
    const OptionRow* begin() const { return first; }
    const OptionRow* end() const { return first + count; }
};

OptionRows optionRows();

// The --help text around the rows: how the tool is called and what it does,
// and the exit statuses.
extern const char* const kHelpIntroduction;
extern const char* const kHelpClosing;
