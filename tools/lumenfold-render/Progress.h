#pragma once

#include <chrono>
#include <string>

// A progress bar on standard error while it is a terminal, and the one
// summary line every run ends with.
class Progress
{
public:
    Progress(long totalFrames, int sampleRate);

    void update(long framesDone);
    // "<frames> frames, <s> s of audio, <s> s wall, <x>x real time", the wall
    // time counted from construction.
    std::string summary(long frames) const;

private:
    long total;
    int rate;
    bool terminal;
    int lastPercent = -1;
    std::chrono::steady_clock::time_point start;
};
