#include "Sonogram.h"

#include <cairo.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/Pi.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLeft = 80;
constexpr int kRight = 130;
constexpr int kTop = 56;
constexpr int kBottom = 60;
constexpr int kFftSize = 4096;
constexpr double kFloorDb = -100.0;
constexpr double kCeilingDb = 0.0;
constexpr double kLowestHz = 20.0;

struct Colour
{
    double r, g, b;
};

// A perceptually ordered dark-to-bright map (blue, purple, orange, yellow).
Colour colourAt(double t)
{
    static const Colour stops[] = {{0.02, 0.02, 0.08}, {0.20, 0.05, 0.45}, {0.55, 0.10, 0.50},
                                   {0.90, 0.35, 0.20}, {0.99, 0.75, 0.15}, {0.99, 0.99, 0.75}};
    t = std::clamp(t, 0.0, 1.0) * 5.0;
    const int i = std::min(static_cast<int>(t), 4);
    const double f = t - i;
    return {stops[i].r + (stops[i + 1].r - stops[i].r) * f, stops[i].g + (stops[i + 1].g - stops[i].g) * f,
            stops[i].b + (stops[i + 1].b - stops[i].b) * f};
}

// Power spectra of overlapping Hann-windowed frames, one column each.
std::vector<std::vector<float>> shortTimeSpectra(const std::vector<float>& signal, int columns)
{
    std::vector<std::vector<float>> spectra;
    float* in = fftwf_alloc_real(kFftSize);
    fftwf_complex* out = fftwf_alloc_complex(kFftSize / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(kFftSize, in, out, FFTW_ESTIMATE);
    const long length = static_cast<long>(signal.size());
    const double hop = std::max(1.0, static_cast<double>(length - kFftSize) / std::max(1, columns - 1));
    std::vector<double> window(kFftSize);
    double windowSum = 0.0;
    for (int i = 0; i < kFftSize; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (kFftSize - 1));
        windowSum += window[i];
    }
    for (int column = 0; column < columns; ++column) {
        const long start = static_cast<long>(column * hop);
        for (int i = 0; i < kFftSize; ++i) {
            const long n = start + i;
            in[i] = n < length ? static_cast<float>(signal[static_cast<std::size_t>(n)] * window[i]) : 0.0f;
        }
        fftwf_execute(plan);
        std::vector<float> power(kFftSize / 2 + 1);
        for (int k = 0; k <= kFftSize / 2; ++k) {
            // Scaled so a full-scale sine has power 1 (0 dB).
            const double magnitude = std::hypot(out[k][0], out[k][1]) * 2.0 / windowSum;
            power[k] = static_cast<float>(magnitude * magnitude);
        }
        spectra.push_back(std::move(power));
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
    return spectra;
}

void drawText(cairo_t* cr, double x, double y, const char* text, double alignX = 0.0, double alignY = 0.0)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, x - extents.width * alignX - extents.x_bearing,
                  y - extents.height * alignY - extents.y_bearing);
    cairo_show_text(cr, text);
}

} // namespace

