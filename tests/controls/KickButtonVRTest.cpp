// The momentary button: the press reported at mouse-down, the minimum at
// release wherever it happens, one edit around both.
#include <string>
#include <vector>

#include "ControlTestFrame.h"
#include "controls/CKickButtonVR.h"

namespace GuiTest {
namespace {

// The listener's log names each event by this tag, so "begin 5", "value 5 1" and "end 5" all come
// from this button.
constexpr int32_t kTag = 5;
// A 20 x 20 button at (10, 10) in a 60 x 40 frame; its strip has the
// released image above the pressed one.
const CRect kButtonRect(10, 10, 30, 30);
// (20, 20) lies inside the button's 10..30 square; x = 50 is outside the button but still inside
// the 60-wide frame, so moves there still reach the button while it tracks.
constexpr CCoord kInsideX = 20;
constexpr CCoord kInsideY = 20;
constexpr CCoord kOutsideX = 50;
const CColor kReleased = stripColour(0);
const CColor kPressed = stripColour(1);

class KickButtonVRTest : public ::testing::Test
{
protected:
    KickButtonVRTest()
    {
        // The members are built in declaration order, so the strip and the listener already exist
        // when the button is given pointers to them here.
        button = new CKickButtonVR(kButtonRect, &listener, kTag, strip.get(), CPoint(0, 0));
        frame = frameWith(button, 60, 40);
    }

    // Renders the whole frame and samples the centre of the button, so the colour tells which
    // strip image is showing; the tests compare it with closeTo rather than exact equality.
    CColor shown()
    {
        Surface image = render(frame.get());
        return pixelAt(image.get(), static_cast<int>(kInsideX), static_cast<int>(kInsideY));
    }

    Owned<CBitmap> strip{makeStripBitmap(20, 20, 2)};
    RecordingListener listener;
    CKickButtonVR* button = nullptr;
    // Declared last, the frame that holds the button is destroyed first, before the listener and
    // strip the button points at.
    Owned<CFrame> frame;
};

TEST_F(KickButtonVRTest, PressAndReleaseInsideReportOneAtPressAndMinimumAtRelease)
{
    EXPECT_EQ(mouseDown(frame.get(), kInsideX, kInsideY), kMouseEventHandled);
    EXPECT_EQ(listener.log(), (std::vector<std::string>{"begin 5", "value 5 1"}));
    EXPECT_TRUE(closeTo(shown(), kPressed));

    EXPECT_EQ(mouseUp(frame.get(), kInsideX, kInsideY), kMouseEventHandled);
    EXPECT_EQ(listener.log(), (std::vector<std::string>{"begin 5", "value 5 1", "value 5 0", "end 5"}));
    // After the release the single edit opened at mouse-down is closed.
    EXPECT_FALSE(button->isEditing());
    EXPECT_TRUE(closeTo(shown(), kReleased));
}

TEST_F(KickButtonVRTest, ReleaseReportsTheControlsMinimum)
{
    // With the minimum at -1 the release reports -1, so the release value is the control's minimum
    // rather than a fixed zero.
    button->setMin(-1.f);
    mouseDown(frame.get(), kInsideX, kInsideY);
    mouseUp(frame.get(), kInsideX, kInsideY);
    EXPECT_EQ(listener.log(), (std::vector<std::string>{"begin 5", "value 5 1", "value 5 -1", "end 5"}));
}

TEST_F(KickButtonVRTest, DraggedOutsideShowsReleasedAndStillReportsBothEnds)
{
    mouseDown(frame.get(), kInsideX, kInsideY);
    mouseMoved(frame.get(), kOutsideX, kInsideY);
    // Leaving the button drops the value to the minimum without a report to the listener.
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    EXPECT_TRUE(closeTo(shown(), kReleased));
    mouseMoved(frame.get(), kInsideX, kInsideY);
    EXPECT_TRUE(closeTo(shown(), kPressed));
    mouseMoved(frame.get(), kOutsideX, kInsideY);
    // Moves only change the picture; the listener heard the press alone so far.
    EXPECT_EQ(listener.log(), (std::vector<std::string>{"begin 5", "value 5 1"}));

    mouseUp(frame.get(), kOutsideX, kInsideY);
    EXPECT_EQ(listener.log(), (std::vector<std::string>{"begin 5", "value 5 1", "value 5 0", "end 5"}));
}

TEST_F(KickButtonVRTest, RightButtonIsNotHandledAndReportsNothing)
{
    // Only the left button presses: no edit is opened and nothing is reported.
    EXPECT_EQ(mouseDown(frame.get(), kInsideX, kInsideY, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events().empty());
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
}

TEST_F(KickButtonVRTest, CancelReturnsToMinimumAndClosesTheEditSilently)
{
    mouseDown(frame.get(), kInsideX, kInsideY);
    frame->onMouseCancel();
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    EXPECT_FALSE(button->isEditing());
    // The value returns to 0 with no "value 5 0" entry, only the closing "end 5".
    EXPECT_EQ(listener.log(), (std::vector<std::string>{"begin 5", "value 5 1", "end 5"}));
}

TEST_F(KickButtonVRTest, AnswersTypeQueryAsTheKickButton)
{
    // The button answers the base kick button's name, not its own class name.
    EXPECT_TRUE(button->isTypeOf("CKickButton"));
    EXPECT_FALSE(button->isTypeOf("CKickButtonVR"));
}

} // namespace
} // namespace GuiTest
