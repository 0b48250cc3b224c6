#pragma once

#include <functional>
#include <string>

#include "CColor.h"
#include "CControl.h"
#include "CFontDesc.h"

namespace VSTGUI {

// Style bits of displays and the controls built on them. At namespace level
// so that descriptions and derived controls name them bare.
enum CParamDisplayStyle : int32_t {
    kNoTextStyle = 1 << 11,
    // Draws nothing at all: neither back, frame nor text.
    kNoDrawStyle = 1 << 12,
    // Accepted for descriptions that set it; the text is drawn plain.
    kShadowText = 1 << 13,
    kNoFrame = 1 << 14,
    kRoundRectStyle = 1 << 15,
};

// Shows the value as text over a coloured, framed back or a bitmap. Takes
// no mouse input.
class CParamDisplay : public CControl
{
public:
    // The text for a value; false falls back to the value printed with the precision.
    using ValueToStringFunction = std::function<bool(float value, std::string& text, CParamDisplay* display)>;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    virtual void setBackColor(const CColor& color) { setIfChanged(backColor, color); }
    const CColor& getBackColor() const { return backColor; }
    virtual void setFrameColor(const CColor& color) { setIfChanged(frameColor, color); }
    const CColor& getFrameColor() const { return frameColor; }
    virtual void setFontColor(const CColor& color) { setIfChanged(fontColor, color); }
    const CColor& getFontColor() const { return fontColor; }
    virtual void setFont(const CFontDesc& font) { setIfChanged(fontID, font); }
    const CFontDesc& getFont() const { return fontID; }
    virtual void setFrameWidth(CCoord width) { setIfChanged(frameWidth, width); }
    CCoord getFrameWidth() const { return frameWidth; }
    virtual void setRoundRectRadius(CCoord radius) { setIfChanged(roundRectRadius, radius); }
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    virtual void setHoriAlign(CHoriTxtAlign align) { setIfChanged(horiTxtAlign, align); }
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setStyle(int32_t newStyle) { setIfChanged(style, newStyle); }
    int32_t getStyle() const { return style; }
    virtual void setAntialias(bool state) { setIfChanged(bAntialias, state); }
    bool getAntialias() const { return bAntialias; }
    // Without a back fill; the frame is still drawn unless kNoFrame.
    virtual void setTransparency(bool state) { setIfChanged(bTransparencyEnabled, state); }
    bool getTransparency() const { return bTransparencyEnabled; }
    // Decimals of the value printed without a text function.
    virtual void setPrecision(uint8_t precision) { setIfChanged(valuePrecision, precision); }
    uint8_t getPrecision() const { return valuePrecision; }
    virtual void setValueToStringFunction(const ValueToStringFunction& function)
    {
        valueToStringFunction = function;
        setDirty();
    }
    const ValueToStringFunction& getValueToStringFunction() const { return valueToStringFunction; }

    VSTGUI_CLASS_TYPE(CParamDisplay, CControl)
    CView* newCopy() const override { return new CParamDisplay(*this); }

protected:
    // The background bitmap (newBack first, if given), or else the back
    // colour and the frame as the style asks.
    virtual void drawBack(CDrawContext* context, CBitmap* newBack = nullptr);
    virtual void drawPlatformText(CDrawContext* context, const std::string& text);
    // The text the value shows as.
    virtual std::string valueText(float v);

    template <class T> void setIfChanged(T& field, const T& next)
    {
        if (!(field == next)) {
            field = next;
            setDirty();
        }
    }

    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kWhiteCColor;
    CFontDesc fontID;
    CCoord frameWidth = 1;
    CCoord roundRectRadius = 6;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    int32_t style;
    bool bAntialias = true;
    bool bTransparencyEnabled = false;
    uint8_t valuePrecision = 4;
    ValueToStringFunction valueToStringFunction;
};

} // namespace VSTGUI
