#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OutputFile.h"

struct sf_private_tag;

// Where the rendered audio goes, block by block: a file (under a temporary
// name until complete) or standard output ("-", WAV). The writer is never
// handed a sample its encoding cannot hold: integer and compressed encodings
// get overs clamped to full scale and non-numbers as 0, both counted.
class AudioSink
{
public:
    static std::unique_ptr<AudioSink> open(const std::string& path, int format, int sampleRate, int channels,
                                           const std::vector<std::pair<int, std::string>>& strings,
                                           std::string& error);
    ~AudioSink();

    // Writes `frames` frames from one buffer per channel; false with the reason.
    bool write(const float* const* channels, long frames, std::string& error);
    // Finishes the file and puts it in place.
    bool finish(std::string& error);

    // Float encodings hold NaN and overs as they are.
    bool keepsAnyNumber() const { return floatEncoding; }
    long clipped() const { return clippedSamples; }
    long notNumbers() const { return nonFiniteSamples; }

private:
    AudioSink() = default;
    std::string failure(const std::string& what) const;

    std::string path;
    std::unique_ptr<OutputFile> output;
    struct Pipe;
    std::unique_ptr<Pipe> pipe;
    bool flush(std::string& error);
    // What the encoding can hold: overs at full scale and non-numbers as 0
    // for integer and compressed encodings, counted either way.
    float tame(float x);

    sf_private_tag* file = nullptr;
    int channelCount = 2;
    bool floatEncoding = true;
    std::vector<float> piece;
    long pieceFrames = 0;
    long clippedSamples = 0;
    long nonFiniteSamples = 0;
};

// The libsndfile format for `path`: its extension picks the container, the
// source's encoding is kept where the container allows it ("-": WAV). 0 with
// a message naming the known extensions otherwise.
int outputFormatFor(const std::string& path, int sourceFormat, std::string& error);
