#pragma once

#include <chrono>
#include <string>

// How far a render has come: a bar on standard error while it is a terminal,
// else a short line every few seconds, nothing with --quiet. And the summary
// line every run ends with.
class Progress
{
public:
    // `totalFrames` is -1 when the length is unknown (a pipe).
    Progress(long totalFrames, int sampleRate, bool quiet);

    void update(long framesDone);
    // Time spent inside the plug-in's processing calls.
    void addProcessing(double seconds) { processing += seconds; }
    // "<frames> frames, <s> s of audio in <s> s (<x>x real time); processing
    // alone <s> s (<x>x)", wall time counted from construction.
    std::string summary(long frames) const;

private:
    static constexpr double kLineSeconds = 2.0;

    long total;
    int rate;
    bool quiet;
    bool terminal;
    int lastPercent = -1;
    double processing = 0.0;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastLine;
};
