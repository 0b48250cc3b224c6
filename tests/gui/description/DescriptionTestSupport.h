#pragma once

// Descriptions written to a temporary directory beside their bitmaps, and a
// controller that records what the description asks of it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "IController.h"
#include "UIAttributes.h"
#include "UIDescription.h"

namespace DescriptionTest {

using namespace VSTGUI;
using namespace GuiTest;

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};

// The tables every test description has: bitmaps "red" (4 x 4, solid red),
// "strip" (4 x 12), "handle" (10 x 10, solid green) and "gone" (its file
// does not exist); font "label"; colours "panel" and "ink"; control tags
// Rate = 3 and Depth = 12.
extern const char* const kTables;

// Writes descriptions and their bitmaps into a fresh directory.
class DescriptionFiles
{
public:
    DescriptionFiles();

    // The whole text as fileName, parsed; null (with a test failure) if the
    // parse fails.
    Owned<UIDescription> load(const std::string& text, const std::string& fileName = "test.uidesc");
    // The shared tables and one template "T", 100 x 80, holding body.
    Owned<UIDescription> loadTemplate(const std::string& body, const std::string& templateAttributes = "");
    const std::string& path() const { return directory.path(); }

private:
    TempDirectory directory;
};

// Each node's "test-id" (an attribute no creator reads) names it in the logs.
std::string idOf(const UIAttributes& attributes);

class FakeController : public IController
{
public:
    explicit FakeController(bool* deleted = nullptr) : deleted(deleted) {}
    ~FakeController() override;

    void valueChanged(CControl*) override {}
    IControlListener* getControlListener(const char* name) override;
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IController* createSubController(const char* name, const IUIDescription* description) override;

    RecordingListener listener;
    std::vector<std::string> listenerNames;
    std::vector<std::string> customViewNames;
    std::vector<std::string> subControllerNames;
    // The ids of the nodes verified, in order.
    std::vector<std::string> verified;
    // Whether the description named this controller as in charge at each verifyView.
    std::vector<bool> inChargeAtVerify;
    std::function<CView*(const std::string& customViewName)> makeView;
    std::function<IController*(const std::string& name)> makeSubController;
    std::function<CView*(CView* view, const std::string& id)> replaceView;

private:
    bool* deleted;
};

// A rendered pixel within rounding of the expected colour.
::testing::AssertionResult looksLike(const CColor& actual, const CColor& expected);

// The template root's children, as a container.
CViewContainer* asContainer(CView* view);
// The root's only child; null (with a test failure) if it has another count.
CView* onlyChild(CView* root);

// One view written as a description node and the checks of what was built.
struct AttributeCase
{
    const char* name;
    std::string view;
    std::function<void(CView&)> check;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const AttributeCase& c, std::ostream* os);
std::string caseName(const ::testing::TestParamInfo<AttributeCase>& info);

// Builds the case's view alone in a template and runs its checks on it.
class AttributeCases : public ::testing::TestWithParam<AttributeCase>
{
protected:
    void buildAndCheck();

    DescriptionFiles files;
};

// The built view as the class the case describes; a case built as another
// class fails rather than reads through a wrong pointer.
template <class T> T& as(CView& view)
{
    auto* typed = dynamic_cast<T*>(&view);
    if (!typed) {
        throw std::runtime_error("the view built is not of the class described");
    }
    return *typed;
}

} // namespace DescriptionTest
