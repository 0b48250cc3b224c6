// The control-tag rule: a table name or a leading number sets the tag, with
// the listener of the controller in charge set first so that it hears the
// change; other text leaves the control alone; empty text clears both.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CControl.h"
#include "DescriptionTestSupport.h"

namespace {

using namespace DescriptionTest;

// The control under test starts as the controller's custom view with tag 5
// and its own listener, so that "unchanged" differs from every outcome.
constexpr int32_t kPresetTag = 5;

enum class Heard { Preset, Controller, Nobody };

struct TagCase
{
    const char* name;
    std::optional<std::string> text;
    int32_t tag;
    Heard listener;
    std::vector<std::string> askedNames;
    std::vector<std::string> controllerHeard;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<TagCase>& info) { return info.param.name; }

class ControlTag : public ::testing::TestWithParam<TagCase>
{
protected:
    DescriptionFiles files;
    RecordingListener preset;
};

TEST_P(ControlTag, FollowsTheRule)
{
    const TagCase& c = GetParam();
    std::string view = R"(<view custom-view-name="Preset" class="CControl" )";
    if (c.text) {
        view += "control-tag=\"" + *c.text + "\" ";
    }
    Owned<UIDescription> description = files.loadTemplate(view + "/>");
    ASSERT_TRUE(description);
    FakeController controller;
    controller.makeView = [this](const std::string&) { return new CControl(CRect(), &preset, kPresetTag); };
    Owned<CView> root(description->createView("T", &controller));
    auto* control = dynamic_cast<CControl*>(onlyChild(root.get()));
    ASSERT_NE(control, nullptr);

    EXPECT_EQ(control->getTag(), c.tag);
    const IControlListener* expected = c.listener == Heard::Preset       ? &preset
                                       : c.listener == Heard::Controller ? &controller.listener
                                                                         : nullptr;
    EXPECT_EQ(control->getListener(), expected);
    EXPECT_EQ(controller.listenerNames, c.askedNames);
    EXPECT_EQ(controller.listener.log(), c.controllerHeard);
    EXPECT_TRUE(preset.log().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ControlTag,
    ::testing::Values(
        TagCase{"ByTableName", "Rate", 3, Heard::Controller, {"Rate"}, {"tagWill 5", "tagDid 3"}},
        TagCase{"ByNumber", "7", 7, Heard::Controller, {"7"}, {"tagWill 5", "tagDid 7"}},
        TagCase{"ByLeadingNumber", "12abc", 12, Heard::Controller, {"12abc"}, {"tagWill 5", "tagDid 12"}},
        TagCase{"NameNotInTableUnchanged", "Mix", kPresetTag, Heard::Preset, {}, {}},
        TagCase{"NumberOutOfRangeUnchanged", "99999999999", kPresetTag, Heard::Preset, {}, {}},
        TagCase{"EmptyClearsTagAndListener", "", -1, Heard::Nobody, {}, {}},
        TagCase{"AbsentUnchanged", std::nullopt, kPresetTag, Heard::Preset, {}, {}}),
    caseName);

// A controller may give its own tag for a name, the table's or not.
class RemappingController : public FakeController
{
public:
    int32_t getTagForName(const char* name, int32_t registeredTag) const override
    {
        if (std::string(name) == "Rate") {
            return registeredTag + 100;
        }
        return std::string(name) == "Mix" ? 40 : registeredTag;
    }
};

TEST(ControlTagRemapping, ControllerInChargeHasTheLastWord)
{
    DescriptionFiles files;
    Owned<UIDescription> description = files.loadTemplate(R"(
        <view class="CControl" control-tag="Rate"/>
        <view class="CControl" control-tag="Mix"/>
        <view class="CControl" control-tag="Depth"/>)");
    ASSERT_TRUE(description);
    RemappingController controller;
    Owned<CView> root(description->createView("T", &controller));
    CViewContainer* container = asContainer(root.get());
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->getNbViews(), 3);
    EXPECT_EQ(static_cast<CControl*>(container->getView(0))->getTag(), 103);
    EXPECT_EQ(static_cast<CControl*>(container->getView(1))->getTag(), 40);
    EXPECT_EQ(static_cast<CControl*>(container->getView(2))->getTag(), 12);
}

TEST(ControlTagWithoutController, TagIsSetAndNobodyListens)
{
    DescriptionFiles files;
    Owned<UIDescription> description = files.loadTemplate(R"(<view class="CControl" control-tag="Depth"/>)");
    ASSERT_TRUE(description);
    Owned<CView> root(description->createView("T", nullptr));
    auto* control = dynamic_cast<CControl*>(onlyChild(root.get()));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getTag(), 12);
    EXPECT_EQ(control->getListener(), nullptr);
}

} // namespace
