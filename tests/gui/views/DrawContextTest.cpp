// Shapes and text drawn straight on an image through CDrawContext.
#include <gtest/gtest.h>

#include <cairo.h>

#include "CDrawContext.h"
#include "GuiTestSupport.h"

namespace GuiTest {
namespace {

constexpr CColor kNone(0, 0, 0, 0);

// A transparent 100x60 image (at scale 1) and a context drawing on it.
class DrawContextTest : public ::testing::Test
{
protected:
    // Each test starts on a 100x60 image at scale 1. A test may call open again to switch scales,
    // and TearDown closes whatever is open.
    void SetUp() override { open(1.0); }
    void TearDown() override { closeContext(); }

    // The previous CDrawContext and cairo_t are closed first. The new image is 100x60 times scale,
    // so 200x120 at scale 2.
    void open(double scale)
    {
        closeContext();
        image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(100 * scale),
                                               static_cast<int>(60 * scale)));
        cr = cairo_create(image.get());
        context = std::make_unique<CDrawContext>(cr, scale);
    }
    // The CDrawContext is dropped before the cairo_t it was built on. As DrawContextState shows,
    // the context puts cairo's state back when it goes, so the cairo_t must still exist then.
    void closeContext()
    {
        context.reset();
        if (cr) {
            cairo_destroy(cr);
            cr = nullptr;
        }
    }
    // Pixels of any colour (alpha above zero) in columns x0..x1-1, rows y0..y1-1.
    int inkIn(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += pixelAt(image.get(), x, y).alpha > 0 ? 1 : 0;
            }
        }
        return count;
    }

    Surface image;
    cairo_t* cr = nullptr;
    std::unique_ptr<CDrawContext> context;
};

TEST_F(DrawContextTest, OnePixelFrameLiesOnTheRectanglesOwnEdgePixels)
{
    context->setFrameColor(kBlackCColor);
    // A 1 pixel frame on (10,10)-(30,30) lights columns and rows 10 and 29, the rectangle's own
    // edge pixels. Pixel 30 stays clear, so the stroke stays inside the rectangle.
    context->drawRect(CRect(10, 10, 30, 30));
    EXPECT_PIXEL(image.get(), 10, 10, kBlackCColor);
    EXPECT_PIXEL(image.get(), 29, 10, kBlackCColor);
    EXPECT_PIXEL(image.get(), 10, 29, kBlackCColor);
    EXPECT_PIXEL(image.get(), 29, 29, kBlackCColor);
    EXPECT_PIXEL(image.get(), 11, 11, kNone);
    EXPECT_PIXEL(image.get(), 9, 9, kNone);
    EXPECT_PIXEL(image.get(), 30, 30, kNone);
}

TEST_F(DrawContextTest, WiderFrameGrowsInwards)
{
    // No colour is set, so the default frame colour, black, is used. Width 2 covers pixels 10 to
    // 11 and 28 to 29 on each side, leaving 12 clear inside.
    context->setLineWidth(2);
    context->drawRect(CRect(10, 10, 30, 30));
    EXPECT_PIXEL(image.get(), 11, 11, kBlackCColor);
    EXPECT_PIXEL(image.get(), 28, 28, kBlackCColor);
    EXPECT_PIXEL(image.get(), 12, 12, kNone);
    EXPECT_PIXEL(image.get(), 30, 30, kNone);
}

TEST_F(DrawContextTest, FilledAndStrokedUsesBothColours)
{
    context->setFillColor(kRedCColor);
    context->setFrameColor(kBlueCColor);
    // The stroke lies over the fill: the edge pixel is the frame colour and the centre is the fill
    // colour.
    context->drawRect(CRect(10, 10, 30, 30), kDrawFilledAndStroked);
    EXPECT_PIXEL(image.get(), 10, 10, kBlueCColor);
    EXPECT_PIXEL(image.get(), 20, 20, kRedCColor);
}

TEST_F(DrawContextTest, OnePixelLineCoversOneRow)
{
    // The default 1 pixel line lies exactly on row 5, with no spread into rows 4 or 6.
    context->drawLine(CPoint(0, 5), CPoint(20, 5));
    EXPECT_PIXEL(image.get(), 10, 5, kBlackCColor);
    EXPECT_PIXEL(image.get(), 10, 4, kNone);
    EXPECT_PIXEL(image.get(), 10, 6, kNone);
}

TEST_F(DrawContextTest, FilledShapesCoverTheirInsideOnly)
{
    context->setFillColor(kGreenCColor);
    // A triangle with its right angle at the origin: (5, 5) lies inside, (35, 35) beyond the hypotenuse.
    context->drawPolygon({CPoint(0, 0), CPoint(40, 0), CPoint(0, 40)}, kDrawFilled);
    EXPECT_PIXEL(image.get(), 5, 5, kGreenCColor);
    EXPECT_PIXEL(image.get(), 35, 35, kNone);

    // An ellipse in (50,0)-(90,20): its centre is inside, its corners are not.
    context->drawEllipse(CRect(50, 0, 90, 20), kDrawFilled);
    EXPECT_PIXEL(image.get(), 70, 10, kGreenCColor);
    EXPECT_PIXEL(image.get(), 51, 1, kNone);
}

TEST_F(DrawContextTest, FilledArcIsThePieSliceClockwiseFromThreeOClock)
{
    context->setFillColor(kRedCColor);
    // 0 to 90 degrees, y pointing down: the lower right quarter.
    context->drawArc(CRect(0, 0, 40, 40), 0, 90, kDrawFilled);
    EXPECT_PIXEL(image.get(), 30, 30, kRedCColor);
    EXPECT_PIXEL(image.get(), 30, 10, kNone);
    EXPECT_PIXEL(image.get(), 10, 30, kNone);
}

