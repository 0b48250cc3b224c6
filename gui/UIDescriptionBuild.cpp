// Building views from a template's nodes: the controller in charge of each
// node, custom views, sub-controllers, attributes, children and verification.
#include <memory>

#include "CViewContainer.h"
#include "IController.h"
#include "UIDescription.h"
#include "UIDescriptionParser.h"

namespace VSTGUI {

namespace {

// A template's nesting is bounded when it is read; this bounds templates
// that controllers build from inside other builds.
constexpr int kMaxBuildDepth = 4 * kMaxDescriptionNesting;
constexpr const char* kTemplateClass = "CViewContainer";
constexpr const char* kViewElement = "view";

// Sets a value for one scope and puts the old one back, so builds nested
// through a controller's createView leave the outer build as it was.
template <class T> class ScopedValue
{
public:
    ScopedValue(T& target, T value) : target(target), saved(target) { target = value; }
    ~ScopedValue() { target = saved; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target;
    T saved;
};

} // namespace

CView* UIDescription::createView(const std::string& templateName, IController* controller)
{
    const auto it = templates.find(templateName);
    if (it == templates.end()) {
        return nullptr;
    }
    return buildNode(*it->second, controller, kTemplateClass);
}

CView* UIDescription::buildNode(const UINode& node, IController* controller, const std::string& defaultClass)
{
    if (buildDepth >= kMaxBuildDepth) {
        return nullptr;
    }
    ScopedValue<int> depth(buildDepth, buildDepth + 1);
    const UIAttributes& attributes = node.attributes;

    std::unique_ptr<IController> subController;
    const std::string* subName = attributes.getAttributeValue("sub-controller");
    if (controller && subName) {
        ScopedValue<IController*> asking(currentController, controller);
        subController.reset(controller->createSubController(subName->c_str(), this));
        if (subController) {
            controller = subController.get();
        }
    }
    ScopedValue<IController*> inCharge(currentController, controller);

    const std::string* declared = attributes.getAttributeValue("class");
    CView* view = buildDeclaredView(node, controller, declared ? *declared : defaultClass);
    if (!view) {
        return nullptr;
    }
    buildChildren(view, node, controller);
    if (controller) {
        CView* verified = controller->verifyView(view, attributes, this);
        if (verified != view) {
            view->forget();
            view = verified;
        }
    }
    if (view && subController) {
        view->setController(subController.release());
    }
    return view;
}

CView* UIDescription::buildDeclaredView(const UINode& node, IController* controller,
                                        const std::string& className)
{
    const UIAttributes& attributes = node.attributes;
    const AttributeReader reader(attributes, *this);
    CView* view = nullptr;
    if (controller && attributes.hasAttribute("custom-view-name")) {
        view = controller->createView(attributes, this);
    }
    if (!view) {
        view = factory.create(className, reader);
    }
    if (view) {
        // A custom view of a class the factory does not know still reads
        // what every view reads.
        factory.applyAttributes(view, factory.knows(className) ? className : "CView", reader);
    }
    return view;
}

void UIDescription::buildChildren(CView* view, const UINode& node, IController* controller)
{
    auto* container = dynamic_cast<CViewContainer*>(view);
    if (!container) {
        return;
    }
    for (const auto& child : node.children) {
        if (child->name != kViewElement) {
            continue;
        }
        CView* childView = buildNode(*child, controller, std::string());
        if (childView && !container->addView(childView)) {
            childView->forget();
        }
    }
}

} // namespace VSTGUI
