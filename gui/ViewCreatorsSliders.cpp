// Creators of the sliders: the general one and its two fixed orientations.
#include "CHorizontalSlider.h"
#include "CSlider.h"
#include "CVerticalSlider.h"
#include "UIViewFactory.h"

namespace VSTGUI {

namespace {

constexpr int32_t kOrientationBits = kHorizontal | kVertical;
constexpr int32_t kDirectionBits = kLeft | kRight | kTop | kBottom;

bool isReversedStyle(int32_t style)
{
    return (style & kVertical) ? (style & kBottom) != 0 : (style & kRight) != 0;
}

// Orientation and direction together: a new orientation keeps the slider
// reversed or not, and the direction bit is the one of the final orientation.
int32_t styleFrom(int32_t style, const AttributeReader& attributes)
{
    bool vertical = (style & kVertical) != 0;
    bool reversed = isReversedStyle(style);
    if (const std::string* orientation = attributes.text("orientation")) {
        if (*orientation == "vertical") {
            vertical = true;
        } else if (*orientation == "horizontal") {
            vertical = false;
        }
    }
    attributes.boolean("reverse-orientation", reversed);
    const int32_t orientationBit = vertical ? kVertical : kHorizontal;
    const int32_t directionBit = vertical ? (reversed ? kBottom : kTop) : (reversed ? kRight : kLeft);
    return (style & ~(kOrientationBits | kDirectionBits)) | orientationBit | directionBit;
}

void applySlider(CSlider& slider, const AttributeReader& attributes)
{
    if (CBitmap* handle = attributes.bitmap("handle-bitmap")) {
        slider.setHandle(handle);
    }
    CPoint point;
    if (attributes.point("handle-offset", point)) {
        slider.setOffsetHandle(point);
    }
    if (attributes.point("background-offset", point)) {
        slider.setOffset(point);
    }
    if (attributes.point("bitmap-offset", point)) {
        slider.setOffset(point);
    }
    if (attributes.has("orientation") || attributes.has("reverse-orientation")) {
        const int32_t style = styleFrom(slider.getStyle(), attributes);
        if (style != slider.getStyle()) {
            slider.setStyle(style);
        }
    }
    // The zoom divides each step: only a positive factor makes sense.
    float zoom = 0;
    if (attributes.number("zoom-factor", zoom) && zoom > 0) {
        slider.setZoomFactor(zoom);
    }
    // The handle's travel follows from all of the above and the size.
    slider.setViewSize(slider.getViewSize(), false);
}

} // namespace

void registerSliderCreators(UIViewFactory& factory)
{
    factory.add<CSlider>(
        "CSlider", "CControl",
        [](const AttributeReader&) { return new CSlider(CRect(), nullptr, -1, 0, 0, nullptr, nullptr); },
        applySlider);
    factory.add<CVerticalSlider>(
        "CVerticalSlider", "CSlider",
        [](const AttributeReader&) {
            return new CVerticalSlider(CRect(), nullptr, -1, 0, 0, nullptr, nullptr);
        },
        nullptr);
    factory.add<CHorizontalSlider>(
        "CHorizontalSlider", "CSlider",
        [](const AttributeReader&) {
            return new CHorizontalSlider(CRect(), nullptr, -1, 0, 0, nullptr, nullptr);
        },
        nullptr);
}

} // namespace VSTGUI
