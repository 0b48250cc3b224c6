#include "AllPassCorner.h"

#include <algorithm>

#include "Lanes.h"

namespace {

// Up to four corners from `fc`; a short last group is padded with 0 Hz,
// whose lanes are worked out and dropped.
Floats4 cornersFrom(const float* fc, int lanes)
{
    if (lanes == 4) {
        return loadLanes(fc);
    }
    Floats4 f{};
    for (int j = 0; j < lanes; ++j) {
        f[j] = fc[j];
    }
    return f;
}

} // namespace

// Four corners at a time. A lane the fast path cannot vouch for takes the
// library's way, as a single corner would; each returns how many did.

int AllPassCorner::firstOrderRun(const float* fc, float* c, int count) const
{
    int served = 0;
    const Floats4 lowest = Floats4{} + kLowestFirstOrderHz;
    const Floats4 highest = Floats4{} + highestFirstOrderHz;
    for (int i = 0; i < count; i += 4) {
        const int lanes = std::min(4, count - i);
        Floats4 f = cornersFrom(fc + i, lanes);
        f = f < lowest ? lowest : f > highest ? highest : f;
        Floats4 kMinusOne;
        Floats4 kPlusOne;
        const Mask4 fast =
            FastTan::floatTerms(widenLow(f) * piOverFs, widenHigh(f) * piOverFs, kMinusOne, kPlusOne);
        const Floats4 terms = kMinusOne / kPlusOne;
        if (lanes == 4 && allLanes(fast)) {
            storeLanes(c + i, terms);
            continue;
        }
        for (int j = 0; j < lanes; ++j) {
            served += fast[j] ? 0 : 1;
            c[i + j] = fast[j] ? terms[j] : libraryC(firstOrderCorner(fc[i + j]));
        }
    }
    return served;
}

int AllPassCorner::secondOrderRun(const float* fc, float bandwidth, float* b, int count)
{
    int served = 0;
    const float scale = -(1.0f - bandwidthC(bandwidth));
    for (int i = 0; i < count; i += 4) {
        const int lanes = std::min(4, count - i);
        const Floats4 f = cornersFrom(fc + i, lanes);
        const Doubles2 low = widenLow(f) * twoPiOverFs;
        const Doubles2 high = widenHigh(f) * twoPiOverFs;
        Floats4 w;
        Floats4 d;
        const Mask4 fast = roundsToOneFloat(low, high, magnitude(low) * 0x1p-50, magnitude(high) * 0x1p-50, w) &
                           FastCos::floatCos(w, d);
        const Floats4 terms = scale * d;
        if (lanes == 4 && allLanes(fast)) {
            storeLanes(b + i, terms);
            continue;
        }
        for (int j = 0; j < lanes; ++j) {
            served += fast[j] ? 0 : 1;
            b[i + j] = fast[j] ? terms[j] : scale * libraryD(fc[i + j]);
        }
    }
    return served;
}
