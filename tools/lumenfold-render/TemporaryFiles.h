#pragma once

#include <string>

// Temporary files of outputs still being written. They are removed when the
// run fails and when it is interrupted (SIGINT, SIGTERM, SIGHUP, SIGPIPE), so
// no hidden half-written file stays behind.
namespace TemporaryFiles {

// Installs the signal handlers; once, before any temporary file exists.
void installCleanup();
// Registers a path to remove on interruption; -1 when the table is full.
int add(const std::string& path);
// Forgets a path (it was renamed into place or removed).
void remove(int slot);

} // namespace TemporaryFiles
