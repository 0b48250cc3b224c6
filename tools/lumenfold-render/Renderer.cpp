#include "Renderer.h"

#include <algorithm>
#include <chrono>

long renderStream(AudioSource& source, BlockRenderer& renderer, const std::vector<TimedChange>& changes,
                  int blockFrames, Progress& progress,
                  const std::function<bool(const float* const* channels, long frames)>& deliver)
{
    long done = 0;
    std::size_t next = 0;
    for (;;) {
        for (; next < changes.size() && changes[next].frame <= done; ++next) {
            renderer.change(changes[next]);
        }
        long length = blockFrames;
        if (next < changes.size()) {
            length = std::min(length, changes[next].frame - done);
        }
        const long got = source.read(renderer.inputs(), length);
        if (got <= 0) {
            return done;
        }
        const auto start = std::chrono::steady_clock::now();
        renderer.process(static_cast<int>(got));
        progress.addProcessing(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!deliver(renderer.outputs(), got)) {
            return -1;
        }
        done += got;
        progress.update(done);
    }
}
