// SonogramAnalysis: from samples to row powers, column by column. The
// drawing (SonogramPng) never sees a bin, only rows.
#include "SonogramAnalysis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <stdexcept>

#include "dsp/Pi.h"

using namespace SonogramLayout;

namespace {

constexpr int kFftSize = 4096;
constexpr int kBins = kFftSize / 2 + 1;
// Close columns keep short signals sharp; merging widens the hop as the signal grows.
constexpr std::int64_t kFirstHop = 64;
// Windows lie no further apart, however wide the hop: every sample is
// analysed, and Hann squared at this overlap sums flat, so all weigh alike.
constexpr std::int64_t kLongestStride = kFftSize / 4;
// Twice the pixels, so after a merge every pixel still has a column of its own.
constexpr std::size_t kMaxColumns = 2 * kPlotWidth;

// Huge samples overflow the float transform to inf or NaN; holding power at
// the largest float keeps every later sum finite (NaN fails the test too).
double heldPower(double power) { return power <= FLT_MAX ? power : FLT_MAX; }

// One NaN or inf would spread through every bin of the frames it falls in,
// so a mix that is not finite counts as silence.
float mixSample(const float* const* channels, int channelCount, long frame)
{
    double sum = 0.0;
    for (int c = 0; c < channelCount; ++c) {
        sum += channels[c][frame];
    }
    const double mean = sum / channelCount;
    return std::isfinite(mean) ? static_cast<float>(std::clamp(mean, -double{FLT_MAX}, double{FLT_MAX}))
                               : 0.0f;
}

// Where a window's analysis sits in time, in frames from the start.
double windowCentre(std::int64_t endFrame) { return static_cast<double>(endFrame) - kFftSize / 2.0; }

using RowBand = SonogramAnalysis::RowBand;

// A row spans many bins high up: averaging their power steadies the noise
// floor, so a notch shows as a clean dark line. Down low there are fewer
// bins than rows, so rows interpolate between neighbours.
std::vector<RowBand> rowBands(int sampleRate)
{
    const FrequencyScale scale(sampleRate);
    const double binsPerHz = static_cast<double>(kFftSize) / sampleRate;
    auto binAt = [&](double row) { return std::clamp(scale.frequencyAt(row) * binsPerHz, 0.0, kBins - 1.0); };
    std::vector<RowBand> bands(kPlotHeight);
    for (int row = 0; row < kPlotHeight; ++row) {
        RowBand& band = bands[static_cast<std::size_t>(row)];
        band.first = std::clamp(static_cast<int>(std::floor(binAt(row + 0.5))), 0, kBins - 2);
        band.last = std::clamp(static_cast<int>(std::ceil(binAt(row - 0.5))), band.first + 1, kBins - 1);
        band.bin = binAt(row);
    }
    return bands;
}

// One transform reduced to the plot's rows, in power scaled by `scale` so a
// full-scale sine reads 1 (0 dB).
void reduceToRows(const fftwf_complex* spectrum, double scale, const std::vector<RowBand>& bands, float* rows)
{
    auto power = [&](int k) {
        const double magnitude = std::hypot(spectrum[k][0], spectrum[k][1]) * scale;
        return heldPower(magnitude * magnitude);
    };
    for (std::size_t row = 0; row < bands.size(); ++row) {
        const RowBand& band = bands[row];
        double mean;
        if (band.last - band.first > 2) {
            double sum = 0.0;
            for (int k = band.first; k < band.last; ++k) {
                sum += power(k);
            }
            mean = sum / (band.last - band.first);
        } else {
            const int b = std::min(static_cast<int>(band.bin), kBins - 2);
            mean = power(b) + (power(b + 1) - power(b)) * (band.bin - b);
        }
        rows[row] = static_cast<float>(heldPower(mean));
    }
}

} // namespace

// Buffers from fftw's allocator, so any of them suits a plan made on others.
SonogramAnalysis::RealBuffer SonogramAnalysis::allocateReal()
{
    RealBuffer buffer(fftwf_alloc_real(kFftSize));
    if (!buffer) {
        throw std::bad_alloc();
    }
    return buffer;
}

SonogramAnalysis::ComplexBuffer SonogramAnalysis::allocateComplex()
{
    ComplexBuffer buffer(fftwf_alloc_complex(kBins));
    if (!buffer) {
        throw std::bad_alloc();
    }
    return buffer;
}

