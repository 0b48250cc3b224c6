#pragma once

#include <string>

// The tool's words on standard error, each one line behind its name.
// A failure's message; returns `status` for the exit.
int fail(int status, const std::string& message);
// A warning; nothing for an empty message.
void warn(const std::string& message);
