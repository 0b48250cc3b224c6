#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioSource.h"

// Reads the source ahead and delivers the output behind on one worker
// thread, while the calling thread runs the plug-in. Pieces go round a ring:
// the worker fills one's input, the caller's plug-in processes it into the
// piece's output where it lies, the worker delivers that and fills the piece
// again. The threads meet once a piece, and the caller wakes the worker once
// every few pieces; the worker never outlives this object.
class StreamWorker
{
public:
    // `deliver` runs on the worker, a piece at a time; false stops the run.
    using Deliver = std::function<bool(const float* const* channels, long frames)>;

    StreamWorker(AudioSource& source, const Deliver& deliver);
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // Up to `frames` frames of the source, at inputs() until the next read;
    // 0 at the end, or once delivering failed.
    long read(long frames);
    // One buffer per channel: the frames last read, and where their output goes.
    const float* const* inputs() const { return inPointers.data(); }
    float* const* outputs() const { return outPointers.data(); }
    // The output of the frames last read is in place; false once delivering failed.
    bool write(long frames);
    // Delivers the rest and stops the worker; false when delivering failed.
    // What the worker threw is thrown here.
    bool finish();

private:
    struct Piece
    {
        float* input;  // channel after channel
        float* output; // the same way
        long frames = 0;
    };

    float* inputOf(const Piece& piece, int channel) const;
    float* outputOf(const Piece& piece, int channel) const;
    bool nextPiece();
    void work();
    void fill(Piece& piece);
    void stop();

    AudioSource& source;
    Deliver deliver;
    int channels;
    std::unique_ptr<float[]> memory;
    std::vector<Piece> ring;
    // The worker's own channel pointers.
    std::vector<float*> fillInto;
    std::vector<const float*> deliverFrom;

    // The caller's piece: frames read from it, and processed; where the
    // frames last read lie.
    Piece* current = nullptr;
    long readTo = 0;
    long writtenTo = 0;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;

    // Shared, under the lock; pieces are counted from the start of the run.
    std::mutex lock;
    std::condition_variable workerWakes;
    std::condition_variable callerWakes;
    long filled = 0;
    long processed = 0;
    long delivered = 0;
    bool sourceEnded = false;
    bool outputEnded = false;
    bool stopping = false;
    bool failed = false;
    std::exception_ptr thrown;

    std::thread worker;
};
