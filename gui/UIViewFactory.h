#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UIAttributeReaders.h"

namespace VSTGUI {

class CView;

// Makes one class of view and applies the attributes that class adds to its
// base class's; the base's own attributes are its base creator's work.
class IViewCreator
{
public:
    virtual ~IViewCreator() = default;
    virtual const std::string& getViewName() const = 0;
    // Empty for the root of all classes (CView).
    virtual const std::string& getBaseViewName() const = 0;
    // A default instance as a new reference, given what only a constructor
    // takes (a background offset); null for a class that is only a base.
    virtual CView* create(const AttributeReader& attributes) const = 0;
    virtual void apply(CView* view, const AttributeReader& attributes) const = 0;
};

// A creator from two functions; apply runs only on a view of class View.
template <class View> class ViewCreator : public IViewCreator
{
public:
    using Make = std::function<CView*(const AttributeReader&)>;
    using Apply = std::function<void(View&, const AttributeReader&)>;

    ViewCreator(std::string name, std::string base, Make make, Apply applyAttributes)
        : name(std::move(name)), base(std::move(base)), make(std::move(make)),
          applyAttributes(std::move(applyAttributes))
    {
    }
    const std::string& getViewName() const override { return name; }
    const std::string& getBaseViewName() const override { return base; }
    CView* create(const AttributeReader& attributes) const override
    {
        return make ? make(attributes) : nullptr;
    }
    void apply(CView* view, const AttributeReader& attributes) const override
    {
        if (auto* typed = dynamic_cast<View*>(view); typed && applyAttributes) {
            applyAttributes(*typed, attributes);
        }
    }

private:
    std::string name;
    std::string base;
    Make make;
    Apply applyAttributes;
};

// The creators by class name. Each description has its own, filled with the
// toolkit's classes, so an editor may add its own without touching others.
class UIViewFactory
{
public:
    UIViewFactory();

    // Replaces a creator of the same name.
    void registerCreator(std::unique_ptr<IViewCreator> creator);
    template <class View>
    void add(const std::string& name, const std::string& base, typename ViewCreator<View>::Make make,
             typename ViewCreator<View>::Apply apply)
    {
        registerCreator(std::make_unique<ViewCreator<View>>(name, base, std::move(make), std::move(apply)));
    }

    bool knows(const std::string& className) const { return creators.count(className) != 0; }
    // A default instance of the class (new reference), or null if unknown.
    CView* create(const std::string& className, const AttributeReader& attributes) const;
    // Applies the attributes of each class from CView down to className,
    // stopping at the first class the view is not of.
    void applyAttributes(CView* view, const std::string& className, const AttributeReader& attributes) const;

private:
    // Base first; cut short on an unknown base or a loop.
    std::vector<const IViewCreator*> chainOf(const std::string& className) const;

    std::map<std::string, std::unique_ptr<IViewCreator>> creators;
};

// The toolkit's creators, registered by the factory's constructor.
void registerCoreViewCreators(UIViewFactory& factory);
void registerKnobCreators(UIViewFactory& factory);
void registerSliderCreators(UIViewFactory& factory);
void registerTextCreators(UIViewFactory& factory);
void registerButtonMeterPadCreators(UIViewFactory& factory);

} // namespace VSTGUI
