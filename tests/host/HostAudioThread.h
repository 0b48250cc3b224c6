#pragma once

// A host's audio thread: stereo blocks of a quiet signal, one after another
// until stopped, each with the parameter changes the test adds for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "Vst3ProcessData.h"

namespace TestHost {

using namespace Vst3Host;

class HostAudioThread
{
public:
    // Called on the audio thread before each block, with that block's number.
    using Automation = std::function<void(ParameterChanges& changes, uint64_t block)>;

    HostAudioThread(IAudioProcessor* processor, int32 frames, Automation automation);
    ~HostAudioThread();
    HostAudioThread(const HostAudioThread&) = delete;
    HostAudioThread& operator=(const HostAudioThread&) = delete;

    // Returns once `count` more blocks have been processed.
    void waitForBlocks(uint64_t count) const;
    uint64_t blocks() const { return processed.load(std::memory_order_acquire); }
    // Joins the thread; what it wrote is visible afterwards.
    void stop();

private:
    void run(IAudioProcessor* processor, int32 frames, const Automation& automation);

    std::atomic<bool> stopping{false};
    std::atomic<uint64_t> processed{0};
    std::thread thread;
};

} // namespace TestHost
