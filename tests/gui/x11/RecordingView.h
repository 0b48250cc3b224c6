#pragma once

#include <string>
#include <vector>

#include "CColor.h"
#include "CView.h"

namespace GuiTest {

using namespace VSTGUI;

// A view that paints one colour, takes the focus and keeps what reached
// it, with points in its own coordinates (0, 0 at its top left).
class RecordingView : public CView
{
public:
    struct Mouse
    {
        std::string kind; // "down", "moved", "up"
        CPoint local;
        int32_t buttons;
    };
    struct Wheel
    {
        CPoint local;
        CMouseWheelAxis axis;
        float distance;
    };

    RecordingView(const CRect& size, const CColor& colour) : CView(size), colour(colour) {}

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& key) override;
    bool wantsFocus() const override { return true; }

    void setColour(const CColor& c)
    {
        colour = c;
        invalid();
    }

    // The first mouse event of that kind; null if none came.
    const Mouse* find(const std::string& kind) const;

    std::vector<Mouse> mouse;
    std::vector<Wheel> wheels;
    std::vector<VstKeyCode> keys;

private:
    CPoint local(const CPoint& where) const { return where - getViewSize().getTopLeft(); }

    CColor colour;
};

} // namespace GuiTest
