// Bitmaps: reading PNG files, and drawing a part of one, at scale 1 and 2.
#include <gtest/gtest.h>

#include <cairo.h>

#include "CDrawContext.h"
#include "CFrame.h"
#include "GuiTestSupport.h"

namespace GuiTest {
namespace {

// Pixels that nothing was drawn on are compared against this colour, with all four channels zero.
constexpr CColor kNone(0, 0, 0, 0);

// Draws a part of a bitmap, as strip-based controls do.
class BitmapView : public CView
{
public:
    // The offset picks the point of the bitmap that shows at the view's top left corner. With
    // offset (0, 16), for example, strip row 16 appears at the view's first row.
    BitmapView(const CRect& size, CBitmap* bitmap, CPoint offset)
        : CView(size), bitmap(bitmap), offset(offset)
    {
    }
    // The bitmap part fills the view's own rectangle, size, which is in the parent's coordinates.
    // Nothing of it is drawn outside that rectangle.
    void draw(CDrawContext* context) override { context->drawBitmap(bitmap.get(), size, offset); }

private:
    SharedPointer<CBitmap> bitmap;
    CPoint offset;
};

// Each call builds a fresh 40x40 frame holding a single BitmapView and renders it at the given
// scale. The tests then read device pixels, so at scale 2 every coordinate of dest is doubled.
Surface renderBitmapPart(CBitmap* bitmap, const CRect& dest, CPoint offset, double scale)
{
    Owned<CFrame> frame(new CFrame(CRect(0, 0, 40, 40)));
    frame->addView(new BitmapView(dest, bitmap, offset));
    return render(frame.get(), scale);
}

// Four frames, 10 wide and 8 tall, each its own colour (stripColour).
constexpr int kFrameHeight = 8;
// Four frames of height 8 make a 32 row strip: frame i covers rows 8i to 8i+7, so frame 2 is rows
// 16 to 23 and rows 32 and up do not exist.
constexpr int kFrames = 4;

// One strip offset, and the frame expected at each image row from the view's top down to one row
// below it.
struct PartCase
{
    const char* name;
    CCoord offsetY;
    // Colour expected at each of the rows 20 to 28 (28 lies below the view),
    // as the frame index whose colour shows, or -1 for nothing.
    int rows[9];
};

// Lets gtest print a case by its name in failure output, instead of as raw bytes.
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class BitmapPart : public ::testing::TestWithParam<PartCase>
{
};

TEST_P(BitmapPart, ShowsTheRowsFromTheOffsetOn)
{
    Owned<CBitmap> strip(makeStripBitmap(10, kFrameHeight, kFrames));
    // The view (20,20)-(30,28) is 8 rows tall, so image row r shows strip row offsetY + r - 20.
    // With offset 12, row 24 shows strip row 16, which is in frame 2.
    Surface image = renderBitmapPart(strip.get(), CRect(20, 20, 30, 28), CPoint(0, GetParam().offsetY), 1.0);
    for (int row = 0; row < 9; ++row) {
        const int frame = GetParam().rows[row];
        // Column 25 is the middle of the view's columns 20 to 29. Row 28 is expected empty in
        // every case, which checks that the part stays inside its rectangle.
        EXPECT_PIXEL(image.get(), 25, 20 + row, frame < 0 ? kNone : stripColour(frame));
    }
}

INSTANTIATE_TEST_SUITE_P(DrawContext, BitmapPart,
                         ::testing::Values(
                             // Frame 2 starts at row 16 of the strip.
                             PartCase{"WholeFrame", 16, {2, 2, 2, 2, 2, 2, 2, 2, -1}},
                             // Rows 12..19: the lower half of frame 1, then the upper half of frame 2.
                             PartCase{"StraddlingTwoFrames", 12, {1, 1, 1, 1, 2, 2, 2, 2, -1}},
                             // Rows 28..31 exist, 32..35 lie past the strip's end.
                             PartCase{"PastTheEnd", 28, {3, 3, 3, 3, -1, -1, -1, -1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapDrawing, DoubleImageIsUsedAtScaleTwo)
{
    // At scale 1 the red image shows. The second colour is what shows at scale 2, so it belongs to
    // the image kept for that scale.
    Owned<CBitmap> bitmap(makeSolidBitmap(10, 10, kRedCColor, kBlueCColor));
    EXPECT_PIXEL(renderBitmapPart(bitmap.get(), CRect(10, 0, 20, 10), CPoint(), 1.0).get(), 15, 5,
                 kRedCColor);

    // At scale 2 the view (10,0)-(20,10) covers device columns 20 to 39 and rows 0 to 19. (40,19)
    // lies just right of it and (19,10) just left of it.
    Surface doubled = renderBitmapPart(bitmap.get(), CRect(10, 0, 20, 10), CPoint(), 2.0);
    EXPECT_PIXEL(doubled.get(), 20, 0, kBlueCColor);
    EXPECT_PIXEL(doubled.get(), 39, 19, kBlueCColor);
    EXPECT_PIXEL(doubled.get(), 40, 19, kNone);
    EXPECT_PIXEL(doubled.get(), 19, 10, kNone);
}

TEST(BitmapDrawing, SingleImageIsStretchedAtScaleTwo)
{
    // With one colour only, there is no image for scale 2. The 10x10 image is stretched over the
    // same 20x20 device pixels.
    Owned<CBitmap> bitmap(makeSolidBitmap(10, 10, kRedCColor));
    Surface doubled = renderBitmapPart(bitmap.get(), CRect(10, 0, 20, 10), CPoint(), 2.0);
    EXPECT_PIXEL(doubled.get(), 20, 0, kRedCColor);
    EXPECT_PIXEL(doubled.get(), 39, 19, kRedCColor);
    EXPECT_PIXEL(doubled.get(), 40, 19, kNone);
}

struct ScaledStripCase
{
    const char* name;
    bool doubleImage;
};

void PrintTo(const ScaledStripCase& c, std::ostream* os) { *os << c.name; }

class ScaledStrip : public ::testing::TestWithParam<ScaledStripCase>
{
};

// Scaled drawing must not blend in the rows of neighbouring frames.
TEST_P(ScaledStrip, FrameEdgesStayClean)
{
    Owned<CBitmap> strip(makeStripBitmap(10, kFrameHeight, kFrames, {}, GetParam().doubleImage));
    // A view one frame tall (4 to 12), with the offset at kFrameHeight, shows exactly frame 1,
    // strip rows 8 to 15.
    Surface image = renderBitmapPart(strip.get(), CRect(0, 4, 10, 12), CPoint(0, kFrameHeight), 2.0);
    // The view covers rows 8..23 at scale 2.
    EXPECT_PIXEL(image.get(), 5, 7, kNone);
    // The first and last device rows of the view must be frame 1's colour alone. Scaling that
    // sampled rows of frame 0 or frame 2 would tint them.
    EXPECT_PIXEL(image.get(), 5, 8, stripColour(1));
    EXPECT_PIXEL(image.get(), 5, 23, stripColour(1));
    EXPECT_PIXEL(image.get(), 5, 24, kNone);
}

INSTANTIATE_TEST_SUITE_P(BitmapDrawing, ScaledStrip,
                         ::testing::Values(ScaledStripCase{"DoubleImage", true},
                                           ScaledStripCase{"SingleImageStretched", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files

class BitmapLoad : public ::testing::Test
{
protected:
    // ASSERT_TRUE in a helper returns only from the helper. The calling test keeps running after a
    // failed write.
    void writeSolidPng(const std::string& name, int width, int height, const CColor& colour)
    {
        cairo_surface_t* surface = makeSolidSurface(width, height, colour);
        ASSERT_TRUE(dir.writePng(name, surface));
        cairo_surface_destroy(surface);
    }

    TempDirectory dir;
};

TEST_F(BitmapLoad, ReadsSizeFromThePng)
{
    writeSolidPng("knob.png", 12, 30, kRedCColor);
    Owned<CBitmap> bitmap(CBitmap::load(dir.path(), "knob.png"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getWidth(), 12);
    EXPECT_EQ(bitmap->getHeight(), 30);
    // surfaceFor writes the scale of the image it returns into imageScale. Starting it at 0 shows
    // that the call really set it.
    double imageScale = 0;
    // Asking for scale 2 when there is no "@2x" file still gives a surface: the single image,
    // reported as scale 1.
    EXPECT_NE(bitmap->surfaceFor(2.0, imageScale), nullptr);
    EXPECT_EQ(imageScale, 1.0);
}

TEST_F(BitmapLoad, PicksUpTheDoubleImageBesideIt)
{
    writeSolidPng("knob.png", 12, 30, kRedCColor);
    // The doubled file has the same name with "@2x" before the extension, and twice the pixel
    // size. getWidth still reports the single image's 12.
    writeSolidPng("knob@2x.png", 24, 60, kBlueCColor);
    Owned<CBitmap> bitmap(CBitmap::load(dir.path(), "knob.png"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getWidth(), 12);
    double imageScale = 0;
    cairo_surface_t* doubled = bitmap->surfaceFor(2.0, imageScale);
    EXPECT_EQ(imageScale, 2.0);
    EXPECT_EQ(surfaceWidth(doubled), 24);
    cairo_surface_t* single = bitmap->surfaceFor(1.0, imageScale);
    EXPECT_EQ(imageScale, 1.0);
    EXPECT_EQ(surfaceWidth(single), 12);
}

TEST_F(BitmapLoad, UnreadableDoubleImageIsLeftOut)
{
    writeSolidPng("knob.png", 12, 30, kRedCColor);
    // A "@2x" file that is not a picture does not make load fail. surfaceFor(2.0) then falls back
    // to the single image at scale 1.
    ASSERT_TRUE(dir.writeText("knob@2x.png", "not a picture"));
    Owned<CBitmap> bitmap(CBitmap::load(dir.path(), "knob.png"));
    ASSERT_NE(bitmap, nullptr);
    double imageScale = 0;
    bitmap->surfaceFor(2.0, imageScale);
    EXPECT_EQ(imageScale, 1.0);
}

struct RefusedCase
{
    const char* name;
    const char* fileName;
    const char* content; // null: the file is not written
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class BitmapRefused : public BitmapLoad, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(BitmapRefused, GivesNull)
{
    // The Missing and NoName cases have null content, so nothing is written and load meets no
    // file.
    if (GetParam().content) {
        ASSERT_TRUE(dir.writeText(GetParam().fileName, GetParam().content));
    }
    // Each case must give null, whether the file is absent, holds text, is empty, is cut short or
    // has no name.
    Owned<CBitmap> bitmap(CBitmap::load(dir.path(), GetParam().fileName));
    EXPECT_EQ(bitmap, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BitmapLoad, BitmapRefused,
                         ::testing::Values(RefusedCase{"Missing", "absent.png", nullptr},
                                           RefusedCase{"Text", "text.png", "hello"},
                                           RefusedCase{"Empty", "empty.png", ""},
                                           RefusedCase{"TruncatedHeader", "cut.png", "\x89PNG\r\n"},
                                           RefusedCase{"NoName", "", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapLoad, DirectoryIsNotAnImage)
{
    ASSERT_TRUE(dir.writeText("x.png", "x"));
    // Joining "/" with the temporary path minus its leading slash names the directory itself.
    // Writing x.png first makes sure that directory exists and is not empty, yet load must still
    // refuse it.
    Owned<CBitmap> bitmap(CBitmap::load("/", dir.path().substr(1)));
    EXPECT_EQ(bitmap, nullptr);
}

} // namespace
} // namespace GuiTest
