#include "Progress.h"

#include <unistd.h>

#include <cstdio>

Progress::Progress(long totalFrames, int sampleRate)
    : total(totalFrames), rate(sampleRate), terminal(isatty(STDERR_FILENO)),
      start(std::chrono::steady_clock::now())
{
}

void Progress::update(long framesDone)
{
    if (!terminal || total <= 0) {
        return;
    }
    const int percent = static_cast<int>(100 * framesDone / total);
    if (percent == lastPercent) {
        return;
    }
    lastPercent = percent;
    constexpr int kWidth = 40;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) {
        bar[i] = i < percent * kWidth / 100 ? '#' : '.';
    }
    bar[kWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    if (framesDone >= total) {
        std::fprintf(stderr, "\n");
    }
    std::fflush(stderr);
}

std::string Progress::summary(long frames) const
{
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double audio = rate > 0 ? static_cast<double>(frames) / rate : 0.0;
    char line[160];
    std::snprintf(line, sizeof line, "%ld frames, %.3f s of audio, %.3f s wall, %.1fx real time", frames,
                  audio, wall, wall > 0.0 ? audio / wall : 0.0);
    return line;
}
