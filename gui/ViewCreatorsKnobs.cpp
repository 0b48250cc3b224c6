// Creators of the knobs: the rotary knob and the film-strip knob.
#include <cmath>

#include "CAnimKnob.h"
#include "CKnob.h"
#include "UIViewFactory.h"

namespace VSTGUI {

namespace {

// Descriptions give angles in degrees, as people write them; knobs keep radians.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

void applyKnob(CKnob& knob, const AttributeReader& attributes)
{
    if (CBitmap* handle = attributes.bitmap("handle-bitmap")) {
        knob.setHandleBitmap(handle);
    }
    CColor color;
    if (attributes.color("handle-color", color)) {
        knob.setColorHandle(color);
    }
    double degrees = 0;
    if (attributes.number("angle-start", degrees)) {
        knob.setStartAngle(static_cast<float>(degrees * kRadiansPerDegree));
    }
    if (attributes.number("angle-range", degrees)) {
        knob.setRangeAngle(static_cast<float>(degrees * kRadiansPerDegree));
    }
    double inset = 0;
    if (attributes.number("value-inset", inset)) {
        knob.setInsetValue(inset);
    }
    // The zoom divides each step: only a positive factor makes sense.
    float zoom = 0;
    if (attributes.number("zoom-factor", zoom) && zoom > 0) {
        knob.setZoomFactor(zoom);
    }
}

// The count first, so that a strip without an explicit image height has its
// height shared out by the count.
void applyAnimKnob(CAnimKnob& knob, const AttributeReader& attributes)
{
    int32_t count = 0;
    if (attributes.integer("sub-pixmaps", count) && count >= 0) {
        knob.setNumSubPixmaps(count);
    }
    double height = 0;
    if (attributes.number("height-of-one-image", height) && height > 0) {
        knob.setHeightOfOneImage(height);
    } else if (knob.getHeightOfOneImage() <= 0) {
        knob.autoComputeHeightOfOneImage();
    }
    bool inverse = false;
    if (attributes.boolean("inverse-bitmap", inverse)) {
        knob.setInverseBitmap(inverse);
    }
}

} // namespace

void registerKnobCreators(UIViewFactory& factory)
{
    factory.add<CKnob>(
        "CKnob", "CControl",
        [](const AttributeReader& attributes) {
            return new CKnob(CRect(), nullptr, -1, nullptr, nullptr,
                             attributes.pointOr("background-offset", {}));
        },
        applyKnob);
    factory.add<CAnimKnob>(
        "CAnimKnob", "CKnob",
        [](const AttributeReader& attributes) {
            return new CAnimKnob(CRect(), nullptr, -1, 0, 0, nullptr,
                                 attributes.pointOr("background-offset", {}));
        },
        applyAnimKnob);
}

} // namespace VSTGUI
