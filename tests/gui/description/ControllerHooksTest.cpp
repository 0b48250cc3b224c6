// What a description asks of the controllers in charge while it builds:
// custom views, sub-controllers (owned by their view), verification of every
// view after its children, and refusals that build nothing for one node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CControl.h"
#include "CKnob.h"
#include "DescriptionTestSupport.h"

namespace {

using namespace DescriptionTest;
using Names = std::vector<std::string>;

class ControllerHooks : public ::testing::Test
{
protected:
    // Parses body into the template "T" that loadTemplate wraps in the shared tables, then builds
    // it with the fixture's controller in charge. Because that template carries test-id "T", its
    // root is verified last and appears as "T" at the end of every verified log. A failed parse
    // has already been reported by loadTemplate, so null here just lets the caller's assertion
    // stop the test.
    Owned<CView> build(const std::string& body)
    {
        // Storing the description in the fixture keeps it alive while the built tree is checked,
        // and lets tests that skip build set it themselves.
        description = files.loadTemplate(body);
        if (!description) {
            return nullptr;
        }
        return Owned<CView>(description->createView("T", &controller));
    }

    DescriptionFiles files;
    Owned<UIDescription> description;
    // No hooks are set here, so createView and createSubController return null and verifyView
    // keeps each view unless a test fills in makeView, makeSubController or replaceView first.
    FakeController controller;
};

TEST_F(ControllerHooks, CustomViewGetsItsDeclaredClassAttributes)
{
    CView* made = nullptr;
    // Keeping the pointer lets the test check that the tree holds this exact object rather than a
    // copy of its class.
    controller.makeView = [&made](const std::string&) { return made = new CControl(CRect()); };
    Owned<CView> root = build(R"(<view custom-view-name="Meter" class="CControl" origin="1, 2" size="3, 4"
                                       min-value="-1" test-id="m"/>)");
    CView* view = onlyChild(root.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, made);
    // The attributes are applied to the custom view afterwards: origin (1, 2) plus size (3, 4)
    // gives right 1 + 3 = 4 and bottom 2 + 4 = 6.
    EXPECT_EQ(view->getViewSize(), CRect(1, 2, 4, 6));
    EXPECT_EQ(static_cast<CControl*>(view)->getMin(), -1);
    EXPECT_EQ(controller.customViewNames, Names{"Meter"});
    // A custom view is verified like any built view, before the template root that holds it.
    EXPECT_EQ(controller.verified, (Names{"m", "T"}));
}

// The custom view is a control, not a knob: what a knob alone reads is
// skipped, what every control reads still applies.
TEST_F(ControllerHooks, CustomViewOfABaseClassReadsOnlyWhatItIs)
{
    controller.makeView = [](const std::string&) { return new CControl(CRect()); };
    Owned<CView> root = build(R"(<view custom-view-name="Meter" class="CKnob" size="3, 4" max-value="8"
                                       angle-range="10"/>)");
    CView* view = onlyChild(root.get());
    ASSERT_NE(view, nullptr);
    // The declared class is not forced on the view: the controller's CControl stays, so the
    // knob-only angle-range has nothing to apply to.
    EXPECT_FALSE(view->isTypeOf("CKnob"));
    // With no origin given, the size alone sets the rectangle from (0, 0).
    EXPECT_EQ(view->getViewSize(), CRect(0, 0, 3, 4));
    EXPECT_EQ(static_cast<CControl*>(view)->getMax(), 8);
}

TEST_F(ControllerHooks, CustomViewOfAnUnknownClassReadsViewAttributes)
{
    // With a custom view supplied, an unknown declared class does not stop the node; compare
    // UnknownClassBuildsNothingForItsNodeButSiblingsStay, where no custom view is given.
    controller.makeView = [](const std::string&) { return new CView(CRect()); };
    Owned<CView> root =
        build(R"(<view custom-view-name="Scope" class="Oscilloscope" origin="5, 5" size="2, 2"/>)");
    CView* view = onlyChild(root.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), CRect(5, 5, 7, 7));
}

TEST_F(ControllerHooks, NoCustomViewBuildsTheDeclaredClass)
{
    // makeView is unset, so the controller answers null and the description falls back to building
    // the declared CKnob.
    Owned<CView> root =
        build(R"(<view custom-view-name="Other" class="CKnob" size="3, 4" angle-range="180"/>)");
    auto* knob = dynamic_cast<CKnob*>(onlyChild(root.get()));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getViewSize(), CRect(0, 0, 3, 4));
    EXPECT_FLOAT_EQ(knob->getRangeAngle(), 3.1415927f); // 180 degrees
    // The controller is still asked for the custom view even though it gives none.
    EXPECT_EQ(controller.customViewNames, Names{"Other"});
}

