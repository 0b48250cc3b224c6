#pragma once

#include <cstdint>

namespace VSTGUI {

// Orientation and direction bits of sliders, shared with the VU meter. At
// namespace level so that descriptions and derived controls name them bare.
enum CSliderStyle : int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    // The minimum's end: left or top are the defaults, right or bottom reverse.
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
};

} // namespace VSTGUI
