#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "BiQuad.h"
#include "FastCos.h"
#include "FastTan.h"
#include "FloatRounding.h"
#include "Lanes.h"
#include "Pi.h"

// Coefficients of the first- and second-order all-pass sections for a corner
// frequency at one sample rate, bit for bit as the C library's tan and cos
// give them: the fast paths serve wherever they can vouch for every float
// rounding, the library everywhere else. fs is the rate as a float, then a
// double; each formula rounds to float where its comment says.
class AllPassCorner
{
public:
    // The first-order corner stays where its pole is inside the unit circle:
    // from the lowest "Frequency" a user can set to just below fs / 2.
    static constexpr float kLowestFirstOrderHz = 1.0f;
    static constexpr double kHighestFirstOrderShareOfRate = 0.49;

    AllPassCorner() { setSampleRate(44100); }

    void setSampleRate(int32_t sampleRate)
    {
        rate = sampleRate;
        fs = static_cast<float>(sampleRate);
        piOverFs = kPi / fs;
        twoPiOverFs = kTwoPi / fs;
        highestFirstOrderHz = static_cast<float>(kHighestFirstOrderShareOfRate * fs);
        bandwidthHz = std::numeric_limits<float>::quiet_NaN();
        firstOrderHz = std::numeric_limits<float>::quiet_NaN();
        secondOrderHz = std::numeric_limits<float>::quiet_NaN();
    }
    int32_t sampleRate() const { return rate; }

    // H(z) = (c + z^-1) / (1 + c z^-1), with K = tan(pi fc / fs) and
    // c = (float)(K - 1) / (float)(K + 1). False where the library served.
    bool firstOrder(CBiQuad& section, float fc)
    {
        fc = firstOrderCorner(fc);
        bool fast = true;
        // A corner that has not moved (the input held, or its corner held at
        // the lowest) keeps its c.
        if (fc != firstOrderHz) {
            float kMinusOne;
            float kPlusOne;
            // The product stays within 4u of the quotient the library is given.
            fast = FastTan::floatTerms(fc * piOverFs, kMinusOne, kPlusOne);
            firstOrderTerm = fast ? kMinusOne / kPlusOne : libraryC(fc);
            firstOrderHz = fc;
        }
        writeFirstOrder(section, firstOrderTerm);
        return fast;
    }

    // H(z) = (-c - (1 - c) d z^-1 + z^-2) / (1 - (1 - c) d z^-1 - c z^-2),
    // with c from K = tan(pi bandwidth / fs) as above and
    // d = (float)cos((float)(2 pi fc / fs)). False where the library served.
    bool secondOrder(CBiQuad& section, float fc, float bandwidth)
    {
        const float c = bandwidthC(bandwidth);
        bool fast = true;
        if (fc != secondOrderHz) {
            float w;
            const double angle = fc * twoPiOverFs;
            fast = roundsToOneFloat(angle, std::fabs(angle) * kAngleVouchedWithin, w) &&
                   FastCos::floatCos(w, secondOrderD);
            if (!fast) {
                secondOrderD = libraryD(fc);
            }
            secondOrderHz = fc;
        }
        writeSecondOrder(section, c, -(1.0f - c) * secondOrderD);
        return fast;
    }

    // The first-order section for c, and the second-order one for c and b;
    // a swept corner moves only ff0 and fb1 (first order) or ff1 and fb1.
    static void writeFirstOrder(CBiQuad& section, float c)
    {
        section.ff0 = c;
        section.ff1 = 1.0f;
        section.ff2 = 0.0f;
        section.fb1 = c;
        section.fb2 = 0.0f;
    }
    static void writeSecondOrder(CBiQuad& section, float c, float b)
    {
        section.ff0 = -c;
        section.ff1 = b;
        section.ff2 = 1.0f;
        section.fb1 = b;
        section.fb2 = -c;
    }

