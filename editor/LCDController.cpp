// The LCD panel's controller: which parameter the wheel selects, how the
// panel shows it, and the panel knob's edits of it. It edits nothing but its
// target, and only through the edit controller.
#include "LCDController.h"

#include <cmath>

#include "base/source/fstring.h"
#include "controls/CKnobVR.h"
#include "gui/CAnimKnob.h"
#include "gui/CTextEdit.h"
#include "gui/CTextLabel.h"
#include "gui/ParameterDependencies.h"
#include "text/Utf8.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The toolkit's tag of a control bound to no parameter.
constexpr int32_t kUnboundTag = -1;

int32 countOf(const ParameterContainer* list) { return list ? list->getParameterCount() : 0; }

std::string titleOf(const Parameter& parameter) { return utf16ToUtf8(parameter.getInfo().title); }

} // namespace

LCDController::LCDController(IController* parent, ParameterContainer* parameterList,
                             Parameter* wheelParameter, EditController* editController)
    : DelegationController(parent), wheelParameter(wheelParameter), editController(editController),
      parameterList(parameterList), countText(std::to_string(countOf(parameterList)))
{
    ensureUpdateHandler();
    int32 index = -1;
    target = parameterAtWheel(index);
    setIndexText(index);
    if (target) {
        target->addDependent(this);
    }
}

LCDController::~LCDController()
{
    if (knob) {
        knob->unregisterLCDController(this);
    }
    if (target) {
        target->removeDependent(this);
    }
}

void LCDController::attachToKnob(CKnobVR* newKnob)
{
    if (knob == newKnob) {
        return;
    }
    // Refreshed by one wheel at a time; the old one must forget this controller.
    if (knob) {
        knob->unregisterLCDController(this);
    }
    knob = newKnob;
}

void LCDController::knobDestroyed(CKnobVR* destroyed)
{
    if (knob == destroyed) {
        knob = nullptr;
    }
}

Parameter* LCDController::parameterAtWheel(int32& index) const
{
    index = -1;
    // A missing wheel reads as position 0. The range test also refuses NaN,
    // and must come first: the container's index access throws outside it.
    const double position =
        wheelParameter ? std::trunc(wheelParameter->toPlain(wheelParameter->getNormalized())) : 0.0;
    if (!(position >= 0.0 && position < countOf(parameterList))) {
        return nullptr;
    }
    index = static_cast<int32>(position);
    return parameterList->getParameterByIndex(index);
}

void LCDController::setIndexText(int32 index) { indexText = std::to_string(index + 1) + "/" + countText; }

void LCDController::bindValueEdit()
{
    valueEdit->setTag(static_cast<int32_t>(target->getInfo().id));
    const int32 steps = target->getInfo().stepCount;
    valueEdit->setMax(steps > 0 ? static_cast<float>(steps) : 1.0f);
}

void LCDController::selectTarget()
{
    int32 index = -1;
    Parameter* candidate = parameterAtWheel(index);
    if (candidate == target) {
        return;
    }
    if (target) {
        target->removeDependent(this);
    }
    target = candidate;
    if (target) {
        target->addDependent(this);
    }
    setIndexText(index);
    if (valueEdit) {
        if (target) {
            bindValueEdit();
        } else {
            // The panel shows nothing: its text edit must not go on editing the last target.
            valueEdit->setTag(kUnboundTag);
        }
    }
    refresh();
}

void LCDController::refresh()
{
    if (target) {
        update(target->unknownCast(), kChanged);
        return;
    }
    if (nameLabel) {
        nameLabel->setText("");
        nameLabel->invalid();
    }
    if (indexLabel) {
        indexLabel->setText(indexText);
        indexLabel->invalid();
    }
}

void PLUGIN_API LCDController::update(FUnknown* changedUnknown, int32 message)
{
    // Every notification of a parameter may carry a new value; the kind is not needed.
    (void)message;
    Parameter* changed = FCast<Parameter>(changedUnknown);
    if (!changed) {
        return;
    }
    const ParamValue normalized = changed->getNormalized();
    if (valueKnob) {
        valueKnob->setValue(static_cast<float>(normalized));
        valueKnob->invalid();
    }
    if (valueEdit) {
        // A stepped target's edit runs over its steps and shows plain values.
        const ParamValue shown = valueEdit->getMax() > 1.0f ? changed->toPlain(normalized) : normalized;
        valueEdit->setValue(static_cast<float>(shown));
        valueEdit->invalid();
    }
    if (nameLabel) {
        nameLabel->setText(target ? titleOf(*target) : std::string());
        nameLabel->invalid();
    }
    if (indexLabel) {
        indexLabel->setText(indexText);
        indexLabel->invalid();
    }
}

CView* LCDController::verifyView(CView* view, const UIAttributes&, const IUIDescription*)
{
    // The panel is this controller's alone: views are not handed on to the parent.
    if (!view) {
        return nullptr;
    }
    if (view->isTypeOf("CAnimKnob")) {
        valueKnob = static_cast<CAnimKnob*>(view);
        valueKnob->setListener(this);
        refresh();
    }
    if (view->isTypeOf("CTextEdit")) {
        valueEdit = static_cast<CTextEdit*>(view);
        // Without a target the edit keeps the tag it was built with.
        if (target) {
            bindValueEdit();
        }
        refresh();
    }
    // A text edit is a label too, and may also be one of the two marked labels.
    if (view->isTypeOf("CTextLabel")) {
        auto* label = static_cast<CTextLabel*>(view);
        if (label->getText() == kNameLabelText) {
            nameLabel = label;
        } else if (label->getText() == kIndexLabelText) {
            indexLabel = label;
        } else {
            return view;
        }
        refresh();
    }
    return view;
}

bool LCDController::isPanelKnob(const CControl* control) const { return control && control == valueKnob; }

void LCDController::valueChanged(CControl* control)
{
    if (!isPanelKnob(control)) {
        DelegationController::valueChanged(control);
        return;
    }
    // The empty panel refuses edits.
    if (!target || !editController) {
        return;
    }
    const ParamID id = target->getInfo().id;
    const ParamValue value = valueKnob->getValue();
    editController->performEdit(id, value);
    editController->setParamNormalized(id, value);
}

void LCDController::controlBeginEdit(CControl* control)
{
    if (!isPanelKnob(control)) {
        DelegationController::controlBeginEdit(control);
        return;
    }
    if (!target || !editController) {
        return;
    }
    editController->startGroupEdit();
    editController->beginEdit(target->getInfo().id);
}

void LCDController::controlEndEdit(CControl* control)
{
    if (!isPanelKnob(control)) {
        DelegationController::controlEndEdit(control);
        return;
    }
    if (!target || !editController) {
        return;
    }
    editController->endEdit(target->getInfo().id);
    editController->finishGroupEdit();
}

} // namespace VSTGUI
