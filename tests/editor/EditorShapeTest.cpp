// The plug-in's panel in a window of any shape a host gives it: zoomed to
// fit whole, centred, the rest painted in the panel's colour, and the mouse
// still reaching the control under it. Drawn offscreen, then in a real
// window under an Xvfb of the test's own.
#include <cairo.h>

#include <cmath>
#include <cstring>

#include "EditorWindowFixture.h"

namespace EditorTests {
namespace {

// The panel is 680 by 328, zoomed between 1 and 2 (resource/Vireo.uidesc),
// on its background colour "panel", #1e2228.
constexpr int kPanelWidth = 680, kPanelHeight = 328;
constexpr uint32_t kPanelArgb = 0xff1e2228;

uint32_t argbAt(cairo_surface_t* image, int x, int y)
{
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel;
}

struct ShapeCase
{
    const char* name;
    int askedWidth, askedHeight;
    double zoom;
    int windowWidth, windowHeight;
    int panelLeft, panelTop;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class EditorShape : public EditorFixture, public testing::WithParamInterface<ShapeCase>
{
protected:
    EditorShape() : EditorFixture(TestHost::lumenfoldModulePath()) {}
};

// The window's picture at its own zoom is the window's size; every pixel of
// it is drawn (a picture starts transparent); around the panel lies only the
// panel's colour; and inside, the panel is whole, pixel for pixel as the
// panel alone draws at that zoom.
TEST_P(EditorShape, TheWholePanelSitsCentredOnItsOwnColour)
{
    const ShapeCase& shape = GetParam();
    IPtr<IPlugView> view = createEditor();
    ASSERT_TRUE(view);
    ViewRect asked(0, 0, shape.askedWidth, shape.askedHeight);
    ASSERT_EQ(view->onSize(&asked), kResultTrue);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), shape.windowWidth);
    EXPECT_EQ(size.getHeight(), shape.windowHeight);

    Image picture = snapshot(view, shape.zoom);
    ASSERT_TRUE(picture);
    ASSERT_EQ(cairo_image_surface_get_width(picture.get()), shape.windowWidth);
    ASSERT_EQ(cairo_image_surface_get_height(picture.get()), shape.windowHeight);

    IPtr<IPlugView> alone = createEditor();
    Image panel = snapshot(alone, shape.zoom);
    ASSERT_TRUE(panel);
    // Whole pixels only: the panel's last, partly covered, column or row
    // shows the margin's colour through it.
    const int panelRight = shape.panelLeft + static_cast<int>(std::floor(kPanelWidth * shape.zoom));
    const int panelBottom = shape.panelTop + static_cast<int>(std::floor(kPanelHeight * shape.zoom));
    const int edgeRight = shape.panelLeft + static_cast<int>(std::ceil(kPanelWidth * shape.zoom));
    const int edgeBottom = shape.panelTop + static_cast<int>(std::ceil(kPanelHeight * shape.zoom));

