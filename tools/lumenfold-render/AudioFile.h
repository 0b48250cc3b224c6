#pragma once

#include <string>
#include <vector>

// Audio files through libsndfile: WAV, AIFF, FLAC and Ogg Vorbis.
struct AudioData
{
    int sampleRate = 48000;
    int channels = 2;
    int format = 0;                          // libsndfile format word of the source, 0 for generated audio
    std::vector<std::vector<float>> samples; // one vector per channel

    long frames() const { return samples.empty() ? 0 : static_cast<long>(samples[0].size()); }
};

// Reads a whole file; false with a message naming the file on failure.
bool readAudioFile(const std::string& path, AudioData& audio, std::string& error);

// The libsndfile format for `path`: its extension picks the container, the
// source's encoding is kept where the container allows it. 0 with a message
// when the extension names no supported container.
int outputFormatFor(const std::string& path, int sourceFormat, std::string& error);

// Writes into a temporary file beside `path` and renames it into place, so a
// failure never leaves a half-written file.
bool writeAudioFileAtomically(const std::string& path, const AudioData& audio, int format,
                              std::string& error);

// Writes bytes the same way (for state files).
bool writeBytesAtomically(const std::string& path, const std::vector<char>& bytes, std::string& error);
