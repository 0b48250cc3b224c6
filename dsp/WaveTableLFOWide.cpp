// CWaveTableLFO's unipolar reads, eight at a time on a processor with AVX2:
// a copy on purpose of the four-lane readInterpolated and its scale, the
// same IEEE operations in the same order lane by lane, so the same bits; the
// table's values come in by gathers rather than one index at a time. Chosen
// at load, run on the audio thread; nothing here allocates or waits.
#include <cstring>
#include <immintrin.h>

#include "WaveTableLFO.h"

namespace {

using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = int32_t __attribute__((vector_size(32)));
using Unsigned8 = uint32_t __attribute__((vector_size(32)));

bool hasGathers()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// The masked form: the plain one's undefined start trips GCC 12's
// uninitialised-use warning.
__attribute__((target("avx2"), always_inline)) inline Floats8 gather(const float* table, Ints8 index)
{
    return reinterpret_cast<Floats8>(_mm256_mask_i32gather_ps(_mm256_setzero_ps(), table,
                                                              reinterpret_cast<__m256i>(index),
                                                              _mm256_castsi256_ps(_mm256_set1_epi32(-1)), 4));
}

} // namespace

extern const bool kEightLaneTables;
const bool kEightLaneTables = hasGathers();

namespace {

// readInterpolated and the unipolar scale for eight positions in [0, 1024).
__attribute__((target("avx2"), always_inline)) inline Floats8 unipolarAt(const float* table, Floats8 position,
                                                                         float scale)
{
    const Ints8 i0 = __builtin_convertvector(position, Ints8);
    const Ints8 i1 = (i0 + 1) & (CWaveTableLFO::kTableSize - 1);
    const Floats8 f = position - __builtin_convertvector(i0, Floats8);
    Floats8 a;
    Floats8 b;
    // A sweep moves a few entries in eight frames: then both reads come
    // from the nine entries from the first lane's, a pair of loads and
    // shuffles in place of two gathers. The last lane's i1 stays below
    // the table's end, so none wraps to 0.
    const int32_t start = i0[0];
    const Unsigned8 offset = reinterpret_cast<Unsigned8>(i0 - start);
    const __m256i outside = reinterpret_cast<__m256i>(offset > 7u);
    if (static_cast<uint32_t>(start) <= CWaveTableLFO::kTableSize - 9 &&
        _mm256_testz_si256(outside, outside)) {
        const __m256i lanes = reinterpret_cast<__m256i>(offset);
        a = reinterpret_cast<Floats8>(_mm256_permutevar8x32_ps(_mm256_loadu_ps(table + start), lanes));
        b = reinterpret_cast<Floats8>(_mm256_permutevar8x32_ps(_mm256_loadu_ps(table + start + 1), lanes));
    } else {
        a = gather(table, i0);
        b = gather(table, i1);
    }
    const Floats8 v = (1.0f - f) * a + f * b;
    return v * scale + 0.5f;
}

} // namespace

__attribute__((target("avx2"))) void CWaveTableLFO::unipolarEights(const float* table, const Phase* before,
                                                                   Floats4* out, int pairs, float scale)
{
    for (int i = 0; i < pairs; ++i, before += 8, out += 2) {
        Floats8 lower;
        Floats8 upper;
        std::memcpy(&lower, before, sizeof lower);
        std::memcpy(&upper, before + 4, sizeof upper);
        const Floats8 shaped =
            unipolarAt(table, __builtin_shufflevector(lower, upper, 0, 2, 4, 6, 8, 10, 12, 14), scale);
        std::memcpy(out, &shaped, sizeof shaped);
    }
}

__attribute__((target("avx2"))) void CWaveTableLFO::unipolarEvenEights(const float* table, float start,
                                                                       float delta, Floats4* out, int pairs,
                                                                       float scale)
{
    for (int i = 0; i < pairs; ++i, out += 2) {
        const Floats8 taken =
            Floats8{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f} + static_cast<float>(8 * i);
        const Floats8 shaped = unipolarAt(table, start + taken * delta, scale);
        std::memcpy(out, &shaped, sizeof shaped);
    }
}
