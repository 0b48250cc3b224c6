#pragma once

#include <cmath>

#include "FloatRounding.h"

// tan on [0, kDomainEnd) with a proven relative error, for the all-pass
// corners. Below 1/32 its series alone serves; above, a table of tan(k/64)
// from the C library and a short series for the remainder r = x - k/64,
// joined by tan(a + b) = (tan a + tan b) / (1 - tan a tan b).
//
// Error bound, u = 2^-53 (one rounding):
// - Below 1/32: x + x^3/3 + 2x^5/15 + 17x^7/315 + 62x^9/2835 misses tan x by
//   less than 0.009 x^11 < 2^-56 x, its roundings by u and a little: 1.1u.
// - Above, k >= 2. k/64 is exact, and so is r: both are multiples of
//   ulp(x), and |r| <= 2^-7.
// - The table is within 1 ulp (<= 2u relative) of tan(k/64), the GNU C
//   library's published bound for tan.
// - s = r + r^3/3 + 2r^5/15 + 17r^7/315 misses tan r by less than
//   0.022 r^9 < 2^-61 |r|; its roundings add u and a little: |s - tan r| <=
//   1.1u |tan r|.
// - t + s: |s| <= tan(2^-7) <= t/4, so t + |s| <= 5/3 (t + s) and the sum
//   is within 5/3 * 2u + u < 4.4u.
// - 1 - t s: t s <= tan(99/64) tan(2^-7) < 0.33, so 1 - t s > 0.67 and its
//   errors (4.2u of t s, one rounding) are within 3.1u of it.
// - The quotient adds one rounding: 4.4u + 3.1u + u < 8.5u < 16u = 2^-49.
// The two-lane evaluate takes the table's way for every x, without the
// series' branch. For k = 0 (x < 1/128) t = 0 and the quotient is s itself:
// 1.1u. For k = 1, r = x - 1/64 is exact (x is within a factor 2 of 1/64),
// t + s >= t - |s| >= t / 3 so the sum is within (2t + 1.1|s|) / (t + s) u +
// u < 6.1u, t s < 1.3e-4 leaves 1 - t s within 1.001u, and the quotient adds
// u: < 8.2u. Both stay under the same 16u.
// floatTerms also takes an x up to 4u (relative) away from the argument the
// library would be given, as a multiplication by pi / fs in place of the
// division gives it: tan' = 1 + tan^2 and 4u x < 6.2u on the domain, so that
// moves tan by under 6.2u (1 + tan^2 x).
class FastTan
{
public:
    static constexpr int kStepsPerRadian = 64;
    // Points 0..99 of the table: x * 64 stays below 98.75 on the domain.
    static constexpr int kPoints = 100;
    // Just past 0.49 pi, where the effect's first-order corner stops.
    static constexpr double kDomainEnd = 98.75 / kStepsPerRadian;
    static constexpr double kSeriesEnd = 1.0 / 32.0;
    static constexpr double kRelativeError = 0x1p-49;

    // tan x within kRelativeError on [0, kDomainEnd); the caller keeps to it.
    // The terms are grouped in pairs so that their products run side by side.
    static double evaluate(double x)
    {
        if (x < kSeriesEnd) {
            const double z = x * x;
            return x +
                   x * z * ((1.0 / 3.0 + z * (2.0 / 15.0)) + z * z * (17.0 / 315.0 + z * (62.0 / 2835.0)));
        }
        const double k = nearestWhole(x * kStepsPerRadian);
        const double r = x - k * (1.0 / kStepsPerRadian);
        const double z = r * r;
        const double s = r + r * z * ((1.0 / 3.0 + z * (2.0 / 15.0)) + z * z * (17.0 / 315.0));
        const double t = table()[static_cast<int>(k)];
        return (t + s) / (1.0 - t * s);
    }

    // evaluate for two x at once, each in [0, kDomainEnd).
    static Doubles2 evaluate(Doubles2 x)
    {
        const Doubles2 k = nearestWhole(x * both(kStepsPerRadian));
        const Doubles2 r = x - k * both(1.0 / kStepsPerRadian);
        const Doubles2 z = r * r;
        const Doubles2 s =
            r + r * z * ((both(1.0 / 3.0) + z * both(2.0 / 15.0)) + z * z * both(17.0 / 315.0));
        const Doubles2 t = {table()[static_cast<int>(k[0])], table()[static_cast<int>(k[1])]};
        return (t + s) / (both(1.0) - t * s);
    }

    // (float)(tan x - 1) and (float)(tan x + 1) exactly as from the C
    // library's tan (within 1 ulp) of an argument within 4u of x; false,
    // with nothing written, where the fast value cannot vouch for both
    // roundings.
    static bool floatTerms(double x, float& minusOne, float& plusOne)
    {
        if (!(x >= 0.0 && x < kDomainEnd)) {
            return false;
        }
        const double k = evaluate(x);
        const double bound = termsBound(k);
        float minus;
        float plus;
        if (!roundsToOneFloat(k - 1.0, bound, minus) || !roundsToOneFloat(k + 1.0, bound, plus)) {
            return false;
        }
        minusOne = minus;
        plusOne = plus;
        return true;
    }

    // floatTerms for four x, given as two pairs: all ones in each lane it
    // vouches for.
    static Mask4 floatTerms(Doubles2 low, Doubles2 high, Floats4& minusOne, Floats4& plusOne)
    {
        const Mask2 lowInside = (low >= both(0.0)) & (low < both(kDomainEnd));
        const Mask2 highInside = (high >= both(0.0)) & (high < both(kDomainEnd));
        // A lane outside still takes a table point; its result is set aside.
        const Doubles2 kLow = evaluate(within(low, 0.0, kDomainEnd - 0x1p-40));
        const Doubles2 kHigh = evaluate(within(high, 0.0, kDomainEnd - 0x1p-40));
        const Doubles2 boundLow = termsBound(kLow);
        const Doubles2 boundHigh = termsBound(kHigh);
        const Mask4 minusAgrees =
            roundsToOneFloat(kLow - both(1.0), kHigh - both(1.0), boundLow, boundHigh, minusOne);
        const Mask4 plusAgrees =
            roundsToOneFloat(kLow + both(1.0), kHigh + both(1.0), boundLow, boundHigh, plusOne);
        return join(lowInside, highInside) & minusAgrees & plusAgrees;
    }

private:
    // Its eight-lane copy reads the table.
    friend class AllPassCorner;

    // |fast - library| <= (16u + 2u) k + 6.2u (1 + k^2), and each of k -/+ 1
    // is rounded once on either side, 2u (k + 1): in all under
    // 8u (k + 1)(k + 2) = 2^-50 (k + 1)(k + 2); 2^-48 is four times that.
    template <typename Value> static Value termsBound(Value k) { return (k + 1.0) * (k + 2.0) * 0x1p-48; }

    struct Table
    {
        Table();
        double values[kPoints];
    };

    // Built before any other static of the program or module, so that
    // nothing checks on every call whether it is there yet.
    static const Table points;
    static const double* table() { return points.values; }
};
