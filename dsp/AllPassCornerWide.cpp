// AllPassCorner's four-lane coefficients, eight lanes at a time on a
// processor with AVX-512: a copy on purpose of firstOrderFour and
// secondOrderFour (with FastTan's, FastCos' and roundsToOneFloat's lane code),
// the same IEEE operations in the same order lane by lane, so the same bits;
// each double step then covers eight corners rather than two. Chosen at load,
// run on the audio thread; nothing here allocates or waits.
#include <cstring>
#include <immintrin.h>

#include "AllPassCorner.h"

namespace {

using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = int32_t __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));
using Mask8 = int64_t __attribute__((vector_size(64)));

bool hasEightLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

#define LUMENFOLD_EIGHT_LANES __attribute__((target("avx512f"), always_inline)) inline

// _mm_max_pd(v, lowest) then _mm_min_pd(.., highest): a NaN lane becomes `lowest`.
LUMENFOLD_EIGHT_LANES Doubles8 within(Doubles8 v, double lowest, double highest)
{
    const Doubles8 lo = Doubles8{} + lowest;
    const Doubles8 hi = Doubles8{} + highest;
    const Doubles8 m = v > lo ? v : lo;
    return m < hi ? m : hi;
}

LUMENFOLD_EIGHT_LANES Doubles8 magnitude(Doubles8 v)
{
    return reinterpret_cast<Doubles8>(reinterpret_cast<Mask8>(v) & INT64_MAX);
}

LUMENFOLD_EIGHT_LANES Ints8 lanes(Mask8 m) { return __builtin_convertvector(m, Ints8); }

LUMENFOLD_EIGHT_LANES Floats8 narrow(Doubles8 v) { return __builtin_convertvector(v, Floats8); }

// roundsToOneFloat's lanes: the lower end's float, and where both ends agree.
LUMENFOLD_EIGHT_LANES Ints8 roundsToOneFloat(Doubles8 value, Doubles8 bound, Floats8& rounded)
{
    const Floats8 below = narrow(value - bound);
    const Floats8 above = narrow(value + bound);
    rounded = below;
    return below == above;
}

LUMENFOLD_EIGHT_LANES bool allLanes(Ints8 m)
{
    const Ints8 none = m == 0;
    uint64_t halves[4];
    std::memcpy(halves, &none, sizeof halves);
    return (halves[0] | halves[1] | halves[2] | halves[3]) == 0;
}

// Eight doubles from `base` at whole-number steps `k` of `kStride` doubles:
// one gather rather than eight extractions and loads, the same values.
template <int kStride> LUMENFOLD_EIGHT_LANES Doubles8 gather(const double* base, Ints8 k)
{
    // The masked form: the plain one's undefined start trips GCC 12's
    // uninitialised-use warning.
    const Ints8 index = k * kStride;
    return reinterpret_cast<Doubles8>(_mm512_mask_i32gather_pd(
        _mm512_setzero_pd(), 0xFF, reinterpret_cast<__m256i>(index), base, sizeof(double)));
}

// Neighbouring corners share a few table points: where all eight lanes' `k`
// lie within the eight points from their lowest, `lowest` and each lane's
// distance from it, so that the points come in by a load or two and a
// shuffle, cheaper than a gather and the same values. False where they are
// further apart, or too near the end of a table of `points` points.
LUMENFOLD_EIGHT_LANES bool withinEight(Ints8 k, int points, int& lowest, Mask8& distance)
{
    Ints8 m = k;
    Ints8 turned = __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3);
    m = m < turned ? m : turned;
    turned = __builtin_shufflevector(m, m, 2, 3, 0, 1, 6, 7, 4, 5);
    m = m < turned ? m : turned;
    turned = __builtin_shufflevector(m, m, 1, 0, 3, 2, 5, 4, 7, 6);
    m = m < turned ? m : turned;
    lowest = m[0];
    using Unsigned8 = uint32_t __attribute__((vector_size(32)));
    const Unsigned8 apart = reinterpret_cast<Unsigned8>(k - lowest);
    const __m256i far = reinterpret_cast<__m256i>(apart > 7u);
    distance = __builtin_convertvector(apart, Mask8);
    return static_cast<uint32_t>(lowest) <= static_cast<uint32_t>(points - 8) && _mm256_testz_si256(far, far);
}

template <typename Value> LUMENFOLD_EIGHT_LANES Value nearestWholeEight(Value v)
{
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

} // namespace

extern const bool kEightLaneCorners;
const bool kEightLaneCorners = hasEightLanes();