// Verified after its children, so a container is verified last.
TEST_F(ControllerHooks, EveryViewIsVerifiedAfterItsChildren)
{
    // Two levels: container "box" holds "a" and "b", and "c" is its sibling under the template
    // root.
    Owned<CView> root = build(R"(
        <view class="CViewContainer" test-id="box">
          <view class="CControl" test-id="a"/>
          <view class="CView" test-id="b"/>
        </view>
        <view class="CControl" test-id="c"/>)");
    ASSERT_TRUE(root);
    // Post-order: each child before its parent, and the template root "T" after everything.
    EXPECT_EQ(controller.verified, (Names{"a", "b", "box", "c", "T"}));
    // Five entries, one per verified node, each showing the fixture's controller named as in
    // charge at that moment.
    EXPECT_EQ(controller.inChargeAtVerify, std::vector<bool>(5, true));
}

TEST_F(ControllerHooks, VerifyViewMayReplaceOrDropAView)
{
    CView* replacement = nullptr;
    // "swap" is answered with a new 9 x 9 view, "drop" with null, and every other id with the view
    // it was given.
    controller.replaceView = [&replacement](CView* view, const std::string& id) -> CView* {
        if (id == "swap") {
            return replacement = new CView(CRect(0, 0, 9, 9));
        }
        return id == "drop" ? nullptr : view;
    };
    Owned<CView> root = build(R"(
        <view class="CControl" test-id="swap"/>
        <view class="CControl" test-id="drop"/>
        <view class="CControl" test-id="keep"/>)");
    CViewContainer* container = asContainer(root.get());
    ASSERT_NE(container, nullptr);
    // Three nodes minus the dropped one leaves two children.
    ASSERT_EQ(container->getNbViews(), 2);
    // The replacement takes the first slot and "keep" follows, so the order of the nodes is
    // preserved.
    EXPECT_EQ(container->getView(0), replacement);
    EXPECT_TRUE(container->getView(1)->isTypeOf("CControl"));
}

