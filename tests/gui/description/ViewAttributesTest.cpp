// The attributes every view, container and control reads: one small
// template per rule, built and checked through the view's own getters, and
// drawn where what matters is what shows.
#include <gtest/gtest.h>

#include <string>

#include "CControl.h"
#include "CViewContainer.h"
#include "DescriptionTestSupport.h"

namespace {

using namespace DescriptionTest;

// Adds nothing to AttributeCases. Each AttributeCase below gives a test name, one view's XML and a
// check that receives the view built from it.
class ViewAttributes : public AttributeCases
{
};

// Every case runs this same body: it builds the case's one view through the description and hands
// it to that case's check. caseName turns each case into the test's name.
TEST_P(ViewAttributes, BuildAsDescribed) { buildAndCheck(); }

// A default CControl: value range 0..1, default 0.5, wheel step 0.1.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewAttributes,
    ::testing::Values(
        // right = 10 + 30, bottom = 20 + 40
        AttributeCase{"OriginAndSize", R"(<view class="CView" origin="10, 20" size="30, 40"/>)",
                      [](CView& v) {
                          EXPECT_EQ(v.getViewSize(), CRect(10, 20, 40, 60));
                          // No attribute sets the mouseable area apart here, so it follows the
                          // view size and lands on the same rectangle.
                          EXPECT_EQ(v.getMouseableArea(), CRect(10, 20, 40, 60));
                      }},
        AttributeCase{"PointsWithoutSpaces", R"(<view class="CView" origin="1,2" size=" 3 ,4 "/>)",
                      [](CView& v) { EXPECT_EQ(v.getViewSize(), CRect(1, 2, 4, 6)); }},
        AttributeCase{"SizeAloneAtTheOrigin", R"(<view class="CView" size="30, 40"/>)",
                      [](CView& v) { EXPECT_EQ(v.getViewSize(), CRect(0, 0, 30, 40)); }},
        AttributeCase{"BadSizeKeepsTheOrigin", R"(<view class="CView" origin="5, 6" size="30"/>)",
                      [](CView& v) { EXPECT_EQ(v.getViewSize(), CRect(5, 6, 5, 6)); }},
        AttributeCase{"NegativeSizeIgnored", R"(<view class="CView" size="-30, 40"/>)",
                      [](CView& v) { EXPECT_EQ(v.getViewSize(), CRect()); }},
        AttributeCase{"MouseDisabledAndHidden",
                      R"(<view class="CView" mouse-enabled="false" visible="false"/>)",
                      [](CView& v) {
                          // The exact words true and false are read, and here both flags turn off
                          // from their defaults.
                          EXPECT_FALSE(v.getMouseEnabled());
                          EXPECT_FALSE(v.isVisible());
                      }},
        AttributeCase{"BoolsOtherThanTrueOrFalseIgnored",
                      R"(<view class="CView" mouse-enabled="no" visible="False"/>)",
                      [](CView& v) {
                          // Neither no nor the capitalised False counts as false, so both flags
                          // keep their defaults of enabled and visible.
                          EXPECT_TRUE(v.getMouseEnabled());
                          EXPECT_TRUE(v.isVisible());
                      }},
        AttributeCase{"BitmapsByName", R"(<view class="CView" bitmap="red" disabled-bitmap="handle"/>)",
                      [](CView& v) {
                          // Each name resolves through the description's bitmap list: red gives a
                          // 4 by 4 bitmap and handle a 10 by 10 one. ASSERT_NE stops the case
                          // before a null is dereferenced.
                          ASSERT_NE(v.getBackground(), nullptr);
                          EXPECT_EQ(v.getBackground()->getSize(), CPoint(4, 4));
                          ASSERT_NE(v.getDisabledBackground(), nullptr);
                          EXPECT_EQ(v.getDisabledBackground()->getSize(), CPoint(10, 10));
                      }},
        AttributeCase{"MissingBitmapFileIgnored", R"(<view class="CView" size="5, 5" bitmap="gone"/>)",
                      [](CView& v) {
                          // A bitmap whose file can't be loaded leaves the background null but
                          // does not drop the view, whose size of 5 by 5 still applies.
                          EXPECT_EQ(v.getBackground(), nullptr);
                          EXPECT_EQ(v.getViewSize(), CRect(0, 0, 5, 5));
                      }},
        AttributeCase{"UnknownBitmapNameIgnored", R"(<view class="CView" bitmap="blue"/>)",
                      [](CView& v) { EXPECT_EQ(v.getBackground(), nullptr); }},
        AttributeCase{"Opacity", R"(<view class="CView" opacity="0.25"/>)",
                      [](CView& v) { EXPECT_EQ(v.getAlphaValue(), 0.25f); }},
        AttributeCase{"OpacityOutOfRangeIgnored", R"(<view class="CView" opacity="1.5"/>)",
                      [](CView& v) { EXPECT_EQ(v.getAlphaValue(), 1.0f); }},
        AttributeCase{"BackgroundColorByName", R"(<view class="CViewContainer" background-color="panel"/>)",
                      [](CView& v) {
                          // The name is looked up among the description's colours, where panel
                          // stands for 0x20, 0x24, 0x2a.
                          EXPECT_EQ(as<CViewContainer>(v).getBackgroundColor(), CColor(0x20, 0x24, 0x2a));
                      }},
        AttributeCase{"BackgroundColorRgba", R"(<view class="CViewContainer" background-color="#11223344"/>)",
                      [](CView& v) {
                          // The eight hex digits after the hash read as red, green, blue and
                          // alpha, in that order.
                          EXPECT_EQ(as<CViewContainer>(v).getBackgroundColor(),
                                    CColor(0x11, 0x22, 0x33, 0x44));
                      }},
        AttributeCase{
            "BackgroundColorUnknownIgnored", R"(<view class="CViewContainer" background-color="paper"/>)",
            [](CView& v) { EXPECT_EQ(as<CViewContainer>(v).getBackgroundColor(), kTransparentCColor); }},
        AttributeCase{"ControlRangeAndDefault",
                      R"(<view class="CControl" min-value="-1" max-value="4" default-value="2.5"
                               wheel-inc-value="0.25"/>)",
                      [](CView& v) {
                          // Each attribute lands in its own getter, and a minimum below zero is
                          // accepted as written.
                          EXPECT_EQ(as<CControl>(v).getMin(), -1.0f);
                          EXPECT_EQ(as<CControl>(v).getMax(), 4.0f);
                          EXPECT_EQ(as<CControl>(v).getDefaultValue(), 2.5f);
                          EXPECT_EQ(as<CControl>(v).getWheelInc(), 0.25f);
                      }},
        AttributeCase{"ControlBadNumbersIgnored",
                      R"(<view class="CControl" min-value="low" max-value="2x" default-value=""/>)",
                      [](CView& v) {
                          // Text that does not parse as a number in full leaves each default in
                          // place: low and the partly numeric 2x are both refused rather than read
                          // as 0 or 2.
                          EXPECT_EQ(as<CControl>(v).getMin(), 0.0f);
                          EXPECT_EQ(as<CControl>(v).getMax(), 1.0f);
                          EXPECT_EQ(as<CControl>(v).getDefaultValue(), 0.5f);
                      }},
        AttributeCase{"ViewIgnoresControlAttributes",
                      R"(<view class="CView" min-value="3" control-tag="Rate"/>)",
                      [](CView& v) { EXPECT_EQ(dynamic_cast<CControl*>(&v), nullptr); }}),
    caseName);

