// The registry of view creators and the walk down a class's creator chain.
#include "UIViewFactory.h"

#include <algorithm>

#include "CView.h"

namespace VSTGUI {

namespace {

// Far deeper than any class hierarchy; stops a creator naming itself as base.
constexpr std::size_t kMaxChainLength = 16;

} // namespace

// Registration order matters: a later register function that names a class already registered
// replaces the earlier creator.
UIViewFactory::UIViewFactory()
{
    registerCoreViewCreators(*this);
    registerKnobCreators(*this);
    registerSliderCreators(*this);
    registerTextCreators(*this);
    registerButtonMeterPadCreators(*this);
}

// A null creator is ignored. A creator whose name is already in the map replaces the old one, and
// the map's unique_ptr destroys the old one.
void UIViewFactory::registerCreator(std::unique_ptr<IViewCreator> creator)
{
    if (creator) {
        const std::string name = creator->getViewName();
        creators[name] = std::move(creator);
    }
}

CView* UIViewFactory::create(const std::string& className, const AttributeReader& attributes) const
{
    const auto it = creators.find(className);
    return it == creators.end() ? nullptr : it->second->create(attributes);
}

std::vector<const IViewCreator*> UIViewFactory::chainOf(const std::string& className) const
{
    std::vector<const IViewCreator*> chain;
    std::string name = className;
    // The walk ends at an empty base name (the root), at a name with no creator, or after 16
    // links, so a creator naming itself as its base cannot loop forever.
    while (!name.empty() && chain.size() < kMaxChainLength) {
        const auto it = creators.find(name);
        if (it == creators.end()) {
            break;
        }
        chain.push_back(it->second.get());
        name = it->second->getBaseViewName();
    }
    // The chain is collected derived-first. For example, A with base B whose base is empty gives
    // [A, B], and reversing it yields [B, A], so base attributes are applied first.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void UIViewFactory::applyAttributes(CView* view, const std::string& className,
                                    const AttributeReader& attributes) const
{
    if (!view) {
        return;
    }
    for (const IViewCreator* creator : chainOf(className)) {
        // Because the chain runs base-first, this stops at the first class the view is not of.
        // Attributes of that class and all classes below it are skipped.
        if (!view->isTypeOf(creator->getViewName().c_str())) {
            break;
        }
        creator->apply(view, attributes);
    }
}

} // namespace VSTGUI
