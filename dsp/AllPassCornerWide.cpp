// AllPassCorner's four-lane coefficients, eight lanes at a time on a
// processor with AVX-512: a copy on purpose of firstOrderFour and
// secondOrderFour (with FastTan's, FastCos' and roundsToOneFloat's lane code),
// the same IEEE operations in the same order lane by lane, so the same bits;
// each double step then covers eight corners rather than two, and the lanes'
// checks go to mask registers rather than through vectors and back. Chosen at
// load, run on the audio thread; nothing here allocates or waits.
#include <immintrin.h>

#include "AllPassCorner.h"

namespace {

using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = int32_t __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));
using Mask8 = int64_t __attribute__((vector_size(64)));

// Mask registers for 256-bit comparisons too (VL): every AVX-512 processor
// but the first few has them.
bool hasEightLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

#define LUMENFOLD_EIGHT_LANES __attribute__((target("avx512f,avx512vl"), always_inline)) inline

// GCC 12's plain forms of these start from an undefined register, which
// trips its uninitialised-use warning; all lanes kept, the masked forms are
// the same instructions.
constexpr __mmask8 kAll = 0xFF;

// _mm_max_pd(v, lowest) then _mm_min_pd(.., highest): a NaN lane becomes `lowest`.
LUMENFOLD_EIGHT_LANES Doubles8 within(Doubles8 v, double lowest, double highest)
{
    return _mm512_maskz_min_pd(kAll, _mm512_maskz_max_pd(kAll, v, _mm512_set1_pd(lowest)),
                               _mm512_set1_pd(highest));
}

LUMENFOLD_EIGHT_LANES Doubles8 magnitude(Doubles8 v) { return _mm512_abs_pd(v); }

// One conversion each way for all eight lanes.
LUMENFOLD_EIGHT_LANES Doubles8 widen(Floats8 v) { return _mm512_maskz_cvtps_pd(kAll, v); }
LUMENFOLD_EIGHT_LANES Floats8 narrow(Doubles8 v) { return _mm512_maskz_cvtpd_ps(kAll, v); }

LUMENFOLD_EIGHT_LANES Floats8 load(const Floats4* at)
{
    return _mm256_loadu_ps(reinterpret_cast<const float*>(at));
}
LUMENFOLD_EIGHT_LANES void store(Floats4* at, Floats8 v)
{
    _mm256_storeu_ps(reinterpret_cast<float*>(at), v);
}

// roundsToOneFloat's lanes: the lower end's float, and where both ends agree.
LUMENFOLD_EIGHT_LANES __mmask8 roundsToOneFloat(Doubles8 value, Doubles8 bound, Floats8& rounded)
{
    const Floats8 below = narrow(value - bound);
    const Floats8 above = narrow(value + bound);
    rounded = below;
    return _mm256_cmp_ps_mask(below, above, _CMP_EQ_OQ);
}

// Eight doubles from `base` at whole-number steps `k` of `kStride` doubles:
// one gather rather than eight extractions and loads, the same values.
template <int kStride> LUMENFOLD_EIGHT_LANES Doubles8 gather(const double* base, Ints8 k)
{
    const Ints8 index = k * kStride;
    return reinterpret_cast<Doubles8>(_mm512_mask_i32gather_pd(
        _mm512_setzero_pd(), kAll, reinterpret_cast<__m256i>(index), base, sizeof(double)));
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
    const __m256i apart = reinterpret_cast<__m256i>(k - lowest);
    distance = reinterpret_cast<Mask8>(_mm512_maskz_cvtepu32_epi64(kAll, apart));
    return static_cast<uint32_t>(lowest) <= static_cast<uint32_t>(points - 8) &&
           _mm256_cmpgt_epu32_mask(apart, _mm256_set1_epi32(7)) == 0;
}

template <typename Value> LUMENFOLD_EIGHT_LANES Value nearestWholeEight(Value v)
{
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

} // namespace

