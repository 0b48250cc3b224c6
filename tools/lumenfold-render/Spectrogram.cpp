#include "Sonogram.h"

#include <cairo.h>
#include <fftw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "dsp/Pi.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLeft = 80;
constexpr int kRight = 130;
constexpr int kTop = 56;
constexpr int kBottom = 60;
constexpr int kPlotWidth = kWidth - kLeft - kRight;
constexpr int kPlotHeight = kHeight - kTop - kBottom;

constexpr int kFftSize = 4096;
constexpr int kBins = kFftSize / 2 + 1;
// Close columns keep short signals sharp; merging widens the hop as the signal grows.
constexpr std::int64_t kFirstHop = 64;
// Windows lie no further apart, however wide the hop: every sample is
// analysed, and Hann squared at this overlap sums flat, so all weigh alike.
constexpr std::int64_t kLongestStride = kFftSize / 4;
// Twice the pixels, so after a merge every pixel still has a column of its own.
constexpr std::size_t kMaxColumns = 2 * kPlotWidth;
constexpr double kLowestHz = 20.0;

constexpr double kFloorDb = -100.0;
constexpr double kCeilingDb = 0.0;
// Below the floor, so silence draws as the floor colour rather than log(0).
constexpr double kLeastPower = 1e-12;

struct Colour
{
    double r, g, b;
};

// A perceptually ordered dark-to-bright map (blue, purple, orange, yellow).
// NaN draws as the top: it can only come from powers too large to hold.
Colour colourAt(double t)
{
    static const Colour stops[] = {{0.02, 0.02, 0.08}, {0.20, 0.05, 0.45}, {0.55, 0.10, 0.50},
                                   {0.90, 0.35, 0.20}, {0.99, 0.75, 0.15}, {0.99, 0.99, 0.75}};
    constexpr int kSegments = static_cast<int>(std::size(stops)) - 1;
    t = (std::isnan(t) ? 1.0 : std::clamp(t, 0.0, 1.0)) * kSegments;
    const int i = std::min(static_cast<int>(t), kSegments - 1);
    const double f = t - i;
    return {stops[i].r + (stops[i + 1].r - stops[i].r) * f, stops[i].g + (stops[i + 1].g - stops[i].g) * f,
            stops[i].b + (stops[i + 1].b - stops[i].b) * f};
}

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

// Nyquist; rates too low to reach past the lowest row still get an octave.
double highestHz(int sampleRate) { return std::max(sampleRate / 2.0, 2.0 * kLowestHz); }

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

// The bins one pixel row reads: their mean over [first, last), or, when that
// holds too few bins, the spectrum interpolated at `bin`.
struct RowBand
{
    int first;
    int last;
    double bin;
};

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

// Buffers from fftw's allocator, so any of them suits a plan made on others.
RealBuffer allocateReal()
{
    RealBuffer buffer(fftwf_alloc_real(kFftSize));
    if (!buffer) {
        throw std::bad_alloc();
    }
    return buffer;
}

ComplexBuffer allocateComplex()
{
    ComplexBuffer buffer(fftwf_alloc_complex(kBins));
    if (!buffer) {
        throw std::bad_alloc();
    }
    return buffer;
}

} // namespace

struct Spectrogram::State
{
    explicit State(int rate)
        : sampleRate(std::max(rate, 1)), window(kFftSize), bands(rowBands(sampleRate)), in(allocateReal()),
          out(allocateComplex()), plan(fftwf_plan_dft_r2c_1d(kFftSize, in.get(), out.get(), FFTW_ESTIMATE)),
          ring(kFftSize, 0.0f), windowRows(kPlotHeight), pending(kPlotHeight, 0.0)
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

    std::int64_t stride() const { return std::min(hop, kLongestStride); }

    // The ring's samples, oldest first and windowed, reduced to rows. The
    // buffers are the caller's, so drawing can analyse without changing state.
    void analyse(float* input, fftwf_complex* spectrum, float* rows) const
    {
        for (std::size_t i = 0; i < kFftSize; ++i) {
            input[i] = static_cast<float>(ring[(ringNext + i) % kFftSize] * window[i]);
        }
        fftwf_execute_dft_r2c(plan.get(), input, spectrum);
        reduceToRows(spectrum, spectrumScale, bands, rows);
    }

