#pragma once

#include <functional>

#include "CView.h"
#include "IControlListener.h"

namespace VSTGUI {

// A view with a value between a minimum and a maximum, reported to its
// listener; edits are bracketed by beginEdit and endEdit.
class CControl : public CView
{
public:
    // Held with a left click: resets to the default value.
    static constexpr int32_t kDefaultValueModifier = kControl;
    // Held while dragging or turning the wheel: finer steps.
    static constexpr int32_t kZoomModifier = kShift;

    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
             CBitmap* background = nullptr);
    CControl(const CControl& other);
    ~CControl() override;

    // Clamped into minimum..maximum; marks the view dirty when it changes.
    virtual void setValue(float value);
    float getValue() const { return value; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    virtual void setMin(float v) { vmin = v; }
    float getMin() const { return vmin; }
    virtual void setMax(float v) { vmax = v; }
    float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setDefaultValue(float v)
    {
        defaultValue = v;
        defaultValueGiven = true;
    }
    float getDefaultValue() const { return defaultValue; }
    // A default from what the control is bound to; one given to the control
    // itself (by its description) outranks it, whichever comes first.
    void offerDefaultValue(float v)
    {
        if (!defaultValueGiven) {
            defaultValue = v;
        }
    }
    // The value last shown, for views that animate towards the value.
    virtual void setOldValue(float v) { oldValue = v; }
    float getOldValue() const { return oldValue; }
    void setWheelInc(float v) { wheelInc = v; }
    float getWheelInc() const { return wheelInc; }
    // Brings the value back into minimum..maximum.
    virtual void bounceValue();

    virtual void setTag(int32_t t);
    int32_t getTag() const { return tag; }
    virtual void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // Tells the listener about the current value.
    virtual void valueChanged();
    // Nested calls count; the listener hears the outermost pair only.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    // A left click with kDefaultValueModifier (or a double click) sets the
    // default as one edit; true if it did.
    virtual bool checkDefaultValue(const CButtonState& buttons);

    bool removed(CView* parent) override;

    VSTGUI_CLASS_TYPE(CControl, CView)

protected:
    IControlListener* listener;
    int32_t tag;
    float value = 0;
    float vmin = 0;
    float vmax = 1;
    float defaultValue = 0.5f;
    bool defaultValueGiven = false;
    float oldValue = 1;
    float wheelInc = 0.1f;
    int32_t editing = 0;
};

} // namespace VSTGUI
