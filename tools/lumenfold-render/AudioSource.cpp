/*
 * Supplies input audio in caller-sized blocks, either from a libsndfile handle (a file or standard
 * input) or from a generated DemoSignal. openFile records the rate, channels, format word, string
 * metadata to pass on and frame count, with -1 for an unknown count. For a WAV file whose header
 * promises more frames than libsndfile finds, it also keeps the promised count. read deinterleaves
 * from an internal piece, refilling it only when it is used up.
 */
#include "AudioSource.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Pieces.h"

namespace {

// The string kinds libsndfile carries from file to file.
constexpr int kStringKinds[] = {SF_STR_TITLE,       SF_STR_COPYRIGHT, SF_STR_SOFTWARE, SF_STR_ARTIST,
                                SF_STR_COMMENT,     SF_STR_DATE,      SF_STR_ALBUM,    SF_STR_LICENSE,
                                SF_STR_TRACKNUMBER, SF_STR_GENRE};

uint32_t littleEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The frames a WAV file's data chunk announces, read from its header: when
// the file was cut short, libsndfile reads what is there and says nothing.
long announcedWavFrames(const std::string& path)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        return -1;
    }
    unsigned char header[12];
    long frames = -1;
    unsigned blockAlign = 0;
    if (std::fread(header, 1, 12, in) == 12 && std::equal(header, header + 4, "RIFF") &&
        std::equal(header + 8, header + 12, "WAVE")) {
        unsigned char chunk[8];
        // Walks the RIFF chunks, each padded to an even size. The fmt chunk must come before data;
        // otherwise blockAlign stays 0 and the result is -1.
        while (std::fread(chunk, 1, 8, in) == 8) {
            const uint32_t size = littleEndian32(chunk + 4);
            if (std::equal(chunk, chunk + 4, "fmt ")) {
                unsigned char format[16];
                if (size < 16 || std::fread(format, 1, 16, in) != 16) {
                    break;
                }
                // Block align, the bytes per frame, sits at offset 12 of the fmt body. The rest of
                // the chunk and its pad byte are then skipped.
                blockAlign = format[12] | format[13] << 8;
                std::fseek(in, static_cast<long>(size + (size & 1)) - 16, SEEK_CUR);
            } else if (std::equal(chunk, chunk + 4, "data")) {
                // A data chunk of 96000 bytes with block align 8 (stereo float) gives 12000
                // frames.
                frames = blockAlign > 0 ? static_cast<long>(size / blockAlign) : -1;
                break;
            } else if (std::fseek(in, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
                break;
            }
        }
    }
    std::fclose(in);
    return frames;
}

} // namespace

std::unique_ptr<AudioSource> AudioSource::openFile(const std::string& path, std::string& error)
{
    struct stat st
    {
    };
    // A folder is refused with its own message before libsndfile tries to open it.
    if (path != "-" && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = path + ": is a folder, not an audio file";
        return nullptr;
    }
    SF_INFO info{};
    // Standard input is read through descriptor 0, which sf_close leaves open.
    SNDFILE* file =
        path == "-" ? sf_open_fd(0, SFM_READ, &info, SF_FALSE) : sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = (path == "-" ? std::string("standard input") : path) + ": cannot read audio (" +
                sf_strerror(nullptr) + ")";
        return nullptr;
    }
    std::unique_ptr<AudioSource> source(new AudioSource);
    source->file = file;
    source->rate = info.samplerate;
    source->channelCount = info.channels;
    source->sourceFormat = info.format;
    // A pipe's length is unknown; libsndfile then reports an absurd count.
    const bool lengthKnown = path != "-" && info.frames >= 0 && info.frames < SF_COUNT_MAX / 2;
    source->frameCount = lengthKnown ? static_cast<long>(info.frames) : -1;
    if (path != "-" && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) {
        const long announced = announcedWavFrames(path);
        // The promised count is kept only when it exceeds a known count from libsndfile, which
        // marks a file cut short.
        if (announced > source->frameCount && source->frameCount >= 0) {
            source->announced = announced;
        }
    }
    for (int kind : kStringKinds) {
        if (const char* text = sf_get_string(file, kind)) {
            source->metadata.emplace_back(kind, text);
        }
    }
    // The source already holds the handle, so returning null here lets its destructor close it.
    if (info.channels < 1) {
        error = path + ": no audio channels";
        return nullptr;
    }
    return source;
}

std::unique_ptr<AudioSource> AudioSource::openDemo(int sampleRate, double seconds)
{
    std::unique_ptr<AudioSource> source(new AudioSource);
    source->demo = std::make_unique<DemoSignal>(sampleRate, seconds);
    source->rate = sampleRate;
    source->channelCount = 2;
    source->frameCount = source->demo->frames();
    return source;
}

AudioSource::~AudioSource()
{
    if (file) {
        sf_close(file);
    }
}

long AudioSource::read(float* const* channels, long frames)
{
    if (demo) {
        return demo->read(channels, frames);
    }
    // A new piece is read only when the last one is used up. Past the end, libsndfile yields no
    // frames, so pieceFrames and the return value both become 0.
    if (pieceRead == pieceFrames) {
        // Allocated by the first read, inside the render's own figures.
        piece.resize(static_cast<std::size_t>(kPieceFrames) * channelCount);
        const sf_count_t got = sf_readf_float(file, piece.data(), kPieceFrames);
        pieceFrames = got > 0 ? static_cast<long>(got) : 0;
        pieceRead = 0;
    }
    // At most what remains of the current piece is returned, even if more was asked for, so
    // callers loop until they get 0.
    const long n = std::min(frames, pieceFrames - pieceRead);
    const float* from = piece.data() + static_cast<std::size_t>(pieceRead) * channelCount;
    for (int c = 0; c < channelCount; ++c) {
        float* to = channels[c];
        for (long i = 0; i < n; ++i) {
            to[i] = from[static_cast<std::size_t>(i) * channelCount + c];
        }
    }
    pieceRead += n;
    return n;
}
