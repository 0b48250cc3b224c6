#pragma once

namespace VSTGUI {

class CKnobVR;

// What an alpha-wheel knob tells those registered with it (the editor's LCD
// panels). The knob owns this interface so that it needs nothing from the
// layer above; a listener never outlives its registration unannounced, as
// each side tells the other when it goes.
class AlphaWheelListener
{
public:
    // Registered with the knob: it may be reached until knobDestroyed.
    virtual void attachToKnob(CKnobVR* knob) = 0;
    // After each draw of the knob, in registration order.
    virtual void knobRedrawn(CKnobVR* knob) = 0;
    // The knob goes, or has dropped this listener: it must not be reached any more.
    virtual void knobDestroyed(CKnobVR* knob) = 0;

protected:
    ~AlphaWheelListener() = default;
};

} // namespace VSTGUI
