#pragma once

#include "gui/PadController.h"

namespace VSTGUI {

// A pad controller for the panel's joystick and track pads: the toolkit's
// binding, with the pad's value split into the two parameters by its own
// arithmetic. Answers type queries as PadController.
class CPadControllerVR : public PadController
{
public:
    CPadControllerVR(IController* parent, Steinberg::Vst::EditController* editController,
                     Steinberg::Vst::Parameter* xParam, Steinberg::Vst::Parameter* yParam);
    ~CPadControllerVR() override;

    // The pad moved: x, then y, each edited and set.
    void valueChanged(CControl* control) override;
};

} // namespace VSTGUI
