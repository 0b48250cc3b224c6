// Creators of the text views: parameter display, label and text edit.
#include <limits>

#include "CTextEdit.h"
#include "CTextLabel.h"
#include "UIViewFactory.h"

namespace VSTGUI {

namespace {

// Ties a boolean attribute to the style bit it sets or clears.
struct StyleFlag
{
    const char* attribute;
    int32_t bit;
};

// applyStyle reads every entry in this order; each entry changes only its own bit.
constexpr StyleFlag kStyleFlags[] = {
    {"style-round-rect", kRoundRectStyle}, {"style-no-frame", kNoFrame},
    {"style-no-text", kNoTextStyle},       {"style-no-draw", kNoDrawStyle},
    {"style-shadow-text", kShadowText},
};

// Matching is exact; any other text returns false and leaves out untouched.
bool parseAlignment(const std::string& text, CHoriTxtAlign& out)
{
    if (text == "left") {
        out = kLeftText;
    } else if (text == "center") {
        out = kCenterText;
    } else if (text == "right") {
        out = kRightText;
    } else {
        return false;
    }
    return true;
}

// Each color is set only when its attribute is present and reads as a color.
void applyColors(CParamDisplay& display, const AttributeReader& attributes)
{
    CColor color;
    if (attributes.color("back-color", color)) {
        display.setBackColor(color);
    }
    if (attributes.color("frame-color", color)) {
        display.setFrameColor(color);
    }
    if (attributes.color("font-color", color)) {
        display.setFontColor(color);
    }
}

void applyStyle(CParamDisplay& display, const AttributeReader& attributes)
{
    // Starts from the current style, so bits not named in the table survive; "style-no-frame"
    // false clears kNoFrame, while an absent attribute leaves it as it was.
    int32_t style = display.getStyle();
    for (const StyleFlag& flag : kStyleFlags) {
        bool state = false;
        if (attributes.boolean(flag.attribute, state)) {
            style = state ? (style | flag.bit) : (style & ~flag.bit);
        }
    }
    // Called even when no flag attribute was present, with the unchanged style.
    display.setStyle(style);
}

void applyParamDisplay(CParamDisplay& display, const AttributeReader& attributes)
{
    applyColors(display, attributes);
    applyStyle(display, attributes);
    CFontDesc font;
    if (attributes.font("font", font)) {
        display.setFont(font);
    }
    double length = 0;
    // Negative widths and radii are ignored; the same variable serves both reads.
    if (attributes.number("frame-width", length) && length >= 0) {
        display.setFrameWidth(length);
    }
    if (attributes.number("round-rect-radius", length) && length >= 0) {
        display.setRoundRectRadius(length);
    }
    // This starting value never reaches the display: alignment is set only when the text parses.
    CHoriTxtAlign align = kCenterText;
    if (const std::string* text = attributes.text("text-alignment"); text && parseAlignment(*text, align)) {
        display.setHoriAlign(align);
    }
    int32_t precision = 0;
    // Checked before narrowing: 300 would wrap to 44 as a uint8_t, so it is rejected, as is any
    // negative value.
    if (attributes.integer("value-precision", precision) && precision >= 0 &&
        precision <= std::numeric_limits<uint8_t>::max()) {
        display.setPrecision(static_cast<uint8_t>(precision));
    }
    bool state = false;
    if (attributes.boolean("transparent", state)) {
        display.setTransparency(state);
    }
    if (attributes.boolean("antialias", state)) {
        display.setAntialias(state);
    }
}

void applyTextLabel(CTextLabel& label, const AttributeReader& attributes)
{
    // A present but empty title clears the label's text.
    if (const std::string* title = attributes.text("title")) {
        label.setText(*title);
    }
}

} // namespace

void registerTextCreators(UIViewFactory& factory)
{
    factory.add<CParamDisplay>(
        "CParamDisplay", "CControl", [](const AttributeReader&) { return new CParamDisplay(CRect()); },
        applyParamDisplay);
    factory.add<CTextLabel>(
        "CTextLabel", "CParamDisplay", [](const AttributeReader&) { return new CTextLabel(CRect()); },
        applyTextLabel);
    // The text edit has no attributes of its own and passes no apply function.
    factory.add<CTextEdit>(
        "CTextEdit", "CTextLabel", [](const AttributeReader&) { return new CTextEdit(CRect(), nullptr, -1); },
        nullptr);
}

} // namespace VSTGUI
