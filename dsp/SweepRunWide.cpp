// SweepRun's four-lane corners eight at a time on a processor with AVX-512:
// a copy on purpose of four, the same IEEE operations in the same order lane
// by lane, so the same bits, each double step covering eight corners rather
// than two. Chosen at load; nothing here allocates or waits.
#include <immintrin.h>

#include "SweepRun.h"

namespace {

using Floats8 = float __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));

bool hasEightLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

// GCC 12's plain conversions start from an undefined register, which trips
// its uninitialised-use warning; with every lane kept the masked forms are the
// same instructions.
constexpr __mmask8 kAll = 0xFF;

} // namespace

extern const bool kEightLaneSweeps;
const bool kEightLaneSweeps = hasEightLanes();

__attribute__((target("avx512f"))) void SweepRun::eights(Floats4* values, int pairs) const
{
    float* at = reinterpret_cast<float*>(values);
    for (int i = 0; i < pairs; ++i, at += 8) {
        const Floats8 spanned = span * Floats8(_mm256_loadu_ps(at));
        const Doubles8 corner = Doubles8(_mm512_maskz_cvtps_pd(kAll, spanned)) * share + lowest;
        _mm256_storeu_ps(at, _mm512_maskz_cvtpd_ps(kAll, corner));
    }
}
