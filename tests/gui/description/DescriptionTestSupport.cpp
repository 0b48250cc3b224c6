// The test descriptions' files and the recording controller.
#include "DescriptionTestSupport.h"

#include <cairo.h>

#include "CViewContainer.h"

namespace DescriptionTest {

// Prefixed to every test description before its templates; the relative bitmap paths work because
// DescriptionFiles writes both the description and the PNGs into one directory.
const char* const kTables = R"(
  <bitmaps>
    <bitmap name="red" path="red.png"/>
    <bitmap name="strip" path="strip.png"/>
    <bitmap name="handle" path="handle.png"/>
    <bitmap name="gone" path="gone.png"/>
  </bitmaps>
  <fonts>
    <font name="label" font-name="Serif" size="11" bold="true" italic="false"/>
  </fonts>
  <colors>
    <color name="panel" rgba="#20242aff"/>
    <color name="ink" rgb="#102030"/>
  </colors>
  <control-tags>
    <control-tag name="Rate" tag="3"/>
    <control-tag name="Depth" tag="12"/>
  </control-tags>
)";

namespace {

// ASSERT_TRUE in a void helper ends only this helper, so the constructor still writes the other
// bitmaps after one write fails.
void writeSolid(const TempDirectory& directory, const std::string& name, int width, int height,
                const CColor& colour)
{
    Surface surface(makeSolidSurface(width, height, colour));
    ASSERT_TRUE(directory.writePng(name, surface.get())) << name;
}

} // namespace

// Only three files are written, so the table entry "gone" points at a path that never exists.
DescriptionFiles::DescriptionFiles()
{
    writeSolid(directory, "red.png", 4, 4, kRed);
    writeSolid(directory, "strip.png", 4, 12, kGreen);
    writeSolid(directory, "handle.png", 10, 10, kGreen);
}

Owned<UIDescription> DescriptionFiles::load(const std::string& text, const std::string& fileName)
{
    // A non-fatal check, so a failed write still reaches the parse and its error is reported too.
    EXPECT_TRUE(directory.writeText(fileName, text));
    Owned<UIDescription> description(new UIDescription(directory.path() + "/" + fileName));
    // A parse failure is added as a failure with the parser's message, and null is returned so the
    // caller's assertion stops the test.
    if (!description->parse()) {
        ADD_FAILURE() << description->getError();
        return nullptr;
    }
    return description;
}

Owned<UIDescription> DescriptionFiles::loadTemplate(const std::string& body,
                                                    const std::string& templateAttributes)
{
    // Extra template attributes go after test-id="T" inside the template's start tag, so a test
    // can add to the template element itself.
    return load(std::string("<vstgui-ui-description version=\"1\">") + kTables +
                "<template name=\"T\" size=\"100, 80\" class=\"CViewContainer\" test-id=\"T\" " +
                templateAttributes + ">" + body + "</template></vstgui-ui-description>");
}

std::string idOf(const UIAttributes& attributes)
{
    const std::string* id = attributes.getAttributeValue("test-id");
    // A node without test-id still gets an entry in the logs, as "?".
    return id ? *id : "?";
}

FakeController::~FakeController()
{
    // Setting the caller's flag lets a test see when whoever owns this controller deletes it.
    if (deleted) {
        *deleted = true;
    }
}

IControlListener* FakeController::getControlListener(const char* name)
{
    // Each name asked is recorded, and every name gets the same listener, so the tests tell
    // controllers apart by which one's log holds the name.
    listenerNames.push_back(name);
    return &listener;
}

CView* FakeController::createView(const UIAttributes& attributes, const IUIDescription*)
{
    const std::string name = *attributes.getAttributeValue("custom-view-name");
    customViewNames.push_back(name);
    // With makeView unset the answer is null, which the tests show makes the description build the
    // declared class.
    return makeView ? makeView(name) : nullptr;
}

CView* FakeController::verifyView(CView* view, const UIAttributes& attributes,
                                  const IUIDescription* description)
{
    verified.push_back(idOf(attributes));
    // Records whether the description named this controller as in charge during this call.
    inChargeAtVerify.push_back(description && description->getController() == this);
    // With replaceView unset the view is kept; a replaceView answer of null drops the node.
    return replaceView ? replaceView(view, idOf(attributes)) : view;
}

IController* FakeController::createSubController(const char* name, const IUIDescription*)
{
    subControllerNames.push_back(name);
    // Null means no sub-controller: the tests show the current controller then stays in charge.
    return makeSubController ? makeSubController(name) : nullptr;
}

::testing::AssertionResult looksLike(const CColor& actual, const CColor& expected)
{
    if (closeTo(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    // On mismatch the message shows both colours, not just that they differ.
    return ::testing::AssertionFailure() << describe(actual) << " instead of " << describe(expected);
}

CViewContainer* asContainer(CView* view) { return dynamic_cast<CViewContainer*>(view); }

CView* onlyChild(CView* root)
{
    CViewContainer* container = asContainer(root);
    if (!container || container->getNbViews() != 1) {
        // Non-fatal, so callers must still check the result for null before using it.
        ADD_FAILURE() << "the template root should hold exactly one view";
        return nullptr;
    }
    return container->getView(0);
}

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<AttributeCase>& info) { return info.param.name; }

void AttributeCases::buildAndCheck()
{
    Owned<UIDescription> description = files.loadTemplate(GetParam().view);
    ASSERT_TRUE(description);
    // Built with no controller, so only the description's own creators make the view.
    Owned<CView> root(description->createView("T", nullptr));
    ASSERT_TRUE(root);
    CView* view = onlyChild(root.get());
    ASSERT_NE(view, nullptr);
    // Checks cast through as<T>, which throws on the wrong class; googletest reports the exception
    // as a failure of this test instead of reading through a bad pointer.
    GetParam().check(*view);
}

} // namespace DescriptionTest
