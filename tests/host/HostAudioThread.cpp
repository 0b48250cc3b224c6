/*
 * Runs an audio processor on its own thread from construction until stop or destruction, one block
 * after another. Each block gets the same fixed input and a freshly cleared set of parameter
 * changes filled by the automation callback. A block counter lets the test thread wait for
 * progress.
 */
#include "HostAudioThread.h"

namespace TestHost {

HostAudioThread::HostAudioThread(IAudioProcessor* processor, int32 frames, Automation automation)
    : thread([this, processor, frames, automation = std::move(automation)] {
          run(processor, frames, automation);
      })
{
}

HostAudioThread::~HostAudioThread() { stop(); }

void HostAudioThread::waitForBlocks(uint64_t count) const
{
    // The target is counted from the blocks done at the time of the call; the wait spins with
    // yield rather than sleeping.
    const uint64_t target = blocks() + count;
    while (blocks() < target) {
        std::this_thread::yield();
    }
}

void HostAudioThread::stop()
{
    // Relaxed ordering suffices here because the join that follows makes the thread's writes
    // visible.
    stopping.store(true, std::memory_order_relaxed);
    if (thread.joinable()) {
        thread.join();
    }
}

void HostAudioThread::run(IAudioProcessor* processor, int32 frames, const Automation& automation)
{
    AudioBuffers buffers(2, frames);
    for (int32 i = 0; i < frames; ++i) {
        // An 8-step ramp from 0 to 0.21875 on the left channel and its negation on the right.
        const float level = 0.25f * static_cast<float>(i % 8) / 8.0f;
        buffers.in[0][static_cast<std::size_t>(i)] = level;
        buffers.in[1][static_cast<std::size_t>(i)] = -level;
    }
    ParameterChanges changes;
    for (uint64_t block = 0; !stopping.load(std::memory_order_relaxed); ++block) {
        changes.clear();
        if (automation) {
            automation(changes, block);
        }
        ProcessData data;
        buffers.attach(data, frames);
        data.inputParameterChanges = &changes;
        processor->process(data);
        // Release pairs with the acquire in blocks(), so a waiter sees this block's effects.
        processed.fetch_add(1, std::memory_order_release);
    }
}

} // namespace TestHost