__attribute__((target("avx512f"))) void AllPassCorner::firstOrderEights(const Floats4* fc, Floats4* c,
                                                                        int pairs) const
{
    for (int i = 0; i < pairs; ++i, fc += 2, c += 2) {
        Floats8 f;
        std::memcpy(&f, fc, sizeof f);
        // firstOrderFour: _mm_min_ps(highest, _mm_max_ps(lowest, fc)).
        const Floats8 lowest = Floats8{} + kLowestFirstOrderHz;
        const Floats8 highest = Floats8{} + highestFirstOrderHz;
        const Floats8 raised = lowest > f ? lowest : f;
        const Floats8 held = highest < raised ? highest : raised;
        const Doubles8 x = __builtin_convertvector(held, Doubles8) * piOverFs;

        // FastTan::floatTerms and its two-lane evaluate.
        const Mask8 inside = (x >= 0.0) & (x < FastTan::kDomainEnd);
        const Doubles8 in = within(x, 0.0, FastTan::kDomainEnd - 0x1p-40);
        const Doubles8 k = nearestWholeEight(in * static_cast<double>(FastTan::kStepsPerRadian));
        const Doubles8 r = in - k * (1.0 / FastTan::kStepsPerRadian);
        const Doubles8 z = r * r;
        const Doubles8 s = r + r * z * ((1.0 / 3.0 + z * (2.0 / 15.0)) + z * z * (17.0 / 315.0));
        const Doubles8 t = gather<1>(FastTan::table(), __builtin_convertvector(k, Ints8));
        const Doubles8 tangent = (t + s) / (1.0 - t * s);
        const Doubles8 bound = (tangent + 1.0) * (tangent + 2.0) * 0x1p-48;
        Floats8 kMinusOne;
        Floats8 kPlusOne;
        const Ints8 minusAgrees = roundsToOneFloat(tangent - 1.0, bound, kMinusOne);
        const Ints8 plusAgrees = roundsToOneFloat(tangent + 1.0, bound, kPlusOne);
        const Ints8 fast = lanes(inside) & minusAgrees & plusAgrees;
        Floats8 terms = kMinusOne / kPlusOne;
        if (!allLanes(fast)) {
            for (int j = 0; j < 8; ++j) {
                if (!fast[j]) {
                    terms[j] = libraryC(firstOrderCorner(f[j]));
                }
            }
        }
        std::memcpy(c, &terms, sizeof terms);
    }
}

__attribute__((target("avx512f"))) void AllPassCorner::secondOrderEights(const Floats4* fc, float scale,
                                                                         Floats4* b, int pairs) const
{
    for (int i = 0; i < pairs; ++i, fc += 2, b += 2) {
        Floats8 f;
        std::memcpy(&f, fc, sizeof f);
        const Doubles8 angle = __builtin_convertvector(f, Doubles8) * twoPiOverFs;
        Floats8 w;
        const Ints8 angleAgrees = roundsToOneFloat(angle, magnitude(angle) * kAngleVouchedWithin, w);

        // FastCos::floatCos and its two-lane evaluate.
        const Doubles8 a = magnitude(__builtin_convertvector(w, Doubles8));
        const Mask8 inside = a < FastCos::kDomainEnd;
        const Doubles8 in = within(a, 0.0, FastCos::kDomainEnd - 0x1p-40);
        const Doubles8 k = nearestWholeEight(in * static_cast<double>(FastCos::kStepsPerRadian));
        const Doubles8 r = in - k * (1.0 / FastCos::kStepsPerRadian);
        const Doubles8 z = r * r;
        const Doubles8 cosR = 1.0 + (z * -0.5 + z * z * (1.0 / 24.0 - z * (1.0 / 720.0)));
        const Doubles8 sinR = r + r * z * (-1.0 / 6.0 + z * (1.0 / 120.0));
        const Ints8 index = __builtin_convertvector(k, Ints8);
        int firstPoint;
        Mask8 distance;
        Doubles8 pc;
        Doubles8 ps;
        if (withinEight(index, FastCos::kPoints, firstPoint, distance)) {
            // Points firstPoint to firstPoint + 7: cos and sin side by side.
            Doubles8 front;
            Doubles8 back;
            std::memcpy(&front, &FastCos::points()[firstPoint], sizeof front);
            std::memcpy(&back, &FastCos::points()[firstPoint + 4], sizeof back);
            const Mask8 cosAt = distance + distance;
            pc = reinterpret_cast<Doubles8>(_mm512_permutex2var_pd(reinterpret_cast<__m512d>(front),
                                                                   reinterpret_cast<__m512i>(cosAt),
                                                                   reinterpret_cast<__m512d>(back)));
            ps = reinterpret_cast<Doubles8>(_mm512_permutex2var_pd(reinterpret_cast<__m512d>(front),
                                                                   reinterpret_cast<__m512i>(cosAt + 1),
                                                                   reinterpret_cast<__m512d>(back)));
        } else {
            constexpr int kStride = sizeof(FastCos::Point) / sizeof(double);
            pc = gather<kStride>(&FastCos::points()->cos, index);
            ps = gather<kStride>(&FastCos::points()->sin, index);
        }
        Floats8 d;
        const Ints8 cosAgrees =
            roundsToOneFloat(pc * cosR - ps * sinR, Doubles8{} + FastCos::kVouchedWithin, d);
        const Ints8 fast = angleAgrees & lanes(inside) & cosAgrees;
        Floats8 terms = scale * d;
        if (!allLanes(fast)) {
            for (int j = 0; j < 8; ++j) {
                if (!fast[j]) {
                    terms[j] = scale * libraryD(f[j]);
                }
            }
        }
        std::memcpy(b, &terms, sizeof terms);
    }
}
