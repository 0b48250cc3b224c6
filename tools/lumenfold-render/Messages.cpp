/*
 * Prints failures and warnings on standard error under the tool's name; fail passes its status
 * back.
 */
#include "Messages.h"

#include <cstdio>

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "lumenfold-render: %s\n", message.c_str());
    return status;
}

void warn(const std::string& message)
{
    if (!message.empty()) {
        std::fprintf(stderr, "lumenfold-render: warning: %s\n", message.c_str());
    }
}