// Draws whole templates offscreen and checks pixels, for what the getters can't show.
class DescribedDrawing : public ::testing::Test
{
protected:
    // Builds each test's description from template text. The template it makes is created below
    // under the name T.
    DescriptionFiles files;
};

// What shows: the container's colour fills it, the named bitmap sits at the
// view's origin, and outside both the image stays clear.
TEST_F(DescribedDrawing, BackgroundColorAndBitmapShow)
{
    // The container covers 10..30 on both axes and the 4 by 4 view covers 50..54, leaving clear
    // pixels around and between them.
    Owned<UIDescription> description = files.loadTemplate(R"(
        <view class="CViewContainer" origin="10, 10" size="20, 20" background-color="#0000ffff"/>
        <view class="CView" origin="50, 50" size="4, 4" bitmap="red"/>)");
    ASSERT_TRUE(description);
    Owned<CView> root(description->createView("T", nullptr));
    ASSERT_TRUE(root);
    Surface image = render(root.get());
    // Point 20, 20 falls inside the container's 10..30 square, and #0000ffff is opaque blue.
    EXPECT_TRUE(looksLike(pixelAt(image.get(), 20, 20), CColor(0, 0, 255)));
    // Point 51, 52 lies within the bitmap's 50..54 square at the view's origin.
    EXPECT_TRUE(looksLike(pixelAt(image.get(), 51, 52), kRed));
    // Zero alpha means nothing was drawn there; 5, 5 is above and to the left of the container.
    EXPECT_EQ(pixelAt(image.get(), 5, 5).alpha, 0);
    // Point 55, 55 is just past the 4 by 4 view's far edge at 54.
    EXPECT_EQ(pixelAt(image.get(), 55, 55).alpha, 0);
}

TEST_F(DescribedDrawing, TemplateRootTakesItsSizeAndColor)
{
    // The body is empty and carries attributes for the template root alone. The root's 100 by 80
    // size comes from loadTemplate, and its colour from the name ink.
    Owned<UIDescription> description = files.loadTemplate("", R"(background-color="ink")");
    ASSERT_TRUE(description);
    Owned<CView> root(description->createView("T", nullptr));
    ASSERT_TRUE(root);
    // The root takes the template's own size, starting at 0, 0.
    EXPECT_EQ(root->getViewSize(), CRect(0, 0, 100, 80));
    Surface image = render(root.get());
    EXPECT_EQ(surfaceWidth(image.get()), 100);
    EXPECT_EQ(surfaceHeight(image.get()), 80);
    // Point 99, 79 is the last pixel inside 100 by 80, so the named colour fills the root right to
    // its far corner.
    EXPECT_TRUE(looksLike(pixelAt(image.get(), 99, 79), CColor(0x10, 0x20, 0x30)));
}

} // namespace