extern const bool kEightLaneCorners;
const bool kEightLaneCorners = hasEightLanes();

__attribute__((target("avx512f,avx512vl"))) void AllPassCorner::firstOrderEights(const Floats4* fc,
                                                                                 Floats4* c, int pairs) const
{
    for (int i = 0; i < pairs; ++i, fc += 2, c += 2) {
        const Floats8 f = load(fc);
        // firstOrderFour: _mm_min_ps(highest, _mm_max_ps(lowest, fc)).
        const Floats8 lowest = Floats8{} + kLowestFirstOrderHz;
        const Floats8 highest = Floats8{} + highestFirstOrderHz;
        const Floats8 raised = lowest > f ? lowest : f;
        const Floats8 held = highest < raised ? highest : raised;
        const Doubles8 x = widen(held) * piOverFs;

        // FastTan::floatTerms and its two-lane evaluate.
        const __mmask8 inside = _mm512_cmp_pd_mask(x, _mm512_setzero_pd(), _CMP_GE_OQ) &
                                _mm512_cmp_pd_mask(x, _mm512_set1_pd(FastTan::kDomainEnd), _CMP_LT_OQ);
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
        const __mmask8 minusAgrees = roundsToOneFloat(tangent - 1.0, bound, kMinusOne);
        const __mmask8 plusAgrees = roundsToOneFloat(tangent + 1.0, bound, kPlusOne);
        const unsigned fast = inside & minusAgrees & plusAgrees;
        Floats8 terms = kMinusOne / kPlusOne;
        if (fast != 0xFF) {
            for (int j = 0; j < 8; ++j) {
                if (!(fast >> j & 1)) {
                    terms[j] = libraryC(firstOrderCorner(f[j]));
                }
            }
        }
        store(c, terms);
    }
}

__attribute__((target("avx512f,avx512vl"))) void
AllPassCorner::secondOrderEights(const Floats4* fc, float scale, Floats4* b, int pairs) const
{
    for (int i = 0; i < pairs; ++i, fc += 2, b += 2) {
        const Floats8 f = load(fc);
        const Doubles8 angle = widen(f) * twoPiOverFs;
        Floats8 w;
        const __mmask8 angleAgrees = roundsToOneFloat(angle, magnitude(angle) * kAngleVouchedWithin, w);

        // FastCos::floatCos and its two-lane evaluate.
        const Doubles8 a = magnitude(widen(w));
        const __mmask8 inside = _mm512_cmp_pd_mask(a, _mm512_set1_pd(FastCos::kDomainEnd), _CMP_LT_OQ);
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
            const __m512d front = _mm512_loadu_pd(&FastCos::points()[firstPoint].cos);
            const __m512d back = _mm512_loadu_pd(&FastCos::points()[firstPoint + 4].cos);
            const __m512i cosAt = reinterpret_cast<__m512i>(distance + distance);
            pc = _mm512_permutex2var_pd(front, cosAt, back);
            ps = _mm512_permutex2var_pd(front, _mm512_add_epi64(cosAt, _mm512_set1_epi64(1)), back);
        } else {
            constexpr int kStride = sizeof(FastCos::Point) / sizeof(double);
            pc = gather<kStride>(&FastCos::points()->cos, index);
            ps = gather<kStride>(&FastCos::points()->sin, index);
        }
        Floats8 d;
        const __mmask8 cosAgrees =
            roundsToOneFloat(pc * cosR - ps * sinR, Doubles8{} + FastCos::kVouchedWithin, d);
        const unsigned fast = angleAgrees & inside & cosAgrees;
        Floats8 terms = scale * d;
        if (fast != 0xFF) {
            for (int j = 0; j < 8; ++j) {
                if (!(fast >> j & 1)) {
                    terms[j] = scale * libraryD(f[j]);
                }
            }
        }
        store(b, terms);
    }
}