bool writeSpectrogramPng(const std::string& path, const std::vector<float>& signal, int sampleRate,
                         const std::string& title, std::string& error)
{
    const int plotWidth = kWidth - kLeft - kRight;
    const int plotHeight = kHeight - kTop - kBottom;
    const double nyquist = sampleRate / 2.0;
    const double seconds = static_cast<double>(signal.size()) / sampleRate;
    const auto spectra = shortTimeSpectra(signal, plotWidth);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.96);
    cairo_paint(cr);

    // The plot: each pixel row is one frequency on the log scale.
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    const double logLow = std::log(kLowestHz);
    const double logHigh = std::log(nyquist);
    // A row spans many bins high up: averaging their power steadies the noise
    // floor, so a notch shows as a clean dark line.
    auto rowFrequency = [&](double row) {
        return std::exp(logLow + (logHigh - logLow) * (plotHeight - 1 - row) / (plotHeight - 1));
    };
    for (int row = 0; row < plotHeight; ++row) {
        const double low = rowFrequency(row + 0.5) * kFftSize / sampleRate;
        const double high = rowFrequency(row - 0.5) * kFftSize / sampleRate;
        const int k0 = std::clamp(static_cast<int>(std::floor(low)), 0, kFftSize / 2 - 1);
        const int k1 = std::clamp(static_cast<int>(std::ceil(high)), k0 + 1, kFftSize / 2);
        for (int column = 0; column < plotWidth; ++column) {
            const auto& power = spectra[static_cast<std::size_t>(column)];
            double mean;
            if (k1 - k0 > 2) {
                double sum = 0.0;
                for (int k = k0; k < k1; ++k) {
                    sum += power[k];
                }
                mean = sum / (k1 - k0);
            } else {
                // Fewer bins than rows down low: interpolate between neighbours.
                const double bin = rowFrequency(row) * kFftSize / sampleRate;
                const int b = std::min(static_cast<int>(bin), kFftSize / 2 - 1);
                mean = power[b] + (power[b + 1] - power[b]) * (bin - b);
            }
            const double level = 10.0 * std::log10(std::max(mean, 1e-12));
            const Colour c = colourAt((level - kFloorDb) / (kCeilingDb - kFloorDb));
            unsigned char* p = pixels + (kTop + row) * stride + (kLeft + column) * 4;
            p[0] = static_cast<unsigned char>(c.b * 255);
            p[1] = static_cast<unsigned char>(c.g * 255);
            p[2] = static_cast<unsigned char>(c.r * 255);
        }
    }
    cairo_surface_mark_dirty(surface);

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, kLeft - 0.5, kTop - 0.5, plotWidth + 1, plotHeight + 1);
    cairo_stroke(cr);

    // Frequency axis: 1-2-5 ticks on the log scale.
    cairo_set_font_size(cr, 12);
    for (double decade = 10.0; decade < nyquist; decade *= 10.0) {
        for (double step : {1.0, 2.0, 5.0}) {
            const double hz = decade * step;
            if (hz < kLowestHz || hz > nyquist) {
                continue;
            }
            const double y = kTop + (plotHeight - 1) * (1.0 - (std::log(hz) - logLow) / (logHigh - logLow));
            cairo_move_to(cr, kLeft - 5, y);
            cairo_line_to(cr, kLeft, y);
            cairo_stroke(cr);
            char label[32];
            std::snprintf(label, sizeof label, hz >= 1000 ? "%gk" : "%g", hz >= 1000 ? hz / 1000 : hz);
            drawText(cr, kLeft - 8, y, label, 1.0, 0.5);
        }
    }
    // Time axis: a tick every whole second (or tenth, for short signals).
    const double tick = seconds > 2.0 ? std::ceil(seconds / 12.0) : 0.1;
    for (double t = 0.0; t <= seconds + 1e-9; t += tick) {
        const double x = kLeft + plotWidth * (t / seconds);
        cairo_move_to(cr, x, kTop + plotHeight);
        cairo_line_to(cr, x, kTop + plotHeight + 5);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, tick < 1.0 ? "%.1f" : "%.0f", t);
        drawText(cr, x, kTop + plotHeight + 8, label, 0.5, 0.0);
    }
    cairo_set_font_size(cr, 13);
    drawText(cr, kLeft + plotWidth / 2.0, kHeight - 18, "time (s)", 0.5, 0.5);
    cairo_save(cr);
    cairo_translate(cr, 18, kTop + plotHeight / 2.0);
    cairo_rotate(cr, -kPi / 2);
    drawText(cr, 0, 0, "frequency (Hz)", 0.5, 0.5);
    cairo_restore(cr);

    // Legend: the colour bar with its dB scale.
    const double barX = kLeft + plotWidth + 30;
    for (int row = 0; row < plotHeight; ++row) {
        const Colour c = colourAt(1.0 - static_cast<double>(row) / (plotHeight - 1));
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, barX, kTop + row, 18, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 12);
    for (double db = kCeilingDb; db >= kFloorDb; db -= 20.0) {
        const double y = kTop + (plotHeight - 1) * (kCeilingDb - db) / (kCeilingDb - kFloorDb);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", db);
        drawText(cr, barX + 24, y, label, 0.0, 0.5);
    }
    drawText(cr, barX + 9, kTop - 10, "dB", 0.5, 0.5);

    cairo_set_font_size(cr, 15);
    drawText(cr, kLeft, kTop / 2.0 - 2, title.c_str(), 0.0, 0.5);

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write the picture (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}
