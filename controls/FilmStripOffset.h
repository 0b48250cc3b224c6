#pragma once

// Where a film-strip control's frame starts, shared by the knob and the
// analog meter.

#include <cmath>
#include <cstdint>

namespace VSTGUI {

// A position p in a strip of frames each frameHeight tall, snapped down to
// the top of its frame: p - (trunc(p) mod trunc(frameHeight)), on 32-bit
// integers. Where that has no value (a frame under one pixel would divide by
// zero; p not finite or beyond 32 bits) the first frame, offset 0, is meant.
inline double filmStripFrameTop(double position, double frameHeight)
{
    constexpr double kInt32Limit = 2147483648.0;
    if (!(frameHeight >= 1.0) || frameHeight >= kInt32Limit || !(std::fabs(position) < kInt32Limit)) {
        return 0.0;
    }
    const int32_t whole = static_cast<int32_t>(position);
    return position - static_cast<double>(whole % static_cast<int32_t>(frameHeight));
}

} // namespace VSTGUI
