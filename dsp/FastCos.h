#pragma once

#include <cmath>

#include "FloatRounding.h"

// cos on (-kDomainEnd, kDomainEnd) with a proven absolute error, for the
// second-order all-pass: tables of cos(k/64) and sin(k/64) from the C library
// and short series for the remainder r = |w| - k/64, joined by
// cos(a + b) = cos a cos b - sin a sin b.
//
// Error bound, u = 2^-53 (one rounding), for a float w:
// - k/64 is exact, and so is r: a float below 2^17 is a multiple of ulp(w)
//   that k/64 is a multiple of, and |r| <= 2^-7.
// - The tables are within 1 ulp (<= 2u) of cos and sin, the GNU C library's
//   published bound.
// - 1 - r^2/2 + r^4/24 - r^6/720 misses cos r by r^8/8! < 2^-71 and is
//   rounded within 1.001u; r - r^3/6 + r^5/120 misses sin r by |r|^7/7! <
//   2^-61 and is rounded within u 2^-7.
// - C pc is within 2u + 1.001u + u (its rounding) of cos(k/64) cos r;
//   S ps within 0.04u of sin(k/64) sin r; the difference adds u: < 5.1u,
//   under 8u = 2^-50.
class FastCos
{
public:
    static constexpr int kStepsPerRadian = 64;
    // Points 0..207: |w| * 64 stays below 207.25 on the domain.
    static constexpr int kPoints = 208;
    // Past pi, and past every angle a corner up to 20 kHz makes from 44.1 kHz.
    static constexpr double kDomainEnd = 207.25 / kStepsPerRadian;
    static constexpr double kAbsoluteError = 0x1p-50;
    // |fast - library| <= 8u + 2u; 2^-47 is six times that.
    static constexpr double kVouchedWithin = 0x1p-47;

    // cos w within kAbsoluteError for a float |w| < kDomainEnd; the caller keeps to it.
    static double evaluate(float w)
    {
        const double a = std::fabs(static_cast<double>(w));
        const double k = nearestWhole(a * kStepsPerRadian);
        const double r = a - k * (1.0 / kStepsPerRadian);
        const double z = r * r;
        // Grouped so that the products run side by side.
        const double cosR = 1.0 + (z * -0.5 + z * z * (1.0 / 24.0 - z * (1.0 / 720.0)));
        const double sinR = r + r * z * (-1.0 / 6.0 + z * (1.0 / 120.0));
        const Point& p = points()[static_cast<int>(k)];
        return p.cos * cosR - p.sin * sinR;
    }

    // evaluate for two |w| at once, each below kDomainEnd.
    static Doubles2 evaluate(Doubles2 a)
    {
        const Doubles2 k = nearestWhole(a * both(kStepsPerRadian));
        const Doubles2 r = a - k * both(1.0 / kStepsPerRadian);
        const Doubles2 z = r * r;
        const Doubles2 cosR =
            both(1.0) + (z * both(-0.5) + z * z * (both(1.0 / 24.0) - z * both(1.0 / 720.0)));
        const Doubles2 sinR = r + r * z * (both(-1.0 / 6.0) + z * both(1.0 / 120.0));
        const Point& p0 = points()[static_cast<int>(k[0])];
        const Point& p1 = points()[static_cast<int>(k[1])];
        const Doubles2 pc = {p0.cos, p1.cos};
        const Doubles2 ps = {p0.sin, p1.sin};
        return pc * cosR - ps * sinR;
    }

    // (float)cos(w) exactly as from the C library's cos, whose error is
    // within 1 ulp; false, with nothing written, where the fast value cannot
    // vouch for the rounding.
    static bool floatCos(float w, float& rounded)
    {
        if (!(std::fabs(w) < kDomainEnd)) {
            return false;
        }
        return roundsToOneFloat(evaluate(w), kVouchedWithin, rounded);
    }

    // floatCos for four float w: all ones in each lane it vouches for.
    static Mask4 floatCos(Floats4 w, Floats4& rounded)
    {
        const Doubles2 low = magnitude(widenLow(w));
        const Doubles2 high = magnitude(widenHigh(w));
        const Mask2 lowInside = low < both(kDomainEnd);
        const Mask2 highInside = high < both(kDomainEnd);
        // A lane outside still takes a table point; its result is set aside.
        return join(lowInside, highInside) &
               roundsToOneFloat(evaluate(within(low, 0.0, kDomainEnd - 0x1p-40)),
                                evaluate(within(high, 0.0, kDomainEnd - 0x1p-40)), both(kVouchedWithin),
                                both(kVouchedWithin), rounded);
    }

private:
    // Its eight-lane copy reads the table.
    friend class AllPassCorner;

    struct Point
    {
        double cos;
        double sin;
    };
    struct Table
    {
        Table();
        Point points[kPoints];
    };

    // Built before any other static of the program or module, so that
    // nothing checks on every call whether it is there yet.
    static const Table table;
    static const Point* points() { return table.points; }
};
