/*
 * Runs a shell command line through popen with its error output merged into standard output, reads
 * everything it prints until end of file, then reaps it with pclose for the exit status.
 */
#include "CommandRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace TestSupport {

CommandRun runCommand(const std::string& commandLine)
{
    // The braces group the whole line, so the redirection covers every command in it, not only the
    // last.
    const std::string command = "{ " + commandLine + "; } 2>&1";
    // If popen fails, the result stays at status -1 with empty output.
    CommandRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace TestSupport
