#pragma once

// The spectrogram picture's geometry and its log frequency axis, shared by
// the analysis (which computes one power per plot row) and the drawing.
#include <algorithm>
#include <cmath>

namespace SonogramLayout {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;
inline constexpr int kLeft = 80;
inline constexpr int kRight = 130;
inline constexpr int kTop = 56;
inline constexpr int kBottom = 60;
inline constexpr int kPlotWidth = kWidth - kLeft - kRight;
inline constexpr int kPlotHeight = kHeight - kTop - kBottom;

inline constexpr double kLowestHz = 20.0;

// Nyquist; rates too low to reach past the lowest row still get an octave.
inline double highestHz(int sampleRate) { return std::max(sampleRate / 2.0, 2.0 * kLowestHz); }

// The plot's log frequency axis: row 0, at the top, is the highest frequency.
struct FrequencyScale
{
    explicit FrequencyScale(int sampleRate)
        : logLow(std::log(kLowestHz)), logHigh(std::log(highestHz(sampleRate)))
    {
    }
    double frequencyAt(double row) const
    {
        return std::exp(logLow + (logHigh - logLow) * (kPlotHeight - 1 - row) / (kPlotHeight - 1));
    }
    double rowOf(double hz) const
    {
        return (kPlotHeight - 1) * (1.0 - (std::log(hz) - logLow) / (logHigh - logLow));
    }

    double logLow;
    double logHigh;
};

} // namespace SonogramLayout
