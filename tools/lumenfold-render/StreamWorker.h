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
// the worker fills one, the caller replaces it with its output, the worker
// delivers it and fills it again. The threads meet once a piece, and the
// caller wakes the worker once every few pieces; the worker never outlives
// this object.
class StreamWorker
{
public:
    // `deliver` runs on the worker, a piece at a time; false stops the run.
    using Deliver = std::function<bool(const float* const* channels, long frames)>;

    StreamWorker(AudioSource& source, const Deliver& deliver);
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // Up to `frames` frames into one buffer per channel of the source; 0 at
    // the end, or once delivering failed.
    long read(float* const* channels, long frames);
    // The output of the frames last read, from one buffer per channel; false
    // once delivering failed.
    bool write(const float* const* channels, long frames);
    // Delivers the rest and stops the worker; false when delivering failed.
    // What the worker threw is thrown here.
    bool finish();

private:
    struct Piece
    {
        float* samples; // channel after channel
        long frames = 0;
    };

    float* channelOf(const Piece& piece, int channel) const;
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

    // The caller's piece: frames read from it, and replaced.
    Piece* current = nullptr;
    long readTo = 0;
    long writtenTo = 0;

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
