#include "TemporaryFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kSlots = 8; // audio, picture, state: a few at once
constexpr std::size_t kPathMax = 4096;

// Read by the signal handler: plain storage, written before the flag.
char paths[kSlots][kPathMax];
volatile sig_atomic_t used[kSlots];

void removeAllAndDie(int signal)
{
    for (int i = 0; i < kSlots; ++i) {
        if (used[i]) {
            unlink(paths[i]);
        }
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

namespace TemporaryFiles {

void installCleanup()
{
    struct sigaction action
    {
    };
    action.sa_handler = removeAllAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaction(signal, &action, nullptr);
    }
    // Past a file size limit a write should fail with its reason, not kill.
    ::signal(SIGXFSZ, SIG_IGN);
}

int add(const std::string& path)
{
    if (path.size() >= kPathMax) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!used[i]) {
            std::memcpy(paths[i], path.c_str(), path.size() + 1);
            used[i] = 1;
            return i;
        }
    }
    return -1;
}

void remove(int slot)
{
    if (slot >= 0 && slot < kSlots) {
        used[slot] = 0;
    }
}

} // namespace TemporaryFiles
