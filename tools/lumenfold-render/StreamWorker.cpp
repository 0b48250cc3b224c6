/*
 * Moves audio between a source, the caller and a `deliver` callback through a ring of four pieces,
 * each holding an input block and an output block. A worker thread fills pieces from the source
 * and hands processed outputs to `deliver`. The caller takes filled pieces in order with read,
 * processes them in place, and reports progress with write. Three counters under one lock, filled
 * ≥ processed ≥ delivered, mark which slots each side may touch, and each side drops the lock
 * while it works on its slot. The caller ends with finish, which lets delivery drain and rethrows
 * anything the worker threw.
 */
#include "StreamWorker.h"

#include <algorithm>

#include "Pieces.h"

namespace {

// Waking a thread costs microseconds, so the caller wakes the worker once
// half the ring is done with, not for every piece.
constexpr int kRingPieces = 4;
constexpr long kWakeAfter = kRingPieces / 2;

} // namespace

// Each piece takes 2 × kPieceFrames × channels floats of `memory`: its input block, then its
// output block, with each channel kPieceFrames floats after the previous one.
StreamWorker::StreamWorker(AudioSource& source, const Deliver& deliver)
    : source(source), deliver(deliver), channels(source.channels()),
      memory(new float[static_cast<std::size_t>(2 * kRingPieces * kPieceFrames) * channels]),
      ring(kRingPieces), fillInto(channels), deliverFrom(channels), inPointers(channels),
      outPointers(channels)
{
    for (int i = 0; i < kRingPieces; ++i) {
        ring[i].input = memory.get() + static_cast<std::size_t>(2 * i * kPieceFrames) * channels;
        ring[i].output = ring[i].input + static_cast<std::size_t>(kPieceFrames) * channels;
    }
    // The thread starts last, once every slot points into memory.
    worker = std::thread(&StreamWorker::work, this);
}

StreamWorker::~StreamWorker() { stop(); }

float* StreamWorker::inputOf(const Piece& piece, int channel) const
{
    return piece.input + static_cast<std::size_t>(kPieceFrames) * channel;
}

float* StreamWorker::outputOf(const Piece& piece, int channel) const
{
    return piece.output + static_cast<std::size_t>(kPieceFrames) * channel;
}

// Hands out up to `frames` frames of the current piece, from readTo on, through inPointers and
// outPointers, and never crosses a piece boundary: a 1000-frame request with 300 frames left in
// the piece returns 300. It returns 0 once the source has ended or the worker has failed.
long StreamWorker::read(long frames)
{
    if (!current && !nextPiece()) {
        return 0;
    }
    const long n = std::min(frames, current->frames - readTo);
    for (int c = 0; c < channels; ++c) {
        inPointers[c] = inputOf(*current, c) + readTo;
        outPointers[c] = outputOf(*current, c) + readTo;
    }
    readTo += n;
    return n;
}

bool StreamWorker::nextPiece()
{
    std::unique_lock<std::mutex> hold(lock);
    // Only when the caller has caught up does it wake the worker and sleep; a piece already filled
    // is taken without waiting.
    if (filled == processed && !sourceEnded && !failed) {
        workerWakes.notify_one();
        callerWakes.wait(hold, [&] { return filled > processed || sourceEnded || failed; });
    }
    // No new piece after the wait means the source ended with everything processed, or the worker
    // failed.
    if (filled == processed || failed) {
        return false;
    }
    current = &ring[processed % kRingPieces];
    readTo = 0;
    writtenTo = 0;
    return true;
}

bool StreamWorker::write(long frames)
{
    writtenTo += frames;
    // The piece counts as processed only once writes cover its full frame count; until then the
    // caller keeps reading from it.
    if (writtenTo < current->frames) {
        return true;
    }
    current = nullptr;
    std::lock_guard<std::mutex> hold(lock);
    ++processed;
    // With kWakeAfter at 2, two processed pieces awaiting delivery are worth a wake, as is the
    // caller being down to its last filled piece.
    if (processed - delivered >= kWakeAfter || filled - processed <= 1) {
        workerWakes.notify_one();
    }
    return !failed;
}

bool StreamWorker::finish()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        // This stops filling but lets the worker deliver every processed piece before it returns,
        // so the join below waits for that.
        outputEnded = true;
    }
    workerWakes.notify_one();
    if (worker.joinable()) {
        worker.join();
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    return !failed;
}

void StreamWorker::stop()
{
    if (!worker.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    workerWakes.notify_one();
    worker.join();
}

void StreamWorker::fill(Piece& piece)
{
    piece.frames = 0;
    while (piece.frames < kPieceFrames) {
        for (int c = 0; c < channels; ++c) {
            fillInto[c] = inputOf(piece, c) + piece.frames;
        }
        const long got = source.read(fillInto.data(), kPieceFrames - piece.frames);
        if (got <= 0) {
            return;
        }
        piece.frames += got;
    }
}

void StreamWorker::work()
{
    try {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            // A slot is free again only once it has been delivered, hence the bound on filled -
            // delivered rather than on processed.
            const bool canFill = !sourceEnded && !outputEnded && filled - delivered < kRingPieces;
            const bool canDeliver = delivered < processed;
            if (stopping || (outputEnded && !canDeliver)) {
                return;
            }
            if (!canFill && !canDeliver) {
                workerWakes.wait(hold);
                continue;
            }
            // Delivering can wait; the plug-in should not.
            if (canFill && (!canDeliver || filled - processed <= 1)) {
                // The caller only touches slots from processed to filled, so this slot belongs to
                // the worker alone while the lock is dropped.
                Piece& piece = ring[filled % kRingPieces];
                hold.unlock();
                fill(piece);
                hold.lock();
                // A short piece means the source ran dry; an empty one is not counted, so the
                // caller never gets a zero-frame piece.
                sourceEnded = piece.frames < kPieceFrames;
                filled += piece.frames > 0 ? 1 : 0;
            } else {
                const Piece& piece = ring[delivered % kRingPieces];
                hold.unlock();
                for (int c = 0; c < channels; ++c) {
                    deliverFrom[c] = outputOf(piece, c);
                }
                const bool ok = deliver(deliverFrom.data(), piece.frames);
                hold.lock();
                if (!ok) {
                    failed = true;
                    callerWakes.notify_one();
                    return;
                }
                ++delivered;
            }
            callerWakes.notify_one();
        }
    } catch (...) {
        std::lock_guard<std::mutex> hold(lock);
        // An exception from the source or from deliver fails the run and wakes the caller; finish
        // rethrows it on the caller's thread.
        thrown = std::current_exception();
        failed = true;
        callerWakes.notify_one();
    }
}
