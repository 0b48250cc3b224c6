// The value display: its back, its frame and the value as text.
#include "CParamDisplay.h"

#include <cstdio>

#include "CDrawContext.h"

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, -1, background), style(style)
{
}

CMouseEventResult CParamDisplay::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    (void)where;
    (void)buttons;
    // Always reports the press as not handled, since the display takes no mouse input.
    return kMouseEventNotHandled;
}

std::string CParamDisplay::valueText(float v)
{
    std::string text;
    // A text function that returns true supplies the text. If it returns false, or there is none,
    // the value is printed with valuePrecision decimals, so 0.5 at precision 4 prints 0.5000.
    if (valueToStringFunction && valueToStringFunction(v, text, this)) {
        return text;
    }
    char printed[64];
    // The buffer holds at most 63 characters; snprintf cuts longer output there and still
    // terminates it.
    std::snprintf(printed, sizeof(printed), "%.*f", static_cast<int>(valuePrecision), static_cast<double>(v));
    return printed;
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack)
{
    // A bitmap, when there is one, replaces both the fill and the frame, and nothing else is
    // drawn.
    CBitmap* bitmap = newBack ? newBack : getDrawBackground();
    if (bitmap) {
        context->drawBitmap(bitmap, size);
        return;
    }
    const bool round = (style & kRoundRectStyle) != 0;
    context->setDrawMode(bAntialias ? kAntiAliasing : kAliasing);
    // Transparency skips only the fill; the frame step below still runs.
    if (!bTransparencyEnabled) {
        context->setFillColor(backColor);
        if (round) {
            context->drawRoundRect(size, roundRectRadius, kDrawFilled);
        } else {
            context->drawRect(size, kDrawFilled);
        }
    }
    // A frame width of zero or less draws no frame, even without kNoFrame.
    if (!(style & kNoFrame) && frameWidth > 0) {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        if (round) {
            context->drawRoundRect(size, roundRectRadius, kDrawStroked);
        } else {
            context->drawRect(size, kDrawStroked);
        }
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, const std::string& text)
{
    context->setDrawMode(bAntialias ? kAntiAliasing : kAliasing);
    context->setFont(fontID);
    context->setFontColor(fontColor);
    context->drawString(text, size, horiTxtAlign);
}

void CParamDisplay::draw(CDrawContext* context)
{
    // kNoDrawStyle skips the back and the text alike, but the dirty flag is still cleared below.
    if (!(style & kNoDrawStyle)) {
        drawBack(context);
        if (!(style & kNoTextStyle)) {
            drawPlatformText(context, valueText(value));
        }
    }
    setDirty(false);
}

} // namespace VSTGUI