SonogramAnalysis::SonogramAnalysis(int rate)
    : sampleRate(std::max(rate, 1)), window(kFftSize), bands(rowBands(sampleRate)), in(allocateReal()),
      out(allocateComplex()), plan(fftwf_plan_dft_r2c_1d(kFftSize, in.get(), out.get(), FFTW_ESTIMATE)),
      ring(kFftSize, 0.0f), windowRows(kPlotHeight), pending(kPlotHeight, 0.0), hop(kFirstHop)
{
    if (!plan) {
        throw std::runtime_error("cannot plan the spectrogram's transform");
    }
    double windowSum = 0.0;
    for (int i = 0; i < kFftSize; ++i) {
        window[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (kFftSize - 1));
        windowSum += window[static_cast<std::size_t>(i)];
    }
    spectrumScale = 2.0 / windowSum;
    columns.reserve(kMaxColumns * kPlotHeight);
    centres.reserve(kMaxColumns);
}

void SonogramAnalysis::add(const float* const* channels, int channelCount, long frames)
{
    for (long frame = 0; frame < frames; ++frame) {
        addSample(mixSample(channels, channelCount, frame));
    }
}

std::int64_t SonogramAnalysis::stride() const { return std::min(hop, kLongestStride); }

// The ring's samples, oldest first and windowed, reduced to rows. The
// buffers are the caller's, so drawing can analyse without changing state.
void SonogramAnalysis::analyse(float* input, fftwf_complex* spectrum, float* rows) const
{
    for (std::size_t i = 0; i < kFftSize; ++i) {
        input[i] = static_cast<float>(ring[(ringNext + i) % kFftSize] * window[i]);
    }
    fftwf_execute_dft_r2c(plan.get(), input, spectrum);
    reduceToRows(spectrum, spectrumScale, bands, rows);
}

void SonogramAnalysis::addSample(float sample)
{
    ring[ringNext] = sample;
    ringNext = (ringNext + 1) % kFftSize;
    ++total;
    if (++sinceWindow < stride()) {
        return;
    }
    sinceWindow = 0;
    analyse(in.get(), out.get(), windowRows.data());
    for (std::size_t row = 0; row < kPlotHeight; ++row) {
        pending[row] += windowRows[row];
    }
    pendingCentres += windowCentre(total);
    if (++pendingWindows * stride() < hop) {
        return;
    }
    for (std::size_t row = 0; row < kPlotHeight; ++row) {
        columns.push_back(static_cast<float>(heldPower(pending[row] / pendingWindows)));
    }
    centres.push_back(pendingCentres / pendingWindows);
    std::fill(pending.begin(), pending.end(), 0.0);
    pendingCentres = 0.0;
    pendingWindows = 0;
    if (centres.size() == kMaxColumns) {
        mergePairs();
    }
}

bool SonogramAnalysis::partialColumn(std::vector<float>& rows, double& centre) const
{
    if (pendingWindows == 0 && sinceWindow == 0) {
        return false;
    }
    std::vector<double> sum = pending;
    double centreSum = pendingCentres;
    std::int64_t windows = pendingWindows;
    rows.resize(kPlotHeight);
    if (sinceWindow > 0) {
        const RealBuffer input = allocateReal();
        const ComplexBuffer spectrum = allocateComplex();
        analyse(input.get(), spectrum.get(), rows.data());
        for (std::size_t row = 0; row < kPlotHeight; ++row) {
            sum[row] += rows[row];
        }
        centreSum += windowCentre(total);
        ++windows;
    }
    for (std::size_t row = 0; row < kPlotHeight; ++row) {
        rows[row] = static_cast<float>(heldPower(sum[row] / windows));
    }
    centre = centreSum / windows;
    return true;
}

// Adjacent columns become one holding their mean power; from here on a
// column spans twice the frames, so the count stays within kMaxColumns.
void SonogramAnalysis::mergePairs()
{
    const std::size_t merged = centres.size() / 2;
    for (std::size_t j = 0; j < merged; ++j) {
        const float* a = columns.data() + 2 * j * kPlotHeight;
        const float* b = a + kPlotHeight;
        float* to = columns.data() + j * kPlotHeight;
        for (std::size_t row = 0; row < kPlotHeight; ++row) {
            to[row] = 0.5f * a[row] + 0.5f * b[row];
        }
        centres[j] = 0.5 * (centres[2 * j] + centres[2 * j + 1]);
    }
    columns.resize(merged * kPlotHeight);
    centres.resize(merged);
    hop *= 2;
}
