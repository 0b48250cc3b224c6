#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DemoSignal.h"

struct sf_private_tag;

// Audio to render, read block by block so memory stays the same whatever
// the length: a file or standard input ("-") through libsndfile, or the
// built-in demo.
class AudioSource
{
public:
    // False with a message naming the file.
    static std::unique_ptr<AudioSource> openFile(const std::string& path, std::string& error);
    static std::unique_ptr<AudioSource> openDemo(int sampleRate, double seconds);
    ~AudioSource();

    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    int format() const { return sourceFormat; } // libsndfile's format word; 0 for generated audio
    long frames() const { return frameCount; }  // -1 when unknown (a pipe)
    // What the file's header announces, when more than the file holds.
    long announcedFrames() const { return announced; }
    // Title, artist, comment and the other strings, by libsndfile's kind.
    const std::vector<std::pair<int, std::string>>& strings() const { return metadata; }

    // Reads up to `frames` frames into one buffer per channel; 0 at the end.
    long read(float* const* channels, long frames);

private:
    AudioSource() = default;

    sf_private_tag* file = nullptr;
    std::unique_ptr<DemoSignal> demo;
    std::vector<float> piece;
    long pieceFrames = 0;
    long pieceRead = 0;
    int rate = 48000;
    int channelCount = 2;
    int sourceFormat = 0;
    long frameCount = -1;
    long announced = -1;
    std::vector<std::pair<int, std::string>> metadata;
};