    int unpainted = 0, offMargin = 0, offPanel = 0;
    for (int y = 0; y < shape.windowHeight; ++y) {
        for (int x = 0; x < shape.windowWidth; ++x) {
            const uint32_t seen = argbAt(picture.get(), x, y);
            unpainted += (seen >> 24) != 0xff;
            const bool inPanel =
                x >= shape.panelLeft && x < edgeRight && y >= shape.panelTop && y < edgeBottom;
            if (!inPanel) {
                offMargin += seen != kPanelArgb;
            } else if (x < panelRight && y < panelBottom) {
                offPanel += seen != argbAt(panel.get(), x - shape.panelLeft, y - shape.panelTop);
            }
        }
    }
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(offMargin, 0);
    EXPECT_EQ(offPanel, 0);
}

// The zoom is the smaller of width / 680 and height / 328, held within 1..2;
// the window grows to hold the panel; the margin splits evenly, rounded down.
INSTANTIATE_TEST_SUITE_P(
    Editor, EditorShape,
    testing::Values(ShapeCase{"TemplateSize", 680, 328, 1.0, 680, 328, 0, 0},
                    // 400 / 328 = 1.2195 < 1360 / 680 = 2; the panel is 829.27 wide,
                    // (1360 - 829.27) / 2 = 265.4.
                    ShapeCase{"WideAndLow", 1360, 400, 400.0 / 328, 1360, 400, 265, 0},
                    // 1500 / 680 = 2.206 held to 2: 1360 by 656, (140 / 2, 244 / 2) in.
                    ShapeCase{"LargerThanTheLargestPanel", 1500, 900, 2.0, 1500, 900, 70, 122},
                    ShapeCase{"LargestPanel", 1360, 656, 2.0, 1360, 656, 0, 0},
                    // 816 / 680 = 1.2 < 500 / 328: 816 by 393.6, (500 - 393.6) / 2 = 53.2.
                    ShapeCase{"NarrowAndTall", 816, 500, 1.2, 816, 500, 0, 53},
                    // 400 / 680 held to 1: the window grows to the panel.
                    ShapeCase{"BelowTheLimits", 400, 200, 1.0, 680, 328, 0, 0},
                    // 2000 / 680 and 1000 / 328 held to 2: (640 / 2, 344 / 2) in.
                    ShapeCase{"AboveTheLimits", 2000, 1000, 2.0, 2000, 1000, 320, 172}),
    [](const auto& info) { return std::string(info.param.name); });

struct WindowShapeCase
{
    const char* name;
    int width, height;
    int panelLeft, panelTop;
    int marginX, marginY;
};

void PrintTo(const WindowShapeCase& c, std::ostream* os) { *os << c.name; }

class EditorShapeWindow : public EditorWindowFixture, public testing::WithParamInterface<WindowShapeCase>
{
protected:
    EditorShapeWindow() : EditorWindowFixture(TestHost::lumenfoldModulePath()) {}
};

// Depth (id 4, 0..100) is a knob at (216, 94), 64 wide, in the panel. At zoom
// 1.5 its centre (248, 126) is (372, 189) from the panel's corner, and 60
// pixels up are 40 panel units, 0.2 of a linear knob's 200.
TEST_P(EditorShapeWindow, DraggingTheDepthKnobSetsDepthAndTheMarginsArePainted)
{
    constexpr ParamID kDepth = 4;
    constexpr int kKnobCentreX = 372, kKnobCentreY = 189, kUp = 60;
    const WindowShapeCase& shape = GetParam();
    instance.controller2->setKnobMode(kLinearMode);
    // Room for the largest shape within the test server's 1280 by 800.
    parent = input->createParentWindow(1280, 720);
    openEditor(plugFrame);
    ViewRect asked(0, 0, shape.width, shape.height);
    ASSERT_EQ(view->onSize(&asked), kResultTrue);
    runLoop.runFor(100);
    const xcb_window_t window = input->children(parent).at(0);
    int width = 0, height = 0;
    ASSERT_TRUE(input->size(window, width, height));
    EXPECT_EQ(width, shape.width);
    EXPECT_EQ(height, shape.height);
    VSTGUI::CColor margin;
    ASSERT_TRUE(input->pixel(window, shape.marginX, shape.marginY, margin));
    EXPECT_EQ(margin, VSTGUI::CColor(0x1e, 0x22, 0x28));

    handler.calls.clear();
    const int x = shape.panelLeft + kKnobCentreX, y = shape.panelTop + kKnobCentreY;
    EditorWindowFixture::drag(runLoop, x, y, x, y - kUp);
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.front(), "begin 4");
    EXPECT_EQ(handler.calls.back(), "end 4");
    EXPECT_NEAR(instance.controller->getParamNormalized(kDepth), 0.2, 1e-6);
}

// Both at zoom 1.5, the panel 1020 by 492: (1240 - 1020) / 2 = 110 beside it,
// (700 - 492) / 2 = 104 above it; each margin pixel lies in the middle of one.
INSTANTIATE_TEST_SUITE_P(Editor, EditorShapeWindow,
                         testing::Values(WindowShapeCase{"MarginsLeftAndRight", 1240, 492, 110, 0, 55, 246},
                                         WindowShapeCase{"MarginsAboveAndBelow", 1020, 700, 0, 104, 510, 52}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EditorTests
