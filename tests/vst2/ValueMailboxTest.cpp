// The mailbox that carries the VST2 wrapper's host values across threads:
// what a drain takes, what latest() reads, and one poster beside the reader
// for a bounded time (also under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "binding/ValueMailbox.h"

namespace {

using Steinberg::Vst::Quillon::ValueMailbox;
using Taken = std::vector<std::pair<std::size_t, double>>;

Taken drained(ValueMailbox& mailbox)
{
    Taken taken;
    mailbox.drain([&](std::size_t index, double value) { taken.emplace_back(index, value); });
    return taken;
}

TEST(ValueMailbox, TakesTheNewestPostOfEachIndexOnceAndReadsBackWhatIsCurrent)
{
    ValueMailbox mailbox(3);
    mailbox.settle(0, 0.5);
    mailbox.settle(2, 0.25);
    EXPECT_EQ(mailbox.latest(0), 0.5);

    mailbox.post(2, 0.1);
    mailbox.post(0, 0.7);
    mailbox.post(2, 0.3); // replaces 0.1
    EXPECT_EQ(mailbox.latest(2), 0.3);
    EXPECT_EQ(mailbox.held(2), 0.25); // the reader has not taken it
    EXPECT_EQ(drained(mailbox), (Taken{{0, 0.7}, {2, 0.3}}));
    EXPECT_EQ(drained(mailbox), Taken{});
    EXPECT_EQ(mailbox.held(2), 0.3);

    // The reader's own value stands until a newer post, which outranks it.
    mailbox.settle(2, 1.0);
    EXPECT_EQ(mailbox.latest(2), 1.0);
    mailbox.post(2, 0.4);
    mailbox.settle(2, 0.9);
    EXPECT_EQ(mailbox.latest(2), 0.4);

    // A discarded post is never taken; the reader's value is current again.
    mailbox.discard(2);
    EXPECT_EQ(drained(mailbox), Taken{});
    EXPECT_EQ(mailbox.latest(2), 0.9);
}

// The reader settles each value it takes, as the wrapper's user-interface
// thread does with the controller's; the poster must still read back its own
// post at once, and the reader take its posts in order, the last one last.
// The poster keeps reading back until the reader holds its post, so every
// post's taking is watched: a reader that marked a post taken before holding
// its value misreads by the thousand whenever the two threads run side by side.
TEST(ValueMailboxThreads, PosterReadsBackItsOwnPostsWhileTheReaderTakesAndSettles)
{
    constexpr int kPosts = 100000;
    constexpr int kWatches = 10000; // read-backs per post at most, should the reader stall
    ValueMailbox mailbox(2);
    std::atomic<bool> done{false};
    int posted = 0;
    int misread = 0;
    std::thread poster([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (posted < kPosts && std::chrono::steady_clock::now() < until) {
            ++posted;
            mailbox.post(1, posted);
            for (int watch = 0; watch < kWatches; ++watch) {
                misread += mailbox.latest(1) != posted ? 1 : 0;
                if (mailbox.held(1) == posted) {
                    break;
                }
            }
        }
        done.store(true, std::memory_order_release);
    });

    double newest = 0.0;
    int outOfOrder = 0;
    auto take = [&](std::size_t index, double value) {
        outOfOrder += value < newest ? 1 : 0;
        newest = value;
        mailbox.settle(index, value);
    };
    while (!done.load(std::memory_order_acquire)) {
        mailbox.drain(take);
    }
    poster.join();
    mailbox.drain(take);

    EXPECT_EQ(misread, 0) << "of " << posted << " posts";
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(newest, posted);
    EXPECT_EQ(mailbox.latest(1), posted);
}

} // namespace
