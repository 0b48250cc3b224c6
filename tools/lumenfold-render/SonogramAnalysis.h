#pragma once

// SonogramAnalysis: a signal's mono mix turned, as it passes, into columns
// of power per plot row (Hann windows, a real FFT, the bins averaged or
// interpolated onto the log frequency axis). Memory stays bounded whatever
// the length: columns merge in pairs as the signal grows. Runs on the thread
// that renders.
#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "SonogramLayout.h"

class SonogramAnalysis
{
public:
    explicit SonogramAnalysis(int sampleRate);

    // Adds `frames` frames of `channelCount` non-interleaved channels (at least 1); the mix is their mean.
    void add(const float* const* channels, int channelCount, long frames);

    // The columns so far, each kPlotHeight row powers (a full-scale sine reads
    // 1, 0 dB) centred at a frame.
    std::size_t columnCount() const { return centres.size(); }
    const float* column(std::size_t index) const
    {
        return columns.data() + index * SonogramLayout::kPlotHeight;
    }
    const std::vector<double>& columnCentres() const { return centres; }
    // The column the frames since the last one would make, were the signal
    // to end here; false when there are none.
    bool partialColumn(std::vector<float>& rows, double& centre) const;

    std::int64_t frameCount() const { return total; }
    int rate() const { return sampleRate; }

    // Where a band of bins sits under one plot row: the mean of its powers
    // over [first, last), or, when that holds too few bins, the spectrum
    // interpolated at `bin`.
    struct RowBand
    {
        int first;
        int last;
        double bin;
    };

private:
    struct FftwFree
    {
        void operator()(void* p) const { fftwf_free(p); }
    };
    struct PlanDestroy
    {
        void operator()(fftwf_plan p) const { fftwf_destroy_plan(p); }
    };
    using RealBuffer = std::unique_ptr<float, FftwFree>;
    using ComplexBuffer = std::unique_ptr<fftwf_complex, FftwFree>;
    using Plan = std::unique_ptr<std::remove_pointer_t<fftwf_plan>, PlanDestroy>;

    static RealBuffer allocateReal();
    static ComplexBuffer allocateComplex();

    std::int64_t stride() const;
    void analyse(float* input, fftwf_complex* spectrum, float* rows) const;
    void addSample(float sample);
    void mergePairs();

    const int sampleRate;
    std::vector<double> window;
    double spectrumScale = 0.0;
    const std::vector<RowBand> bands;
    RealBuffer in;
    ComplexBuffer out;
    Plan plan;
    std::vector<float> ring; // the last kFftSize mix samples
    std::size_t ringNext = 0;
    std::vector<float> windowRows; // the latest window's rows
    // The windows of the column being gathered: row sums, centre sum, count.
    std::vector<double> pending;
    double pendingCentres = 0.0;
    std::int64_t pendingWindows = 0;
    std::vector<float> columns;  // kPlotHeight row powers per column, column after column
    std::vector<double> centres; // each column's mean window centre, in frames
    std::int64_t hop;            // frames per column
    std::int64_t sinceWindow = 0;
    std::int64_t total = 0;
};
