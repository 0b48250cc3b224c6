#pragma once

// ValueMailbox: one value per index, posted from any thread and taken by one
// reading thread, without locks. Posting never waits or allocates.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Every index counts its posts; the reader remembers the count it last took.
// A count, unlike a dirty flag, lets the reader record its own value (settle)
// while a post may arrive: latest() tells the two apart without a lock.
//
// The reader's side belongs to one thread at a time; it may pass to another
// where something else orders them (a host never processes while it loads or
// suspends). When two posts race on one index, the one stored last wins.
class ValueMailbox
{
public:
    explicit ValueMailbox(std::size_t count) : slots(new Slot[count > 0 ? count : 1]), count(count) {}

    std::size_t size() const { return count; }

    // Any thread.
    void post(std::size_t index, double value)
    {
        Slot& slot = slots[index];
        slot.posted.store(value, std::memory_order_relaxed);
        slot.posts.fetch_add(1, std::memory_order_release);
        anyPosted.store(true, std::memory_order_release);
    }

    // Reader: take(index, value) with the newest value of each index posted
    // since the last drain, in index order. A post that lands while this runs
    // is taken now or by the next drain, never lost.
    template <typename Take> void drain(Take&& take)
    {
        if (!anyPosted.exchange(false, std::memory_order_acq_rel)) {
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = slots[i];
            const uint32_t posts = slot.posts.load(std::memory_order_acquire);
            if (posts == slot.taken.load(std::memory_order_relaxed)) {
                continue;
            }
            const double value = slot.posted.load(std::memory_order_relaxed);
            slot.held.store(value, std::memory_order_relaxed);
            markTaken(slot, posts);
            take(i, value);
        }
    }

    // Reader: what is posted at index is dropped untaken.
    void discard(std::size_t index)
    {
        Slot& slot = slots[index];
        markTaken(slot, slot.posts.load(std::memory_order_acquire));
    }

    // Reader: its own value for index, which latest() gives until a newer post.
    void settle(std::size_t index, double value)
    {
        slots[index].held.store(value, std::memory_order_relaxed);
    }

    // Any thread: the reader's value, as last taken or settled.
    double held(std::size_t index) const { return slots[index].held.load(std::memory_order_relaxed); }

    // Any thread: a post not yet taken, otherwise the reader's value. A thread
    // that posted reads back its own post (or a newer one) at once.
    double latest(std::size_t index) const
    {
        const Slot& slot = slots[index];
        const uint32_t taken = slot.taken.load(std::memory_order_acquire);
        if (slot.posts.load(std::memory_order_acquire) != taken) {
            return slot.posted.load(std::memory_order_relaxed);
        }
        return slot.held.load(std::memory_order_relaxed);
    }

private:
    struct Slot
    {
        std::atomic<double> posted{0.0};
        std::atomic<uint32_t> posts{0};
        std::atomic<uint32_t> taken{0}; // the post count last taken or discarded
        std::atomic<double> held{0.0};
    };
    static_assert(std::atomic<double>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free,
                  "a post must never wait");

    // Only ever forward (counts wrap, so "forward" is a signed difference): a
    // drain that read an older count cannot bring back a post discarded since.
    // The release orders `held` before the count that says it is current.
    static void markTaken(Slot& slot, uint32_t posts)
    {
        uint32_t taken = slot.taken.load(std::memory_order_relaxed);
        while (static_cast<int32_t>(posts - taken) > 0 &&
               !slot.taken.compare_exchange_weak(taken, posts, std::memory_order_release,
                                                 std::memory_order_relaxed)) {
        }
    }

    std::unique_ptr<Slot[]> slots;
    std::size_t count;
    std::atomic<bool> anyPosted{false};
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
