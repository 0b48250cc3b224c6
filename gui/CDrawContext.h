/*
 * Keeps the drawing state that the draw calls use: line width, the fill, frame and font colors,
 * font, draw mode and global alpha. This state sits next to the cairo context and the scale factor
 * the object was built with. The setters shown here only store a value in a field. Save and
 * restore are meant to come in pairs around a clipped drawing, with the clip set between them, as
 * CFrame::platformDrawRect does.
 */
#pragma once

#include <string>
#include <vector>

#include "CColor.h"
#include "CFontDesc.h"
#include "CRect.h"

// Declares cairo's context type without including cairo itself, since this header only passes the
// pointer around.
typedef struct _cairo cairo_t;

namespace VSTGUI {

class CBitmap;

// Every shape call here that takes a style defaults to kDrawStroked.
enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CDrawMode { kAliasing = 0, kAntiAliasing = 1 };

// Drawing on a cairo context, in view coordinates (the frame's scale factor
// is applied underneath). Does not own the cairo context.
class CDrawContext
{
public:
    CDrawContext(cairo_t* cr, double scaleFactor = 1.0);
    ~CDrawContext();
    // Not copyable, so that two contexts never hold the same cairo pointer with separate copies of
    // this state.
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    double getScaleFactor() const { return scaleFactor; }
    cairo_t* getCairo() const { return cr; }

    void setLineWidth(CCoord width) { lineWidth = width; }
    CCoord getLineWidth() const { return lineWidth; }
    void setFillColor(const CColor& c) { fillColor = c; }
    const CColor& getFillColor() const { return fillColor; }
    void setFrameColor(const CColor& c) { frameColor = c; }
    const CColor& getFrameColor() const { return frameColor; }
    void setFontColor(const CColor& c) { fontColor = c; }
    const CColor& getFontColor() const { return fontColor; }
    void setFont(const CFontDesc& f) { font = f; }
    const CFontDesc& getFont() const { return font; }
    void setDrawMode(CDrawMode mode) { drawMode = mode; }
    CDrawMode getDrawMode() const { return drawMode; }
    void setGlobalAlpha(float alpha) { globalAlpha = alpha; }

    // Clipping, intersected with what is already clipped; restored by the
    // matching restoreGlobalState.
    void saveGlobalState();
    void restoreGlobalState();
    void setClipRect(const CRect& clip);

    void drawLine(const CPoint& from, const CPoint& to);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked);
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawArc(const CRect& rect, double startAngleDegrees, double endAngleDegrees,
                 CDrawStyle style = kDrawStroked);
    // The part of the bitmap from offset on, the size of dest, into dest.
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(), float alpha = 1.0f);
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align = kCenterText);
    CCoord getStringWidth(const std::string& text);

private:
    void applyColor(const CColor& c);
    void finishPath(CDrawStyle style);

    cairo_t* cr;
    double scaleFactor;
    // A new context draws one-unit lines with a white fill, a black frame and black text, and
    // starts in aliased mode.
    CCoord lineWidth = 1;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kBlackCColor;
    CFontDesc font;
    CDrawMode drawMode = kAliasing;
    float globalAlpha = 1.0f;
    int savedStates = 0;
};

} // namespace VSTGUI
