/*
 * Sends rendered audio out through libsndfile in fixed-size interleaved pieces. open picks the
 * destination: a temporary file held by OutputFile, standard output directly when it can seek, or
 * the Pipe's virtual I/O when it cannot. write copies each caller block into the piece and hands
 * the piece to libsndfile whenever it fills. Along the way it clamps or zeroes, and counts,
 * samples that a non-float encoding cannot hold. finish must come last: it writes the partial
 * piece, closes the handle and, for a file, commits it into place.
 */
#include "AudioSink.h"

#include <sndfile.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Pieces.h"

namespace {

constexpr const char* kKnownExtensions = ".wav, .aif, .aiff, .flac, .ogg or .oga";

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

// Whether every sample is a number within full scale: a test without
// branches, as nearly every block passes it.
bool withinFullScale(const float* samples, long count)
{
    // NaN fails the <= test too, so non-numbers count as outside.
    int outside = 0;
    for (long i = 0; i < count; ++i) {
        outside |= !(std::fabs(samples[i]) <= 1.0f);
    }
    return outside == 0;
}

// Interleaves `count` frames from `offset` when none needs taming; false,
// having written nothing, otherwise.
bool interleaveWithinFullScale(const float* const* channels, int channelCount, long offset, long count,
                               float* to)
{
    // Every channel is checked before any copy, so a false result leaves the piece untouched and
    // the caller redoes the whole span sample by sample.
    for (int c = 0; c < channelCount; ++c) {
        if (!withinFullScale(channels[c] + offset, count)) {
            return false;
        }
    }
    if (channelCount == 1) {
        std::memcpy(to, channels[0] + offset, static_cast<std::size_t>(count) * sizeof(float));
        return true;
    }
    // Only mono and stereo have a fast copy. Other channel counts always take the caller's
    // per-sample path, which still passes in-range values unchanged.
    if (channelCount != 2) {
        return false;
    }
    const float* left = channels[0] + offset;
    const float* right = channels[1] + offset;
    for (long i = 0; i < count; ++i) {
        to[2 * i] = left[i];
        to[2 * i + 1] = right[i];
    }
    return true;
}

bool holdsAnyNumber(int format)
{
    const int encoding = format & SF_FORMAT_SUBMASK;
    return encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
}

} // namespace