    // firstOrder's c for four corners at once. Returns how many lanes the
    // library served.
    int firstOrderFour(Floats4 fc, Floats4& c) const
    {
        // As firstOrderCorner: these pass a NaN in their second operand on.
        const Floats4 held =
            _mm_min_ps(Floats4{} + highestFirstOrderHz, _mm_max_ps(Floats4{} + kLowestFirstOrderHz, fc));
        Floats4 kMinusOne;
        Floats4 kPlusOne;
        const Mask4 fast = FastTan::floatTerms(widenLow(held) * both(piOverFs),
                                               widenHigh(held) * both(piOverFs), kMinusOne, kPlusOne);
        c = kMinusOne / kPlusOne;
        return allLanes(fast) ? 0 : firstOrderFromLibrary(fc, fast, c);
    }

    // secondOrder's b for four corners at one bandwidth; their c is
    // bandwidthC. Returns how many lanes the library served.
    int secondOrderFour(Floats4 fc, float bandwidth, Floats4& b)
    {
        const float scale = -(1.0f - bandwidthC(bandwidth));
        const Doubles2 low = widenLow(fc) * both(twoPiOverFs);
        const Doubles2 high = widenHigh(fc) * both(twoPiOverFs);
        Floats4 w;
        Floats4 d;
        const Mask4 fast = roundsToOneFloat(low, high, magnitude(low) * both(kAngleVouchedWithin),
                                            magnitude(high) * both(kAngleVouchedWithin), w) &
                           FastCos::floatCos(w, d);
        b = scale * d;
        return allLanes(fast) ? 0 : secondOrderFromLibrary(fc, fast, scale, b);
    }

    // firstOrderFour and secondOrderFour over `groups` fours; eight corners
    // at a time where the processor has AVX-512 (AllPassCornerWide.cpp).
    void firstOrderRun(const Floats4* fc, Floats4* c, int groups) const;
    void secondOrderRun(const Floats4* fc, float bandwidth, Floats4* b, int groups);

    // The second order's c, worked out again only when the bandwidth or the
    // rate has changed: far rarer than a corner move.
    float bandwidthC(float bandwidth)
    {
        if (bandwidth != bandwidthHz) {
            bandwidthTerm = libraryC(bandwidth);
            bandwidthHz = bandwidth;
        }
        return bandwidthTerm;
    }

private:
    // The angle's product stays within 4u of the quotient the library is
    // given; 8u, relative, vouches for its float.
    static constexpr double kAngleVouchedWithin = 0x1p-50;

    // Past fs / 2 or below 0 Hz tan changes sign and the section blows up; a
    // NaN corner passes, the section restarts from silence on it.
    float firstOrderCorner(float fc) const
    {
        if (fc < kLowestFirstOrderHz) {
            return kLowestFirstOrderHz;
        }
        return fc > highestFirstOrderHz ? highestFirstOrderHz : fc;
    }

    // firstOrderFour and secondOrderFour for `pairs` pairs of fours, eight
    // lanes at a time: AVX-512 only.
    void firstOrderEights(const Floats4* fc, Floats4* c, int pairs) const;
    void secondOrderEights(const Floats4* fc, float scale, Floats4* b, int pairs) const;

    // The lanes the fast paths left, as single corners take them.
    int firstOrderFromLibrary(Floats4 fc, Mask4 fast, Floats4& c) const;
    int secondOrderFromLibrary(Floats4 fc, Mask4 fast, float scale, Floats4& b) const;

    // d = (float)cos((float)(2 pi fc / fs)), all by the C library.
    float libraryD(float fc) const
    {
        const float w = static_cast<float>(kTwoPi * fc / fs);
        return static_cast<float>(std::cos(static_cast<double>(w)));
    }

    // c = (float)(K - 1) / (float)(K + 1), K = tan(pi f / fs), all by the C library.
    float libraryC(float f) const
    {
        const double k = std::tan(kPi * f / fs);
        return static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
    }

    int32_t rate = 0;
    double fs = 0.0;
    double piOverFs = 0.0;
    double twoPiOverFs = 0.0;
    float highestFirstOrderHz = 0.0f;
    float bandwidthHz = 0.0f;
    float bandwidthTerm = 0.0f;
    // The last corner of each order, and what it gave.
    float firstOrderHz = 0.0f;
    float firstOrderTerm = 0.0f;
    float secondOrderHz = 0.0f;
    float secondOrderD = 0.0f;
};