    void addSample(float sample)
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

    // The column the frames since the last one would make, were the signal
    // to end here; false when there are none.
    bool partialColumn(std::vector<float>& rows, double& centre) const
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
    void mergePairs()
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
    std::vector<float> columns;   // kPlotHeight row powers per column, column after column
    std::vector<double> centres;  // each column's mean window centre, in frames
    std::int64_t hop = kFirstHop; // frames per column
    std::int64_t sinceWindow = 0;
    std::int64_t total = 0;
};

Spectrogram::Spectrogram(int sampleRate) : state(std::make_unique<State>(sampleRate)) {}

Spectrogram::~Spectrogram() = default;

void Spectrogram::add(const float* const* channels, int channelCount, long frames)
{
    if (channels == nullptr || channelCount < 1) {
        return;
    }
    for (long frame = 0; frame < frames; ++frame) {
        state->addSample(mixSample(channels, channelCount, frame));
    }
}

namespace {

struct SurfaceDestroy
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Each pixel column shows the mean of the columns centred within it, or,
// where none is, the column centred nearest.
void paintPlot(unsigned char* pixels, int stride, const std::vector<const float*>& columns,
               const std::vector<double>& centres, double frames)
{
    const std::size_t count = columns.size();
    std::vector<double> mean(kPlotHeight);
    std::size_t first = 0;
    for (int x = 0; x < kPlotWidth; ++x) {
        std::fill(mean.begin(), mean.end(), 0.0);
        if (count > 0) {
            const double from = frames * x / kPlotWidth;
            const double to = frames * (x + 1) / kPlotWidth;
            while (first < count && centres[first] < from) {
                ++first;
            }
            std::size_t begin = first;
            std::size_t end = first;
            while (end < count && centres[end] < to) {
                ++end;
            }
            if (begin == end) {
                const double middle = 0.5 * (from + to);
                const bool earlier =
                    first == count || (first > 0 && middle - centres[first - 1] < centres[first] - middle);
                begin = earlier ? first - 1 : first;
                end = begin + 1;
            }
            for (std::size_t c = begin; c < end; ++c) {
                for (std::size_t row = 0; row < kPlotHeight; ++row) {
                    mean[row] += columns[c][row];
                }
            }
            for (double& power : mean) {
                power /= static_cast<double>(end - begin);
            }
        }
        for (int row = 0; row < kPlotHeight; ++row) {
            const double level =
                10.0 * std::log10(std::max(mean[static_cast<std::size_t>(row)], kLeastPower));
            const Colour c = colourAt((level - kFloorDb) / (kCeilingDb - kFloorDb));
            unsigned char* p = pixels + (kTop + row) * stride + (kLeft + x) * 4;
            p[0] = static_cast<unsigned char>(c.b * 255);
            p[1] = static_cast<unsigned char>(c.g * 255);
            p[2] = static_cast<unsigned char>(c.r * 255);
        }
    }
}

void drawText(cairo_t* cr, double x, double y, const char* text, double alignX = 0.0, double alignY = 0.0)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, x - extents.width * alignX - extents.x_bearing,
                  y - extents.height * alignY - extents.y_bearing);
    cairo_show_text(cr, text);
}

void drawFrequencyAxis(cairo_t* cr, int sampleRate)
{
    const FrequencyScale scale(sampleRate);
    const double top = highestHz(sampleRate);
    cairo_set_font_size(cr, 12);
    // 1-2-5 ticks on the log scale.
    for (double decade = 10.0; decade < top; decade *= 10.0) {
        for (double step : {1.0, 2.0, 5.0}) {
            const double hz = decade * step;
            if (hz < kLowestHz || hz > top) {
                continue;
            }
            const double y = kTop + scale.rowOf(hz);
            cairo_move_to(cr, kLeft - 5, y);
            cairo_line_to(cr, kLeft, y);
            cairo_stroke(cr);
            char label[32];
            std::snprintf(label, sizeof label, hz >= 1000 ? "%gk" : "%g", hz >= 1000 ? hz / 1000 : hz);
            drawText(cr, kLeft - 8, y, label, 1.0, 0.5);
        }
    }
}

