#pragma once

#include <atomic>
#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Hands the newest value of a T from one writing thread to one reading thread
// with neither ever waiting: three slots, one being written, one being read,
// and one between them that an atomic exchange swaps with either side. The
// reader sees each published value whole or not at all; a value published
// over one the reader never took replaces it.
//
// Each side's own index is plain: one thread may hand a side to another only
// where something else orders them (a host never processes while it
// activates a plug-in).
template <typename T> class TripleBuffer
{
public:
    // Before either thread uses it: every slot a copy of `initial`, so slots
    // that hold containers are sized here and never grow later.
    void reset(const T& initial)
    {
        for (T& slot : slots) {
            slot = initial;
        }
        back = 0;
        between.store(1, std::memory_order_relaxed);
        front = 2;
    }

    // Writer: the slot to fill, then publish().
    T& writeSlot() { return slots[back]; }
    void publish() { back = between.exchange(back | kFresh, std::memory_order_acq_rel) & kIndex; }

    // Reader: true, with the newest published value in current(), when one
    // came since the last take.
    bool take()
    {
        if ((between.load(std::memory_order_relaxed) & kFresh) == 0) {
            return false;
        }
        front = between.exchange(front, std::memory_order_acq_rel) & kIndex;
        return true;
    }
    // Reader: the newest value taken.
    const T& current() const { return slots[front]; }

private:
    static constexpr uint8_t kIndex = 3;
    static constexpr uint8_t kFresh = 4;

    T slots[3];
    uint8_t back = 0;
    std::atomic<uint8_t> between{1};
    uint8_t front = 2;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