// Standard output as a pipe: libsndfile cannot seek back to write the WAV
// sizes, so the header says "unknown length", as streaming readers expect.
struct AudioSink::Pipe
{
    static sf_count_t length(void* self) { return static_cast<Pipe*>(self)->end; }
    static sf_count_t seek(sf_count_t offset, int whence, void* self)
    {
        Pipe* pipe = static_cast<Pipe*>(self);
        pipe->position = whence == SEEK_SET   ? offset
                         : whence == SEEK_CUR ? pipe->position + offset
                                              : pipe->end + offset;
        return pipe->position;
    }
    static sf_count_t read(void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<Pipe*>(self)->position; }
    static sf_count_t write(const void* data, sf_count_t count, void* self)
    {
        Pipe* pipe = static_cast<Pipe*>(self);
        if (pipe->position != pipe->end) {
            pipe->position += count; // the closing header rewrite: already gone
            return count;
        }
        const char* bytes = static_cast<const char*>(data);
        std::string header;
        // The first bytes written are taken to hold the header, and their size fields are marked
        // unknown before they leave.
        if (pipe->end == 0) {
            header.assign(bytes, static_cast<std::size_t>(count));
            unknownSizes(header);
            bytes = header.data();
        }
        // Returning 0 makes libsndfile see a short write.
        if (!writeAll(bytes, static_cast<std::size_t>(count))) {
            return 0;
        }
        pipe->end += count;
        pipe->position = pipe->end;
        return count;
    }
    static bool writeAll(const char* bytes, std::size_t count)
    {
        while (count > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, bytes, count);
            // Interrupted writes are retried and partial writes continued until every byte is out;
            // a return of 0 or any other error gives up.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }
    static void unknownSizes(std::string& header)
    {
        // Overwrites the RIFF size field and the size field after the data tag, each only where
        // the bytes reach that far.
        if (header.size() >= 8 && header.compare(0, 4, "RIFF") == 0) {
            header.replace(4, 4, "\xFF\xFF\xFF\xFF");
        }
        const std::size_t data = header.find("data");
        if (data != std::string::npos && data + 8 <= header.size()) {
            header.replace(data + 4, 4, "\xFF\xFF\xFF\xFF");
        }
    }

    // position is where libsndfile believes it is and end counts the bytes actually sent. The two
    // differ only after a seek back.
    sf_count_t position = 0;
    sf_count_t end = 0;
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
};

int outputFormatFor(const std::string& path, int sourceFormat, std::string& error)
{
    const std::string ext = path == "-" ? "wav" : lowerExtension(path);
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
    } else if (ext.empty()) {
        error = path + ": no extension to choose the file type by; known: " + kKnownExtensions;
        return 0;
    } else {
        error = path + ": unknown output type '." + ext + "'; known: " + kKnownExtensions;
        return 0;
    }
    // An Ogg Vorbis source sent to .wav fails the check and gets the float default.
    if (sourceFormat != 0) {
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

std::unique_ptr<AudioSink> AudioSink::open(const std::string& path, int format, int sampleRate, int channels,
                                           const std::vector<std::pair<int, std::string>>& strings,
                                           std::string& error)
{
    std::unique_ptr<AudioSink> sink(new AudioSink);
    sink->path = path;
    sink->channelCount = channels;
    sink->floatEncoding = holdsAnyNumber(format);
    // One piece is allocated here, before any audio flows, and reused for every write.
    sink->piece.resize(static_cast<std::size_t>(kPieceFrames) * channels);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    if (path == "-") {
        // lseek succeeds only on a seekable output, where libsndfile can go back and fill in the
        // sizes itself. SF_FALSE leaves descriptor 1 open after sf_close.
        if (lseek(STDOUT_FILENO, 0, SEEK_CUR) >= 0) {
            sink->file = sf_open_fd(STDOUT_FILENO, SFM_WRITE, &info, SF_FALSE);
        } else {
            // The sink owns the Pipe, and the destructor body closes the handle before members are
            // destroyed, so the Pipe outlives every callback.
            sink->pipe = std::make_unique<Pipe>();
            sink->file = sf_open_virtual(&sink->pipe->io, SFM_WRITE, &info, sink->pipe.get());
        }
    } else {
        sink->output = std::make_unique<OutputFile>(path);
        sink->file = sf_open(sink->output->temporaryPath().c_str(), SFM_WRITE, &info);
    }
    if (!sink->file) {
        error = (path == "-" ? std::string("standard output") : path) + ": cannot write audio (" +
                sf_strerror(nullptr) + ")";
        return nullptr;
    }
    // Belt and braces: overs are clamped above, and must never wrap around.
    sf_command(sink->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The peak chunk holds the time of writing: identical renders would differ.
    sf_command(sink->file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    for (const auto& [kind, text] : strings) {
        sf_set_string(sink->file, kind, text.c_str());
    }
    return sink;
}

AudioSink::~AudioSink()
{
    if (file) {
        sf_close(file);
    }
}

std::string AudioSink::failure(const std::string& what) const
{
    // flush and finish zero errno before calling libsndfile, so a nonzero value is that call's
    // system error; otherwise libsndfile's own message is used.
    const char* reason = errno != 0 ? std::strerror(errno) : sf_strerror(file);
    return (path == "-" ? std::string("standard output") : path) + ": " + what + " (" + reason + ")";
}

bool AudioSink::write(const float* const* channels, long frames, std::string& error)
{
    for (long done = 0; done < frames;) {
        // n is bounded by both the frames left and the room left in the piece. With 10 free frames
        // and a 25-frame block, 10 frames fill and flush the piece, then 15 start the next one.
        const long n = std::min(frames - done, kPieceFrames - pieceFrames);
        float* to = piece.data() + static_cast<std::size_t>(pieceFrames) * channelCount;
        if (!interleaveWithinFullScale(channels, channelCount, done, n, to)) {
            for (int c = 0; c < channelCount; ++c) {
                const float* from = channels[c] + done;
                for (long i = 0; i < n; ++i) {
                    // The slow path tames each sample on its own, so the counters see every over
                    // and non-number.
                    to[static_cast<std::size_t>(i) * channelCount + c] = tame(from[i]);
                }
            }
        }
        pieceFrames += n;
        done += n;
        if (pieceFrames == kPieceFrames && !flush(error)) {
            return false;
        }
    }
    return true;
}

float AudioSink::tame(float x)
{
    if (x >= -1.0f && x <= 1.0f) {
        return x;
    }
    if (!std::isfinite(x)) {
        ++nonFiniteSamples;
        // Non-numbers are counted for every encoding but replaced by 0 only in non-float
        // encodings. Overs in a float encoding pass through uncounted.
        return floatEncoding ? x : 0.0f;
    }
    if (floatEncoding) {
        return x;
    }
    ++clippedSamples;
    return x > 0.0f ? 1.0f : -1.0f;
}

bool AudioSink::flush(std::string& error)
{
    errno = 0;
    const bool written = sf_writef_float(file, piece.data(), pieceFrames) == pieceFrames;
    // The piece is emptied even on failure.
    pieceFrames = 0;
    if (!written) {
        error = failure("writing the audio failed");
    }
    return written;
}

bool AudioSink::finish(std::string& error)
{
    if (pieceFrames > 0 && !flush(error)) {
        return false;
    }
    errno = 0;
    const int closed = sf_close(file);
    // Cleared so the destructor does not close the handle a second time.
    file = nullptr;
    if (closed != 0) {
        error = failure("finishing the audio failed");
        return false;
    }
    // Only file destinations have an OutputFile to commit; standard output is complete once
    // closed.
    return !output || output->commit(error);
}
