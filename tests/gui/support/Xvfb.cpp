// Starting Xvfb on a free display. Several test processes may look for a
// display at once; the loser of a race finds its server exiting at once and
// tries the next number. Xvfb writes its display number to -displayfd when
// it takes clients, so no socket needs polling.
#include "Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace GuiTest {

namespace {

// Away from the displays a desktop or a CI image uses for itself.
constexpr int kFirstDisplay = 90;
constexpr int kDisplaysToTry = 100;
// A server refusing to start for another reason than a taken display
// fails the same way each time; a few tries tell the two apart.
constexpr int kMaxFailures = 3;
// Deadlines, generous for a loaded machine; nothing measures them.
constexpr int kStartDeadlineMs = 30000;
constexpr auto kStopDeadline = std::chrono::seconds(10);
constexpr auto kStopPollInterval = std::chrono::milliseconds(5);

const char* const kMissingMessage = "Xvfb is needed; run scripts/setup.sh";

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool displayLooksFree(int number)
{
    const std::string n = std::to_string(number);
    return !exists("/tmp/.X11-unix/X" + n) && !exists("/tmp/.X" + n + "-lock");
}

bool xvfbOnPath()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', begin), dirs.size());
        const std::string dir = dirs.substr(begin, end - begin);
        if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

} // namespace

XvfbServer::XvfbServer()
{
    if (!xvfbOnPath()) {
        message = std::string(kMissingMessage) + " (no Xvfb on PATH)";
        return;
    }
    int failures = 0;
    for (int number = kFirstDisplay; number < kFirstDisplay + kDisplaysToTry; ++number) {
        if (!displayLooksFree(number)) {
            continue;
        }
        const Outcome outcome = start(number);
        if (outcome == Outcome::Ready) {
            const char* current = std::getenv("DISPLAY");
            hadDisplay = current != nullptr;
            previousDisplay = current ? current : "";
            setenv("DISPLAY", displayName.c_str(), 1);
            return;
        }
        if (outcome == Outcome::Failed && ++failures >= kMaxFailures) {
            break;
        }
    }
    if (message.empty()) {
        message = "no free X display between :" + std::to_string(kFirstDisplay) +
                  " and :" + std::to_string(kFirstDisplay + kDisplaysToTry - 1);
    }
}

XvfbServer::~XvfbServer()
{
    if (pid <= 0) {
        return;
    }
    stop();
    if (hadDisplay) {
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

XvfbServer::Outcome XvfbServer::start(int number)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        message = "cannot make a pipe for Xvfb";
        return Outcome::Failed;
    }
    // Everything the child needs is made before fork: after it, only exec.
    const std::string display = ":" + std::to_string(number);
    const std::string fd = std::to_string(pipeFds[1]);
    std::vector<const char*> argv = {"Xvfb",        display.c_str(), "-screen", "0",
                                     "1280x800x24", "-nolisten",     "tcp",     "-noreset",
                                     "-displayfd",  fd.c_str(),      nullptr};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        message = "cannot fork for Xvfb";
        return Outcome::Failed;
    }
    if (child == 0) {
        // A test that crashes takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(1);
        }
        fcntl(pipeFds[1], F_SETFD, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp("Xvfb", const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(pipeFds[1]);

    std::string written;
    pollfd readable = {pipeFds[0], POLLIN, 0};
    while (written.find('\n') == std::string::npos && poll(&readable, 1, kStartDeadlineMs) > 0) {
        char buffer[32];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        written.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (written.find('\n') != std::string::npos) {
        pid = child;
        displayName = display;
        return Outcome::Ready;
    }

    pid = child;
    stop();
    if (!displayLooksFree(number)) {
        return Outcome::Taken;
    }
    message = std::string(kMissingMessage) + " (Xvfb " + display + " did not start)";
    return Outcome::Failed;
}

void XvfbServer::stop()
{
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kStopPollInterval);
    }
    pid = -1;
}

} // namespace GuiTest