TEST_F(DrawContextTest, GlobalAlphaScalesEveryColour)
{
    context->setGlobalAlpha(0.5f);
    context->setFillColor(kRedCColor);
    context->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    // Red's alpha of 255 times 0.5 is 127.5, which the 8-bit image stores as 128.
    EXPECT_PIXEL(image.get(), 5, 5, CColor(255, 0, 0, 128));
}

TEST_F(DrawContextTest, ClipHoldsUntilItsStateIsRestored)
{
    context->setFillColor(kRedCColor);
    // The clip is set after the save, so restoreGlobalState removes it. The second fill then
    // reaches (15,15).
    context->saveGlobalState();
    context->setClipRect(CRect(0, 0, 10, 10));
    context->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
    EXPECT_PIXEL(image.get(), 15, 15, kNone);
    context->restoreGlobalState();
    context->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
    EXPECT_PIXEL(image.get(), 15, 15, kRedCColor);
}

TEST_F(DrawContextTest, ScaleTwoDoublesEveryCoordinate)
{
    // The scale 2 image is 200x120, and the rectangle (5,5)-(10,10) covers device pixels 10 to 19.
    open(2.0);
    context->setFillColor(kRedCColor);
    context->drawRect(CRect(5, 5, 10, 10), kDrawFilled);
    EXPECT_PIXEL(image.get(), 10, 10, kRedCColor);
    EXPECT_PIXEL(image.get(), 19, 19, kRedCColor);
    EXPECT_PIXEL(image.get(), 9, 9, kNone);
    EXPECT_PIXEL(image.get(), 20, 20, kNone);
}

TEST(DrawContextState, LeavesTheCairoContextAsItFoundIt)
{
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 120));
    cairo_t* cr = cairo_create(image.get());
    {
        CDrawContext context(cr, 2.0);
        context.saveGlobalState();
        context.setClipRect(CRect(0, 0, 1, 1)); // left open on purpose
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    EXPECT_EQ(matrix.xx, 1.0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    EXPECT_EQ(x1, 200.0);
    cairo_destroy(cr);
}

TEST_F(DrawContextTest, TextStaysInsideItsRectangle)
{
    context->setFontColor(kBlackCColor);
    // A string far wider than 40 pixels gives ink inside the rectangle and none in the four bands
    // around it, so drawString clips to its rectangle.
    context->drawString("WWWWWWWWWWWWWWWWWWWWWWWW", CRect(20, 20, 60, 40));
    EXPECT_GT(inkIn(20, 20, 60, 40), 0);
    EXPECT_EQ(inkIn(0, 0, 100, 20), 0);
    EXPECT_EQ(inkIn(0, 40, 100, 60), 0);
    EXPECT_EQ(inkIn(0, 20, 20, 40), 0);
    EXPECT_EQ(inkIn(60, 20, 100, 40), 0);
}

struct AlignCase
{
    const char* name;
    CHoriTxtAlign align;
    // Where the ink lies in the 100 wide rectangle: columns lo..hi-1.
    int lo;
    int hi;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignment : public DrawContextTest, public ::testing::WithParamInterface<AlignCase>
{
};

// "ii" at 12 pixels is well under 30 wide, so it stays within a third.
TEST_P(TextAlignment, PlacesTheInk)
{
    // Only the horizontal placement is checked here: ink only in columns lo to hi-1, and none left
    // or right of them.
    context->drawString("ii", CRect(0, 0, 100, 60), GetParam().align);
    EXPECT_GT(inkIn(GetParam().lo, 0, GetParam().hi, 60), 0);
    EXPECT_EQ(inkIn(0, 0, GetParam().lo, 60) + inkIn(GetParam().hi, 0, 100, 60), 0);
}

INSTANTIATE_TEST_SUITE_P(DrawContext, TextAlignment,
                         ::testing::Values(AlignCase{"Left", kLeftText, 0, 30},
                                           AlignCase{"Center", kCenterText, 35, 65},
                                           AlignCase{"Right", kRightText, 70, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawContextTest, TextIsCentredVertically)
{
    context->drawString("Hx", CRect(0, 0, 100, 60));
    // The ink of 12 pixel text centred in 60 rows stays well away from both edges.
    EXPECT_GT(inkIn(0, 20, 100, 40), 0);
    // Rows 0 to 14 and 45 to 59 must stay empty.
    EXPECT_EQ(inkIn(0, 0, 100, 15) + inkIn(0, 45, 100, 60), 0);
}

TEST_F(DrawContextTest, StringWidthGrowsWithTextAndSize)
{
    const CCoord one = context->getStringWidth("W");
    const CCoord two = context->getStringWidth("WW");
    EXPECT_GT(one, 0);
    // "WW" is about twice as wide as "W", within 1 pixel, because widths add up per glyph.
    EXPECT_NEAR(two, 2 * one, 1.0);
    // The font is read, its size doubled and set again. The width of "WW" must then roughly
    // double, within 10 percent, and an empty string measures 0.
    CFontDesc big = context->getFont();
    big.size *= 2;
    context->setFont(big);
    EXPECT_NEAR(context->getStringWidth("WW"), 2 * two, 0.1 * two);
    EXPECT_EQ(context->getStringWidth(""), 0);
}

} // namespace
} // namespace GuiTest
