#pragma once

#include <sys/types.h>

#include <string>

namespace GuiTest {

// A virtual X server of the test's own on a free display, set as DISPLAY
// for this process while it runs; stopped and reaped when this goes, and
// DISPLAY put back as it was.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool available() const { return pid > 0; }
    // Why there is no server, for the test's failure message.
    const std::string& error() const { return message; }
    // ":90" and the like.
    const std::string& display() const { return displayName; }

private:
    enum class Outcome { Ready, Taken, Failed };
    Outcome start(int number);
    void stop();

    pid_t pid = -1;
    std::string displayName;
    std::string message;
    bool hadDisplay = false;
    std::string previousDisplay;
};

} // namespace GuiTest
