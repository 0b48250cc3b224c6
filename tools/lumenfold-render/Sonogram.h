#pragma once

// Sonogram: what lumenfold-render draws of its output; SonogramAnalysis
// computes it, writeSonogramPng draws it. Runs on the thread that renders.
#include <memory>
#include <string>
#include <vector>

#include "SonogramPng.h"

class SonogramAnalysis;

// A spectrogram of a signal's mono mix, built as the audio passes: time
// across, log frequency up, a dB colour scale with its legend and a title.
// Memory stays bounded whatever the length.
class Sonogram
{
public:
    explicit Sonogram(int sampleRate);
    ~Sonogram();
    Sonogram(const Sonogram&) = delete;
    Sonogram& operator=(const Sonogram&) = delete;

    // Adds `frames` frames of `channelCount` non-interleaved channels (1 or 2); the mix is their mean.
    void add(const float* const* channels, int channelCount, long frames);
    // Draws what was added into a PNG; false with a message naming the file.
    bool writePng(const std::string& path, const std::string& title, std::string& error) const;
    // The same picture in memory; null with cairo's reason.
    SonogramSurface picture(const std::string& title, std::string& error) const;

private:
    // What was added, with the frames since the last column as one more.
    SonogramColumns columns(std::vector<float>& lastColumn) const;

    std::unique_ptr<SonogramAnalysis> analysis;
};
