#include "Renderer.h"

#include <algorithm>
#include <chrono>

#include "StreamWorker.h"

namespace {

// A worker reading ahead and writing behind pays off over a long run only:
// starting it, warming its ring and waking it cost about a millisecond, and
// for its first milliseconds the kernel may keep it on the plug-in's own
// core. Twenty seconds of audio earn that back; a pipe may run for hours.
constexpr long kOverlapSeconds = 20;

// The source and the output on the calling thread, block by block, through
// buffers of its own.
class DirectStream
{
public:
    DirectStream(AudioSource& source, const StreamWorker::Deliver& deliver, int blockFrames)
        : source(source), deliver(deliver), in(source.channels(), std::vector<float>(blockFrames)),
          out(source.channels(), std::vector<float>(blockFrames))
    {
        for (int c = 0; c < source.channels(); ++c) {
            inPointers.push_back(in[c].data());
            outPointers.push_back(out[c].data());
        }
    }
    long read(long frames) { return failed ? 0 : source.read(inPointers.data(), frames); }
    const float* const* inputs() const { return inPointers.data(); }
    float* const* outputs() const { return outPointers.data(); }
    bool write(long frames)
    {
        failed = !deliver(outPointers.data(), frames);
        return !failed;
    }
    bool finish() const { return !failed; }

private:
    AudioSource& source;
    const StreamWorker::Deliver& deliver;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    bool failed = false;
};

template <class Stream>
long renderBlocks(Stream& stream, BlockRenderer& renderer, const std::vector<TimedChange>& changes,
                  int blockFrames, Progress& progress)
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
        const long got = stream.read(length);
        if (got <= 0) {
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        renderer.process(stream.inputs(), stream.outputs(), static_cast<int>(got));
        progress.addProcessing(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!stream.write(got)) {
            break;
        }
        done += got;
        progress.update(done);
    }
    return stream.finish() ? done : -1;
}

} // namespace

long renderStream(AudioSource& source, BlockRenderer& renderer, const std::vector<TimedChange>& changes,
                  int blockFrames, Progress& progress, const StreamWorker::Deliver& deliver)
{
    if (source.frames() >= 0 && source.frames() < kOverlapSeconds * source.sampleRate()) {
        DirectStream stream(source, deliver, blockFrames);
        return renderBlocks(stream, renderer, changes, blockFrames, progress);
    }
    StreamWorker stream(source, deliver);
    return renderBlocks(stream, renderer, changes, blockFrames, progress);
}
