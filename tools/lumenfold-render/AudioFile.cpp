/*
 * Moves whole audio files between disk and memory through libsndfile. readAudioFile decodes every
 * frame into one float vector per channel. outputFormatFor turns a destination's extension and the
 * source's format word into a format to write. The two writers fill a temporary file beside the
 * destination and rename it over the destination only once everything is written. Keeping the
 * temporary file in the same folder keeps that rename within one file system.
 */
#include "AudioFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The text after the last dot, lowercased, or empty when there is no dot or the last dot belongs
// to a folder name: "Take.WAV" gives "wav", "mix.v2/take" gives "".
std::string lowerExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// "a/b.wav" gives "a", "/b.wav" gives "/" (a slash at 0 keeps one character), and a bare name
// gives ".".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// The process id in the name keeps two runs writing into one folder from sharing a temporary file.
std::string temporaryPathBeside(const std::string& path)
{
    return folderOf(path) + "/.lumenfold-render-" + std::to_string(getpid()) + ".tmp";
}

} // namespace

bool readAudioFile(const std::string& path, AudioData& audio, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With a null handle, sf_strerror reports why the last sf_open failed.
        error = path + ": cannot read audio (" + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels < 1 || info.frames < 0) {
        sf_close(file);
        error = path + ": no audio channels";
        return false;
    }
    audio.sampleRate = info.samplerate;
    audio.channels = info.channels;
    audio.format = info.format;
    // Sized from the header's frame count, but a file cut short yields fewer frames, so each
    // channel vector below takes the count actually read.
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    audio.samples.assign(info.channels, std::vector<float>(static_cast<std::size_t>(read)));
    for (sf_count_t i = 0; i < read; ++i) {
        for (int c = 0; c < info.channels; ++c) {
            audio.samples[c][static_cast<std::size_t>(i)] =
                interleaved[static_cast<std::size_t>(i) * info.channels + c];
        }
    }
    return true;
}

int outputFormatFor(const std::string& path, int sourceFormat, std::string& error)
{
    const std::string ext = lowerExtension(path);
    int container;
    int defaultEncoding;
    if (ext == "wav") {
        container = SF_FORMAT_WAV, defaultEncoding = SF_FORMAT_FLOAT;
    } else if (ext == "aif" || ext == "aiff") {
        container = SF_FORMAT_AIFF, defaultEncoding = SF_FORMAT_FLOAT;
    } else if (ext == "flac") {
        container = SF_FORMAT_FLAC, defaultEncoding = SF_FORMAT_PCM_24;
    } else if (ext == "ogg" || ext == "oga") {
        container = SF_FORMAT_OGG, defaultEncoding = SF_FORMAT_VORBIS;
    } else {
        error = path + ": unknown output type '." + ext + "' (use .wav, .aiff, .flac or .ogg)";
        return 0;
    }
    if (sourceFormat != 0) {
        // Keeps the source's encoding in the new container only if libsndfile accepts the pair;
        // the probe's channels and rate just complete the check. A 16-bit PCM WAV sent to .flac
        // stays 16-bit, while a float WAV sent to .flac falls back to the 24-bit default.
        const int keep = container | (sourceFormat & SF_FORMAT_SUBMASK);
        SF_INFO probe{};
        probe.format = keep;
        probe.channels = 2;
        probe.samplerate = 48000;
        if (sf_format_check(&probe)) {
            return keep;
        }
    }
    return container | defaultEncoding;
}

bool writeAudioFileAtomically(const std::string& path, const AudioData& audio, int format, std::string& error)
{
    const std::string temporary = temporaryPathBeside(path);
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.channels;
    info.format = format;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path + ": cannot write audio (" + sf_strerror(nullptr) + ")";
        return false;
    }
    // Integer encodings clip rather than wrap around on overs.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const long frames = audio.frames();
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * audio.channels);
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < audio.channels; ++c) {
            interleaved[static_cast<std::size_t>(i) * audio.channels + c] =
                audio.samples[c][static_cast<std::size_t>(i)];
        }
    }
    // The rename runs only when the write and the close both succeeded. On any failure the
    // temporary file is removed and the destination is not touched.
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    const bool closed = sf_close(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = path + ": writing the audio failed";
        return false;
    }
    return true;
}

bool writeBytesAtomically(const std::string& path, const std::vector<char>& bytes, std::string& error)
{
    const std::string temporary = temporaryPathBeside(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::remove(temporary.c_str());
            error = path + ": cannot write";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = path + ": cannot write";
        return false;
    }
    return true;
}
