#pragma once

#include <cstdint>
#include <emmintrin.h>

// Values side by side in the compiler's vector arithmetic: lane by lane the
// very IEEE operations of the scalar code (the build never fuses or reorders
// them), with fewer instructions. Four floats fill a baseline x86-64
// register, doubles go by pairs.
using Floats4 = float __attribute__((vector_size(16)));
using Doubles2 = double __attribute__((vector_size(16)));
// A comparison gives all ones in each lane where it holds.
using Mask4 = int32_t __attribute__((vector_size(16)));
using Mask2 = int64_t __attribute__((vector_size(16)));

// Lanes 0 and 1, and lanes 2 and 3, as doubles.
inline Doubles2 widenLow(Floats4 v) { return _mm_cvtps_pd(v); }
inline Doubles2 widenHigh(Floats4 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); }

// Each lane rounded to float once, as a static_cast rounds it.
inline Floats4 narrow(Doubles2 low, Doubles2 high)
{
    return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}

// Two pairs' comparisons as one four-lane mask.
inline Mask4 join(Mask2 low, Mask2 high)
{
    return reinterpret_cast<Mask4>(_mm_shuffle_ps(reinterpret_cast<__m128>(low),
                                                  reinterpret_cast<__m128>(high), _MM_SHUFFLE(2, 0, 2, 0)));
}

inline bool allLanes(Mask4 m) { return _mm_movemask_ps(reinterpret_cast<__m128>(m)) == 0xF; }

// The same double in both lanes, as a constant where it can be one.
constexpr Doubles2 both(double v) { return Doubles2{v, v}; }

// v held within [lowest, highest], and a NaN taken to `lowest`: a lane a
// mask sets aside still indexes a table safely.
inline Doubles2 within(Doubles2 v, double lowest, double highest)
{
    return _mm_min_pd(_mm_max_pd(v, both(lowest)), both(highest));
}

// fabs, lane by lane.
inline Doubles2 magnitude(Doubles2 v)
{
    return reinterpret_cast<Doubles2>(reinterpret_cast<Mask2>(v) & Mask2{INT64_MAX, INT64_MAX});
}
