#pragma once

// A frame holding one control under test, for the control tests.

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "GuiTestSupport.h"

namespace GuiTest {

// The frame owns the view from here on.
inline Owned<CFrame> frameWith(CView* view, CCoord width, CCoord height)
{
    Owned<CFrame> frame(new CFrame(CRect(0, 0, width, height)));
    frame->addView(view);
    return frame;
}

// A pixel of a rendering, compared with a tolerance for antialiasing.
inline ::testing::AssertionResult pixelIs(cairo_surface_t* surface, int x, int y, const CColor& expected)
{
    const CColor actual = pixelAt(surface, x, y);
    if (closeTo(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(actual)
                                         << ", expected " << describe(expected);
}

inline VstKeyCode namedKey(uint8_t virt, uint8_t modifier = 0)
{
    VstKeyCode key;
    key.virt = virt;
    key.modifier = modifier;
    return key;
}

inline VstKeyCode characterKey(int32_t character, uint8_t modifier = 0)
{
    VstKeyCode key;
    key.character = character;
    key.modifier = modifier;
    return key;
}

namespace {

// Table cases print as their names in failure messages, not as bytes.
template <class Case, class = decltype(std::declval<Case>().name)>
std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

} // namespace

} // namespace GuiTest
