/*
 * Fills seven 1024-entry single-period tables, four plain shapes and three band-limited sums of
 * sine partials, then scales each band-limited table so its peak is 1.0. Ends by resetting read
 * positions and step size.
 */
#include "WaveTableLFO.h"

#include "Pi.h"

namespace {

// Adds one partial to a running sum, the sum rounded to float at every step.
float addPartial(float sum, double partial) { return static_cast<float>(static_cast<double>(sum) + partial); }

// Divides every entry by the table's maximum so that its peak is exactly 1.0.
void normalise(float* table, float maximum)
{
    for (int i = 0; i < CWaveTableLFO::kTableSize; ++i) {
        table[i] = table[i] / maximum;
    }
}

} // namespace

CWaveTableLFO::CWaveTableLFO()
{
    float sawMax = 0.0f;
    float triangleMax = 0.0f;
    float squareMax = 0.0f;

    for (int i = 0; i < kTableSize; ++i) {
        const float fi = static_cast<float>(i);
        const double di = fi;

        // One sine period spans 1024 entries, so entry 256 gives sin(π/2) = 1.
        sineTable[i] = static_cast<float>(std::sin(di * 0.0009765625 * kTwoPi));

        // Rises by 1/512 per entry, then jumps: entry 512 gives 1/512 - 1, and entry 1023 returns
        // to 0.
        if (i < 512) {
            sawTable[i] = fi * 0.001953125f;
        } else {
            sawTable[i] = (fi - 511.0f) * 0.001953125f - 1.0f;
        }

        // Peaks at 1.0 at entry 256, passes 0 at 512, reaches -1.0 at 768, and ends at -1/256.
        if (i <= 255) {
            triangleTable[i] = fi * 0.00390625f;
        } else if (i <= 767) {
            triangleTable[i] = 1.0f - (fi - 256.0f) * 0.00390625f;
        } else {
            triangleTable[i] = (fi - 768.0f) * 0.00390625f - 1.0f;
        }

        squareTable[i] = i < 512 ? 1.0f : -1.0f;

        auto partial = [di](int k) { return std::sin(k * kTwoPi * di / 1024.0); };
        const float s1 = static_cast<float>(partial(1));

        // Harmonics 1 to 6 at 1/k, signs alternating.
        float saw = s1;
        saw = addPartial(saw, -partial(2) / 2.0);
        saw = addPartial(saw, partial(3) / 3.0);
        saw = addPartial(saw, -partial(4) / 4.0);
        saw = addPartial(saw, partial(5) / 5.0);
        saw = addPartial(saw, -partial(6) / 6.0);
        bandLimitedSawTable[i] = saw;

        // Odd harmonics at 1/k², signs alternating.
        float triangle = s1;
        triangle = addPartial(triangle, -partial(3) / 9.0);
        triangle = addPartial(triangle, partial(5) / 25.0);
        triangle = addPartial(triangle, -partial(7) / 49.0);
        bandLimitedTriangleTable[i] = triangle;

        // Odd harmonics at 1/k, all added.
        float square = s1;
        square = addPartial(square, partial(3) / 3.0);
        square = addPartial(square, partial(5) / 5.0);
        square = addPartial(square, partial(7) / 7.0);
        bandLimitedSquareTable[i] = square;

        // i == 0 seeds each maximum with the first sum.
        if (i == 0 || saw > sawMax)
            sawMax = saw;
        if (i == 0 || triangle > triangleMax)
            triangleMax = triangle;
        if (i == 0 || square > squareMax)
            squareMax = square;
    }

    // Runs only once each maximum covers all 1024 entries.
    normalise(bandLimitedSawTable, sawMax);
    normalise(bandLimitedTriangleTable, triangleMax);
    normalise(bandLimitedSquareTable, squareMax);

    // With the defaults, the increment is 440 * 1024 / 44100, about 10.2 entries per step.
    reset();
}
