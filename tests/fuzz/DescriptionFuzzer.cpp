// Feeds arbitrary bytes to the editor-description reader as a description's
// text, then builds every template it names with a controller that makes no
// custom views and no sub-controllers. Nothing is drawn and no window opens.
// Bitmaps are made in memory, so no path in the input reaches the file system
// (a pipe or device named there could block the run). A crash, a leak or
// undefined behaviour is the finding; the reader's answers are not checked.

#include <cstddef>
#include <cstdint>
#include <string>

#include "CBitmap.h"
#include "CView.h"
#include "IController.h"
#include "MadeUpBitmap.h"
#include "UIAttributes.h"
#include "UIDescription.h"

using namespace VSTGUI;

namespace {

class MemoryBitmapDescription : public UIDescription
{
public:
    using UIDescription::UIDescription;

    CBitmap* loadBitmapFile(const std::string& fileName) const override { return madeUpBitmap(fileName); }
};

class PlainController : public IController
{
public:
    void valueChanged(CControl*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* description = new MemoryBitmapDescription("/nonexistent/fuzz.uidesc");
    if (description->parseText(std::string(reinterpret_cast<const char*>(data), size))) {
        PlainController controller;
        for (const std::string& name : description->getTemplateNames()) {
            CPoint templateSize;
            CPoint minSize;
            CPoint maxSize;
            description->getTemplateSize(name, templateSize, minSize, maxSize);
            UIAttributes attributes;
            description->getTemplateAttributes(name, attributes);
            if (CView* view = description->createView(name, &controller)) {
                view->forget();
            }
        }
    }
    description->forget();
    return 0;
}