void drawTimeAxis(cairo_t* cr, double seconds)
{
    // A tick every whole second (or tenth, for short signals); nothing added has only its 0.
    const double tick = seconds > 2.0 ? std::ceil(seconds / 12.0) : 0.1;
    const int ticks = seconds > 0.0 ? static_cast<int>(std::floor(seconds / tick + 1e-9)) : 0;
    for (int i = 0; i <= ticks; ++i) {
        const double t = i * tick;
        const double x = kLeft + (seconds > 0.0 ? kPlotWidth * (t / seconds) : 0.0);
        cairo_move_to(cr, x, kTop + kPlotHeight);
        cairo_line_to(cr, x, kTop + kPlotHeight + 5);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, tick < 1.0 ? "%.1f" : "%.0f", t);
        drawText(cr, x, kTop + kPlotHeight + 8, label, 0.5, 0.0);
    }
}

void drawAxisTitles(cairo_t* cr)
{
    cairo_set_font_size(cr, 13);
    drawText(cr, kLeft + kPlotWidth / 2.0, kHeight - 18, "time (s)", 0.5, 0.5);
    cairo_save(cr);
    cairo_translate(cr, 18, kTop + kPlotHeight / 2.0);
    cairo_rotate(cr, -kPi / 2);
    drawText(cr, 0, 0, "frequency (Hz)", 0.5, 0.5);
    cairo_restore(cr);
}

// The colour bar with its dB scale.
void drawLegend(cairo_t* cr)
{
    const double barX = kLeft + kPlotWidth + 30;
    for (int row = 0; row < kPlotHeight; ++row) {
        const Colour c = colourAt(1.0 - static_cast<double>(row) / (kPlotHeight - 1));
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, barX, kTop + row, 18, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 12);
    for (double db = kCeilingDb; db >= kFloorDb; db -= 20.0) {
        const double y = kTop + (kPlotHeight - 1) * (kCeilingDb - db) / (kCeilingDb - kFloorDb);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", db);
        drawText(cr, barX + 24, y, label, 0.0, 0.5);
    }
    drawText(cr, barX + 9, kTop - 10, "dB", 0.5, 0.5);
}

} // namespace

bool Spectrogram::writePng(const std::string& path, const std::string& title, std::string& error) const
{
    const State& s = *state;
    std::vector<const float*> columns;
    for (std::size_t c = 0; c < s.centres.size(); ++c) {
        columns.push_back(s.columns.data() + c * kPlotHeight);
    }
    std::vector<double> centres = s.centres;
    // The frames since the last column (all of them, for a signal shorter
    // than the hop) get a column of their own.
    std::vector<float> last;
    double lastCentre = 0.0;
    if (s.partialColumn(last, lastCentre)) {
        columns.push_back(last.data());
        centres.push_back(lastCentre);
    }

    const std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot draw the picture (" +
                cairo_status_to_string(cairo_surface_status(surface.get())) + ")";
        return false;
    }
    {
        const std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
        cairo_t* cr = context.get();
        cairo_set_source_rgb(cr, 0.97, 0.97, 0.96);
        cairo_paint(cr);

        cairo_surface_flush(surface.get());
        paintPlot(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()),
                  columns, centres, static_cast<double>(s.total));
        cairo_surface_mark_dirty(surface.get());

        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 1.0);
        cairo_rectangle(cr, kLeft - 0.5, kTop - 0.5, kPlotWidth + 1, kPlotHeight + 1);
        cairo_stroke(cr);
        drawFrequencyAxis(cr, s.sampleRate);
        drawTimeAxis(cr, static_cast<double>(s.total) / s.sampleRate);
        drawAxisTitles(cr);
        drawLegend(cr);
        cairo_set_font_size(cr, 15);
        drawText(cr, kLeft, kTop / 2.0 - 2, title.c_str(), 0.0, 0.5);
    }
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write the picture (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}
