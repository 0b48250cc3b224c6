#pragma once

#include <string>

namespace TestSupport {

struct CommandRun
{
    int status;         // the exit status, or -1 when the command did not exit
    std::string output; // standard output and error together
};

// Runs a shell command line and collects what it prints.
CommandRun runCommand(const std::string& commandLine);

} // namespace TestSupport