TEST_F(ControllerHooks, SubControllerTakesChargeOfItsNodeAndBelow)
{
    bool subDeleted = false;
    FakeController* sub = nullptr;
    // The flag is set by the sub-controller's destructor, which shows when its owner deletes it.
    controller.makeSubController = [&](const std::string&) { return sub = new FakeController(&subDeleted); };
    // "box" asks for both a sub-controller and a custom view; the sub-controller is made first, so
    // the custom-view request goes to it.
    Owned<CView> root = build(R"(
        <view class="CViewContainer" sub-controller="Pad" test-id="box" custom-view-name="Box">
          <view class="CControl" control-tag="Rate" test-id="inner"/>
        </view>
        <view class="CControl" control-tag="Depth" test-id="outer"/>)");
    CViewContainer* container = asContainer(root.get());
    ASSERT_NE(container, nullptr);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(container->getNbViews(), 2);

    EXPECT_EQ(controller.subControllerNames, Names{"Pad"});
    EXPECT_EQ(sub->customViewNames, Names{"Box"});
    // The outer controller is not asked for the custom view of a node that has its own
    // sub-controller.
    EXPECT_TRUE(controller.customViewNames.empty());
    // The sub-controller verifies its own node and everything below it; the outer controller never
    // sees "inner" or "box".
    EXPECT_EQ(sub->verified, (Names{"inner", "box"}));
    EXPECT_EQ(sub->inChargeAtVerify, std::vector<bool>(2, true));
    EXPECT_EQ(controller.verified, (Names{"outer", "T"}));
    // Each control's listener is asked of the controller in charge at that node: "Rate" inside the
    // box, "Depth" outside it.
    EXPECT_EQ(sub->listenerNames, Names{"Rate"});
    EXPECT_EQ(controller.listenerNames, Names{"Depth"});

    CView* box = container->getView(0);
    // The view the sub-controller was made for holds it.
    EXPECT_EQ(box->getController(), sub);
    auto* inner = dynamic_cast<CControl*>(asContainer(box)->getView(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getListener(), &sub->listener);
    EXPECT_EQ(static_cast<CControl*>(container->getView(1))->getListener(), &controller.listener);

    EXPECT_FALSE(subDeleted);
    root.reset();
    // Destroying the tree deletes the sub-controller along with the view that holds it.
    EXPECT_TRUE(subDeleted);
}

TEST_F(ControllerHooks, SubControllerOfANodeBuildingNothingIsDeleted)
{
    bool subDeleted = false;
    controller.makeSubController = [&](const std::string&) { return new FakeController(&subDeleted); };
    // The class is unknown and no custom view is supplied, so the node builds nothing.
    Owned<CView> root = build(R"(<view class="CNoSuchClass" sub-controller="Pad"/>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(controller.subControllerNames, Names{"Pad"});
    // With no view to hold it, the sub-controller made for the node is deleted during the build.
    EXPECT_TRUE(subDeleted);
    EXPECT_EQ(asContainer(root.get())->getNbViews(), 0);
}

TEST_F(ControllerHooks, NoSubControllerLeavesTheControllerInCharge)
{
    // makeSubController is unset, so createSubController answers null for "Pad".
    Owned<CView> root = build(R"(
        <view class="CViewContainer" sub-controller="Pad" test-id="box">
          <view class="CControl" control-tag="Rate" test-id="inner"/>
        </view>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(controller.verified, (Names{"inner", "box", "T"}));
    EXPECT_EQ(controller.listenerNames, Names{"Rate"});
    // No sub-controller was made, so the view holds no controller.
    EXPECT_EQ(onlyChild(root.get())->getController(), nullptr);
}

TEST_F(ControllerHooks, UnknownClassBuildsNothingForItsNodeButSiblingsStay)
{
    // An unknown class, a view with no class, and a valid control, all under the template root.
    Owned<CView> root = build(R"(
        <view class="CNoSuchClass" test-id="x"><view class="CControl" test-id="inside"/></view>
        <view test-id="classless"/>
        <view class="CControl" test-id="sibling" origin="3, 3"/>)");
    CView* sibling = onlyChild(root.get());
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->getViewSize().getTopLeft(), CPoint(3, 3));
    // Neither the unknown node, its child "inside" nor the classless node reach verifyView; only
    // the node that was built and the root do.
    EXPECT_EQ(controller.verified, (Names{"sibling", "T"}));
}

TEST_F(ControllerHooks, MissingTemplateGivesNullAndAsksNothing)
{
    // An empty body still gives a parsable file with the template "T".
    description = files.loadTemplate("");
    ASSERT_TRUE(description);
    // Asking for a template the file lacks gives null before any hook is called.
    EXPECT_EQ(description->createView("Nope", &controller), nullptr);
    EXPECT_TRUE(controller.verified.empty());
}

// A controller may build another template from inside a build; the outer
// build then goes on with its own controller in charge.
TEST_F(ControllerHooks, NestedBuildLeavesTheOuterControllerInCharge)
{
    // Written in full instead of through loadTemplate, so that it can hold a second template,
    // "Inner".
    description = files.load(std::string("<vstgui-ui-description>") + kTables + R"(
        <template name="T" size="10, 10" test-id="T">
          <view custom-view-name="Nested" class="CView" test-id="slot"/>
          <view class="CControl" control-tag="Depth" test-id="after"/>
        </template>
        <template name="Inner" size="5, 5" test-id="Inner">
          <view class="CControl" control-tag="Rate" test-id="innerControl"/>
        </template>
      </vstgui-ui-description>)");
    ASSERT_TRUE(description);
    FakeController innerController;
    // The custom view for "slot" is a complete build of "Inner" under its own controller, started
    // while "T" is still being built.
    controller.makeView = [&](const std::string&) {
        return description->createView("Inner", &innerController);
    };
    Owned<CView> root(description->createView("T", &controller));
    ASSERT_TRUE(root);
    EXPECT_EQ(innerController.listenerNames, Names{"Rate"});
    EXPECT_EQ(innerController.verified, (Names{"innerControl", "Inner"}));
    EXPECT_EQ(controller.listenerNames, Names{"Depth"});
    // "slot" is verified by the outer controller even though its view came from the inner build.
    EXPECT_EQ(controller.verified, (Names{"slot", "after", "T"}));
    // Three entries, all true: after the inner build returns, the outer controller is named as in
    // charge again.
    EXPECT_EQ(controller.inChargeAtVerify, std::vector<bool>(3, true));
    // Once the build is over, the description names no controller as in charge.
    EXPECT_EQ(description->getController(), nullptr);
}

} // namespace
