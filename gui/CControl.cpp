// A control's value, its range, and the listener that hears of edits.
#include "CControl.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    if (background) {
        setBackground(background);
    }
}

// The edit count is not copied, so a copy starts outside any edit. The listener pointer is shared
// with the original.
CControl::CControl(const CControl& other)
    : CView(other), listener(other.listener), tag(other.tag), value(other.value), vmin(other.vmin),
      vmax(other.vmax), defaultValue(other.defaultValue), defaultValueGiven(other.defaultValueGiven),
      oldValue(other.oldValue), wheelInc(other.wheelInc)
{
}

CControl::~CControl() = default;

void CControl::setValue(float v)
{
    if (std::isnan(v)) {
        return;
    }
    // Clamps between the smaller and the larger bound, so inverted ranges work. With vmin 1 and
    // vmax 0, a value of 2 becomes 1.
    v = std::max(std::min(vmin, vmax), std::min(std::max(vmin, vmax), v));
    // An unchanged value does not mark the view dirty.
    if (v == value) {
        return;
    }
    value = v;
    setDirty(true);
}

void CControl::setValueNormalized(float normalized)
{
    if (std::isnan(normalized)) {
        return;
    }
    // With an inverted range, 0 still maps to vmin and 1 to vmax.
    normalized = std::max(0.0f, std::min(1.0f, normalized));
    setValue(vmin + normalized * getRange());
}

float CControl::getValueNormalized() const
{
    const float range = getRange();
    // A zero range would divide by zero.
    if (range == 0.0f) {
        return 0.0f;
    }
    return (value - vmin) / range;
}

void CControl::bounceValue()
{
    // setMin and setMax do not clamp, so this restores the value after the range changes.
    const float bounced = std::max(std::min(vmin, vmax), std::min(std::max(vmin, vmax), value));
    if (bounced != value) {
        value = bounced;
        setDirty(true);
    }
}

void CControl::setTag(int32_t t)
{
    if (listener) {
        listener->controlTagWillChange(this);
    }
    tag = t;
    if (listener) {
        listener->controlTagDidChange(this);
    }
}

void CControl::valueChanged()
{
    if (listener) {
        listener->valueChanged(this);
    }
}

void CControl::beginEdit()
{
    // Only the first of nested begins reaches the listener.
    if (editing++ == 0 && listener) {
        listener->controlBeginEdit(this);
    }
}

void CControl::endEdit()
{
    // An unmatched endEdit is ignored, so the count never goes negative.
    if (editing == 0) {
        return;
    }
    if (--editing == 0 && listener) {
        listener->controlEndEdit(this);
    }
}

bool CControl::checkDefaultValue(const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) {
        return false;
    }
    // The modifiers must be exactly kDefaultValueModifier, so Ctrl+Shift does not count. A double
    // click counts with any modifiers.
    if (buttons.getModifierState() != kDefaultValueModifier && !buttons.isDoubleClick()) {
        return false;
    }
    beginEdit();
    setValue(defaultValue);
    valueChanged();
    endEdit();
    // Redraws only if setValue actually changed the value.
    if (isDirty()) {
        invalid();
    }
    return true;
}

// A control taken away mid-drag must not leave its host with an open edit.
bool CControl::removed(CView* parent)
{
    if (editing > 0) {
        // Collapsing the nesting to 1 lets a single endEdit close the edit, so the listener hears
        // controlEndEdit once.
        editing = 1;
        endEdit();
    }
    return CView::removed(parent);
}

} // namespace VSTGUI
