/*
 * Reports render progress on standard error. update either redraws a percentage bar or, on a log,
 * a pipe or a run of unknown length, prints a line at most every kLineSeconds. addProcessing sums
 * time inside the plug-in, and summary weighs that time and the wall time since construction
 * against the audio length.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>

// Whether stderr is a terminal is checked once here. lastLine starts at start, so the first
// periodic line waits a full kLineSeconds.
Progress::Progress(long totalFrames, int sampleRate, bool quiet)
    : total(totalFrames), rate(sampleRate), quiet(quiet), terminal(isatty(STDERR_FILENO)),
      start(std::chrono::steady_clock::now()), lastLine(start)
{
}

void Progress::update(long framesDone)
{
    if (quiet) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // An unknown length has no percentage, so it takes the line path even on a terminal.
    if (!terminal || total <= 0) {
        // A log or a pipe gets a line now and then, not a redrawn bar.
        if (std::chrono::duration<double>(now - lastLine).count() < kLineSeconds) {
            return;
        }
        lastLine = now;
        const double seconds = static_cast<double>(framesDone) / rate;
        if (total > 0) {
            std::fprintf(stderr, "lumenfold-render: %.1f of %.1f s rendered (%d%%)\n", seconds,
                         static_cast<double>(total) / rate, static_cast<int>(100 * framesDone / total));
        } else {
            std::fprintf(stderr, "lumenfold-render: %.1f s rendered\n", seconds);
        }
        return;
    }
    // The bar is redrawn only when the whole percent changes, at most 101 times. For example,
    // 24000 of 48000 frames gives 50.
    const int percent = static_cast<int>(100 * framesDone / total);
    if (percent == lastPercent) {
        return;
    }
    lastPercent = percent;
    constexpr int kWidth = 40;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) {
        // With integer arithmetic, 50 percent fills 50*40/100 = 20 of the 40 cells.
        bar[i] = i < percent * kWidth / 100 ? '#' : '.';
    }
    bar[kWidth] = '\0';
    // The carriage return moves back to the start of the line, so each bar overwrites the last.
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    // The newline comes once at completion, so later output starts on a fresh line.
    if (framesDone >= total) {
        std::fprintf(stderr, "\n");
    }
    std::fflush(stderr);
}

std::string Progress::summary(long frames) const
{
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The rate and the divisors are guarded so that a zero gives 0.0 instead of a division by
    // zero.
    const double audio = rate > 0 ? static_cast<double>(frames) / rate : 0.0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%ld frames, %.3f s of audio in %.3f s (%.1fx real time); processing alone %.3f s (%.1fx)",
                  frames, audio, wall, wall > 0.0 ? audio / wall : 0.0, processing,
                  processing > 0.0 ? audio / processing : 0.0);
    return line;
}
