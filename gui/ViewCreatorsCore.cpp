// Creators of the core classes: the attributes every view, container and
// control reads.
#include "CControl.h"
#include "CViewContainer.h"
#include "IController.h"
#include "IUIDescription.h"
#include "UIViewFactory.h"

namespace VSTGUI {

namespace {

void applyView(CView& view, const AttributeReader& attributes)
{
    CRect rect = view.getViewSize();
    CPoint origin;
    if (attributes.point("origin", origin)) {
        rect.moveTo(origin);
    }
    CPoint size;
    if (attributes.point("size", size) && size.x >= 0 && size.y >= 0) {
        rect.setWidth(size.x).setHeight(size.y);
    }
    if (rect != view.getViewSize()) {
        view.setViewSize(rect, false);
        view.setMouseableArea(rect);
    }
    bool flag = false;
    if (attributes.boolean("mouse-enabled", flag)) {
        view.setMouseEnabled(flag);
    }
    if (attributes.boolean("visible", flag)) {
        view.setVisible(flag);
    }
    if (CBitmap* bitmap = attributes.bitmap("bitmap")) {
        view.setBackground(bitmap);
    }
    if (CBitmap* bitmap = attributes.bitmap("disabled-bitmap")) {
        view.setDisabledBackground(bitmap);
    }
    double opacity = 0;
    if (attributes.number("opacity", opacity) && opacity >= 0 && opacity <= 1) {
        view.setAlphaValue(static_cast<float>(opacity));
    }
    // "transparent", "wants-focus" and "tooltip" have no counterpart here.
}

void applyContainer(CViewContainer& container, const AttributeReader& attributes)
{
    CColor color;
    if (attributes.color("background-color", color)) {
        container.setBackgroundColor(color);
    }
}

// The tag by the table's name (which the controller in charge may remap),
// else by a leading number; text that is neither leaves the control as it
// was. The listener is set first so that it hears the tag change.
void applyControlTag(CControl& control, const AttributeReader& attributes)
{
    const std::string* text = attributes.text("control-tag");
    if (!text) {
        return;
    }
    if (text->empty()) {
        control.setListener(nullptr);
        control.setTag(-1);
        return;
    }
    const IUIDescription& description = attributes.getDescription();
    int32_t tag = description.getTagForName(text->c_str());
    if (const IController* controller = description.getController()) {
        tag = controller->getTagForName(text->c_str(), tag);
    }
    if (tag == -1 && !parseLeadingInteger(*text, tag)) {
        return;
    }
    control.setListener(description.getControlListener(text->c_str()));
    control.setTag(tag);
}

void applyControl(CControl& control, const AttributeReader& attributes)
{
    applyControlTag(control, attributes);
    float value = 0;
    if (attributes.number("min-value", value)) {
        control.setMin(value);
    }
    if (attributes.number("max-value", value)) {
        control.setMax(value);
    }
    if (attributes.number("default-value", value)) {
        control.setDefaultValue(value);
    }
    if (attributes.number("wheel-inc-value", value)) {
        control.setWheelInc(value);
    }
}

} // namespace

void registerCoreViewCreators(UIViewFactory& factory)
{
    factory.add<CView>(
        "CView", "", [](const AttributeReader&) { return new CView(CRect()); }, applyView);
    factory.add<CViewContainer>(
        "CViewContainer", "CView", [](const AttributeReader&) { return new CViewContainer(CRect()); },
        applyContainer);
    factory.add<CControl>(
        "CControl", "CView", [](const AttributeReader&) { return new CControl(CRect()); }, applyControl);
}

} // namespace VSTGUI
