// The kick button through its own events: one kick when released over
// itself (its right and bottom edges included), none when released
// elsewhere or cancelled, and the pressed image while held over it.
#include <string>
#include <vector>

#include "CKickButton.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

// The listener's log strings carry this tag, as in "begin 3" and "value 3 1", so kKick and kNoKick
// must change along with it.
constexpr int32_t kTag = 3;
// The button spans 10..30 both ways in a 40 x 40 frame.
const CRect kButtonRect(10, 10, 30, 30);
// The strip's first image is expected at rest and its second while held, so the colour order in
// makeStripBitmap must match these two constants.
const CColor kReleased = kBlueCColor;
const CColor kPressed = kGreenCColor;

class KickButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Owned<CBitmap> strip(makeStripBitmap(20, 20, 2, {kReleased, kPressed}));
        button = new CKickButton(kButtonRect, &listener, kTag, strip.get());
        frame = frameWith(button, 40, 40);
    }

    // Renders the whole frame and samples the button's centre. Any pixel inside 10..30 would show
    // whichever strip image the button draws.
    CColor shown()
    {
        Surface image = render(frame.get());
        return pixelAt(image.get(), 20, 20);
    }

    // Declared before frame, so it is destroyed after it and outlives the button that was given
    // its address.
    RecordingListener listener;
    CKickButton* button = nullptr;
    Owned<CFrame> frame;
};

struct Step
{
    // Each kind is replayed by the test's switch as mouseDown, mouseMoved or mouseUp at the step's
    // point.
    enum Kind { Down, Move, Up } kind;
    CCoord x;
    CCoord y;
};

struct SequenceCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> log;
};

// A kick is the value going to 1 and straight back to 0 inside a single begin/end edit.
const std::vector<std::string> kKick = {"begin 3", "value 3 1", "value 3 0", "end 3"};
// The edit still opens and closes on press and release, but no value is reported.
const std::vector<std::string> kNoKick = {"begin 3", "end 3"};

// The edges are probed from both sides. (30, 30) and (10, 10) count as over the button, while 31
// on the right and 9 above lie outside it.
const SequenceCase kSequences[] = {
    {"ReleasedInside", {{Step::Down, 20, 20}, {Step::Up, 20, 20}}, kKick},
    {"ReleasedOnTheBottomRightCorner",
     {{Step::Down, 20, 20}, {Step::Move, 30, 30}, {Step::Up, 30, 30}},
     kKick},
    {"ReleasedOnTheTopLeftCorner", {{Step::Down, 20, 20}, {Step::Up, 10, 10}}, kKick},
    {"ReleasedJustRightOfIt", {{Step::Down, 20, 20}, {Step::Move, 31, 20}, {Step::Up, 31, 20}}, kNoKick},
    {"ReleasedJustAboveIt", {{Step::Down, 20, 20}, {Step::Up, 20, 9}}, kNoKick},
    {"DraggedOutAndBack",
     {{Step::Down, 20, 20}, {Step::Move, 35, 20}, {Step::Move, 25, 20}, {Step::Up, 25, 20}},
     kKick},
};

class KickButtonSequenceTest : public KickButtonTest, public ::testing::WithParamInterface<SequenceCase>
{
};

TEST_P(KickButtonSequenceTest, KicksOnlyWhenReleasedOverItself)
{
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::Down:
            mouseDown(frame.get(), step.x, step.y);
            break;
        case Step::Move:
            mouseMoved(frame.get(), step.x, step.y);
            break;
        case Step::Up:
            mouseUp(frame.get(), step.x, step.y);
            break;
        }
    }
    // The log shows whether a kick happened. The value and the image below must be back at rest in
    // every case.
    EXPECT_EQ(listener.log(), GetParam().log);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_TRUE(closeTo(shown(), kReleased));
}

INSTANTIATE_TEST_SUITE_P(Sequences, KickButtonSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KickButtonTest, ShowsThePressedImageOnlyWhileHeldOverIt)
{
    EXPECT_TRUE(closeTo(shown(), kReleased));
    mouseDown(frame.get(), 20, 20);
    EXPECT_TRUE(closeTo(shown(), kPressed));
    mouseMoved(frame.get(), 35, 20);
    EXPECT_TRUE(closeTo(shown(), kReleased));
    mouseMoved(frame.get(), 20, 20);
    EXPECT_TRUE(closeTo(shown(), kPressed));
    // Pressing and holding tells the listener nothing yet.
    const std::vector<std::string> held = {"begin 3"};
    EXPECT_EQ(listener.log(), held);
}

TEST_F(KickButtonTest, CancelEndsTheEditWithoutAKick)
{
    mouseDown(frame.get(), 20, 20);
    // Cancelling through the frame closes the edit opened by the press without reporting a value.
    frame->onMouseCancel();
    EXPECT_EQ(listener.log(), kNoKick);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_TRUE(closeTo(shown(), kReleased));
}

TEST_F(KickButtonTest, OtherButtonsAreNotHandled)
{
    // Only the left button starts an edit, so a right press is passed back unhandled and nothing
    // is logged.
    EXPECT_EQ(mouseDown(frame.get(), 20, 20, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events().empty());
}

} // namespace
} // namespace GuiTest
