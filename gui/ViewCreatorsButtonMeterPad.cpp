// Creators of the buttons, the VU meter and the XY pad.
#include "CKickButton.h"
#include "COnOffButton.h"
#include "CVuMeter.h"
#include "CXYPad.h"
#include "UIViewFactory.h"

namespace VSTGUI {

namespace {

// Both orientation bits together, cleared from the meter's style before one is set, so the meter
// ends with exactly one of them.
constexpr int32_t kOrientationBits = kHorizontal | kVertical;

// Without an explicit height the two images share the view's height, as a
// button constructed at its size would have them.
void applyKickButton(CKickButton& button, const AttributeReader& attributes)
{
    double height = 0;
    // A missing, zero or negative height falls through to the else branch, so
    // "height-of-one-image" of -5 leaves a button that already has a positive image height
    // unchanged.
    if (attributes.number("height-of-one-image", height) && height > 0) {
        button.setHeightOfOneImage(height);
    } else if (button.getHeightOfOneImage() <= 0) {
        button.setHeightOfOneImage(button.getHeight());
    }
}

void applyVuMeter(CVuMeter& meter, const AttributeReader& attributes)
{
    // A missing or unloadable bitmap leaves the meter's current off image in place.
    if (CBitmap* off = attributes.bitmap("off-bitmap")) {
        meter.setOffBitmap(off);
    }
    int32_t count = 0;
    // Negative LED counts are ignored; zero is accepted.
    if (attributes.integer("num-led", count) && count >= 0) {
        meter.setNbLed(count);
    }
    if (const std::string* orientation = attributes.text("orientation")) {
        // Keeps every style bit except the orientation ones; text other than "vertical" or
        // "horizontal" leaves the style as it was.
        const int32_t others = meter.getStyle() & ~kOrientationBits;
        if (*orientation == "vertical") {
            meter.setStyle(others | kVertical);
        } else if (*orientation == "horizontal") {
            meter.setStyle(others | kHorizontal);
        }
    }
    float step = 0;
    // Negative steps are ignored; zero is accepted.
    if (attributes.number("decrease-step-value", step) && step >= 0) {
        meter.setDecreaseStepValue(step);
    }
}

void applyXYPad(CXYPad& pad, const AttributeReader& attributes)
{
    bool state = false;
    if (attributes.boolean("stop-tracking-on-mouse-exit", state)) {
        pad.setStopTrackingOnMouseExit(state);
    }
}

} // namespace

void registerButtonMeterPadCreators(UIViewFactory& factory)
{
    factory.add<CKickButton>(
        "CKickButton", "CControl",
        [](const AttributeReader& attributes) {
            // The background offset goes in at construction because the constructor takes it;
            // without the attribute the point is default-constructed.
            return new CKickButton(CRect(), nullptr, -1, nullptr,
                                   attributes.pointOr("background-offset", {}));
        },
        applyKickButton);
    // The on/off button reads no attributes of its own, so its apply function does nothing.
    factory.add<COnOffButton>(
        "COnOffButton", "CControl", [](const AttributeReader&) { return new COnOffButton(CRect()); },
        [](COnOffButton&, const AttributeReader&) {});
    // Starts with no bitmaps and no LEDs; applyVuMeter fills in whatever the description gives.
    factory.add<CVuMeter>(
        "CVuMeter", "CControl",
        [](const AttributeReader&) { return new CVuMeter(CRect(), nullptr, nullptr, 0); }, applyVuMeter);
    factory.add<CXYPad>(
        "CXYPad", "CParamDisplay", [](const AttributeReader&) { return new CXYPad(CRect()); }, applyXYPad);
}

} // namespace VSTGUI
