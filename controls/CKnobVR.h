#pragma once

#include <functional>
#include <vector>

#include "controls/AlphaWheelListener.h"
#include "gui/CAnimKnob.h"

namespace VSTGUI {

// The editor's film-strip knob. A switch knob picks its frame from value /
// maximum, so a stepped plain value spreads over the whole strip. An
// alpha-wheel knob folds a value beyond 0..1 back by one turn when drawn and,
// after each draw, tells every LCD controller registered with it, so each
// re-reads the selection. A switch knob clicked in place steps to the next item, or
// with shift the one before, wrapping round; otherwise input and edits are
// the base knob's.
class CKnobVR : public CAnimKnob
{
public:
    using DestroyedCallback = std::function<void(CKnobVR*)>;

    CKnobVR(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
            CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool switchMode,
            bool alphaWheelMode);
    // Copies would share the registrations and the callback; newCopy gives
    // a plain CAnimKnob instead.
    CKnobVR(const CKnobVR&) = delete;
    CKnobVR& operator=(const CKnobVR&) = delete;
    // Tells each registered LCD controller, then the destroyed callback,
    // that the knob goes, so no pointer to it outlives it.
    ~CKnobVR() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

    // Not owned; kept in registration order, a second registration listed
    // twice. Also attaches the controller to this knob, so that it
    // unregisters itself when it is destroyed first.
    void registerLCDController(AlphaWheelListener* controller);
    // Removes every registration of the controller and has it let go of the
    // knob (knobDestroyed), as it is no longer told when the knob goes. The
    // controller's destructor calls this.
    void unregisterLCDController(AlphaWheelListener* controller);
    const std::vector<AlphaWheelListener*>& getLCDControllers() const { return lcdControllers; }

    // Called once from the destructor, e.g. to clear a pointer kept elsewhere.
    void setDestroyedCallback(DestroyedCallback callback) { destroyedCallback = std::move(callback); }

    bool isSwitchMode() const { return switchMode; }
    bool isAlphaWheelMode() const { return alphaWheelMode; }

private:
    // At most one turn each way, stored without telling the listener.
    void foldIntoOneTurn();
    // The offset of the frame the value shows; 0 (the first frame) where
    // the value or the frame height gives none.
    double frameOffset() const;

    // One item on from the value, or back with `backwards`, wrapping round
    // the range; sent as one edit.
    void stepItem(bool backwards);

    bool switchMode;
    bool alphaWheelMode;
    std::vector<AlphaWheelListener*> lcdControllers;
    DestroyedCallback destroyedCallback;
    // A switch knob's press, held back until the pointer moves (a drag) or
    // is released where it went down (a step).
    bool pressHeld = false;
    CPoint heldPoint;
    CButtonState heldButtons;
};

} // namespace VSTGUI
