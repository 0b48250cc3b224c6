// What a view tree looks like rendered offscreen: order, clipping, nesting,
// transparency and bitmaps, checked at chosen pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include "CFrame.h"
#include "CViewContainer.h"
#include "GuiTestSupport.h"
#include "ProbeView.h"

namespace GuiTest {
namespace {

// All four channels zero, which is the value of a pixel that nothing has painted on a new ARGB32
// surface.
constexpr CColor kNone(0, 0, 0, 0);

// A 100x100 frame on white.
class ViewDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.reset(new CFrame(CRect(0, 0, 100, 100)));
        frame->setBackgroundColor(kWhiteCColor);
    }

    Owned<CFrame> frame;
};

TEST_F(ViewDrawing, LaterChildrenDrawOverEarlierOnes)
{
    // Blue is added second and draws later, so their overlap from 30 to 50 comes out blue.
    frame->addView(new ProbeView(CRect(10, 10, 50, 50), kRedCColor));
    frame->addView(new ProbeView(CRect(30, 30, 70, 70), kBlueCColor));
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 20, 20, kRedCColor);
    EXPECT_PIXEL(image.get(), 40, 40, kBlueCColor);
    EXPECT_PIXEL(image.get(), 69, 69, kBlueCColor);
    // Right and bottom edges are exclusive: pixel 69 lies inside and pixel 70 outside.
    EXPECT_PIXEL(image.get(), 70, 70, kWhiteCColor);
}

TEST_F(ViewDrawing, ChildCannotPaintOutsideItsRectangle)
{
    auto* probe = new ProbeView(CRect(10, 10, 20, 20), kGreenCColor);
    // The fill grows 5 pixels each way, but the clip holds it to 10..20, so pixel columns 9 and 20
    // and row 20 stay white.
    probe->overdraw = 5;
    frame->addView(probe);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 10, 15, kGreenCColor);
    EXPECT_PIXEL(image.get(), 19, 19, kGreenCColor);
    EXPECT_PIXEL(image.get(), 9, 15, kWhiteCColor);
    EXPECT_PIXEL(image.get(), 20, 15, kWhiteCColor);
    EXPECT_PIXEL(image.get(), 15, 20, kWhiteCColor);
}

TEST_F(ViewDrawing, NestedChildrenAreDrawnAtTheirContainersOrigin)
{
    auto* container = new CViewContainer(CRect(40, 40, 90, 90));
    container->setBackgroundColor(kGreyCColor);
    // Child rectangles are relative to the container, so 5,5 lands at 45,45 in the frame.
    container->addView(new ProbeView(CRect(5, 5, 15, 15), kRedCColor));
    // Reaches past the container's right and bottom edges (frame 85..100).
    container->addView(new ProbeView(CRect(45, 45, 60, 60), kBlueCColor));
    frame->addView(container);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 39, 39, kWhiteCColor);
    EXPECT_PIXEL(image.get(), 44, 44, kGreyCColor);
    EXPECT_PIXEL(image.get(), 45, 45, kRedCColor);
    EXPECT_PIXEL(image.get(), 54, 54, kRedCColor);
    EXPECT_PIXEL(image.get(), 55, 55, kGreyCColor);
    // Blue is clipped at the container's edge: pixel 89 is still blue and pixel 90 is white.
    EXPECT_PIXEL(image.get(), 89, 89, kBlueCColor);
    EXPECT_PIXEL(image.get(), 90, 90, kWhiteCColor);
}

TEST_F(ViewDrawing, HiddenChildIsNotDrawn)
{
    auto* probe = new ProbeView(CRect(10, 10, 50, 50), kRedCColor);
    frame->addView(probe);
    probe->setVisible(false);
    Surface image = render(frame.get());
    EXPECT_PIXEL(image.get(), 20, 20, kWhiteCColor);
}

TEST_F(ViewDrawing, HalfTransparentChildBlendsWithWhatIsBelow)
{
    auto* probe = new ProbeView(CRect(10, 10, 50, 50), kRedCColor);
    probe->setAlphaValue(0.5f);
    frame->addView(probe);
    Surface image = render(frame.get());
    // Half red over white: 255, and 255 / 2 = 127.5 for green and blue.
    EXPECT_PIXEL(image.get(), 20, 20, CColor(255, 128, 128));
}

TEST_F(ViewDrawing, OnlyTheUpdateRectangleIsDrawn)
{
    frame->addView(new ProbeView(CRect(0, 0, 100, 100), kRedCColor));
    // Drawn straight onto a new transparent surface, so pixels outside the update rectangle keep
    // their zeros instead of the white background.
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100));
    cairo_t* cr = cairo_create(image.get());
    {
        // Scoped so that the draw context ends before cr is destroyed.
        CDrawContext context(cr);
        // Only x 0..50 is requested; the view covers everything, yet column 50 stays untouched.
        frame->platformDrawRect(&context, CRect(0, 0, 50, 100));
    }
    cairo_destroy(cr);
    EXPECT_PIXEL(image.get(), 49, 50, kRedCColor);
    EXPECT_PIXEL(image.get(), 50, 50, kNone);
}

TEST_F(ViewDrawing, FrameAtScaleTwoDoublesTheImage)
{
    frame->addView(new ProbeView(CRect(10, 10, 20, 20), kRedCColor));
    // At scale 2, frame point 10 maps to pixel 20 and point 20 to pixel 40, so pixels 20..39 are
    // red.
    Surface image = render(frame.get(), 2.0);
    EXPECT_EQ(surfaceWidth(image.get()), 200);
    EXPECT_EQ(surfaceHeight(image.get()), 200);
    EXPECT_PIXEL(image.get(), 20, 20, kRedCColor);
    EXPECT_PIXEL(image.get(), 39, 39, kRedCColor);
    EXPECT_PIXEL(image.get(), 40, 40, kWhiteCColor);
    EXPECT_PIXEL(image.get(), 19, 19, kWhiteCColor);
}

TEST(OffscreenRender, ViewIsDrawnWithItsTopLeftAtTheOrigin)
{
    ProbeView probe(CRect(30, 40, 40, 45), kBlueCColor);
    // Rendered on its own, the view's top-left corner 30,40 becomes pixel 0,0.
    Surface image = render(&probe, 1.5);
    // 10 x 5 at scale 1.5: 15 x 7.5, rounded up.
    EXPECT_EQ(surfaceWidth(image.get()), 15);
    EXPECT_EQ(surfaceHeight(image.get()), 8);
    EXPECT_PIXEL(image.get(), 0, 0, kBlueCColor);
    EXPECT_PIXEL(image.get(), 14, 6, kBlueCColor);
}

TEST(OffscreenRender, RefusesNoViewAndScaleZero)
{
    ProbeView probe(CRect(0, 0, 10, 10));
    // A null view and a zero scale each give a null surface.
    EXPECT_EQ(render(nullptr).get(), nullptr);
    EXPECT_EQ(render(&probe, 0.0).get(), nullptr);
}

} // namespace
} // namespace GuiTest
