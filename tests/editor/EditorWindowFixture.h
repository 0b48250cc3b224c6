#pragma once

// An editor fixture with a real X server (an Xvfb of the suite's own), a
// window of the test host to open the plug-in's window in, and real input
// sent through the XTest extension.
#include <memory>
#include <string>

#include "EditorFixture.h"
#include "XTestInput.h"
#include "Xvfb.h"

namespace EditorTests {

// The hosts a window test may run under, named for the test's name.
struct EchoCase
{
    const char* name;
    TestHost::Echo echo;
};

inline void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

inline const EchoCase kEchoCases[] = {{"HostKeepsItsEdits", TestHost::Echo::Never},
                                      {"HostEchoesEachEditAtOnce", TestHost::Echo::AtOnce},
                                      {"HostEchoesEachEditOneMoveLate", TestHost::Echo::OneMoveLate}};

class EditorWindowFixture : public EditorFixture
{
protected:
    explicit EditorWindowFixture(const std::string& modulePath) : EditorFixture(modulePath) {}

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens the plug-in's window in the host's window, mapped and painted.
    void openEditor(TestHost::HostPlugFrame& frame);
    // The run loop behind a frame of this fixture.
    TestHost::HostRunLoop& driver(TestHost::HostPlugFrame& frame);
    // The pointer goes down at `from`, moves to `to` in `steps` steps and is
    // released there, the loop running between the events.
    void drag(TestHost::HostRunLoop& loop, int fromX, int fromY, int toX, int toY, int steps = 4);
    // From here on the host hands every edit back to the controller, when
    // `when` says, the edits recorded in `echoing`.
    void echoEdits(TestHost::Echo when);
    // The middle row of the pixels of `colour` in column x of the plug-in's
    // window between rows top and bottom: the centre of a dot drawn across
    // that column. Negative when there is none.
    double dotCentreRow(int x, int top, int bottom, const VSTGUI::CColor& colour);
    // Opens and closes the window a hundred times, then checks that no timer,
    // handler or window is left; the sanitizer build checks the memory.
    void openAndCloseAHundredTimes();

    static GuiTest::XvfbServer* server;
    std::unique_ptr<GuiTest::XTestInput> input;
    xcb_window_t parent = 0;
    IPtr<IPlugView> view;
    TestHost::HostRunLoop timersOnly{false};
    TestHost::HostPlugFrame timersOnlyFrame{&timersOnly};
    std::unique_ptr<TestHost::EchoingComponentHandler> echoing;
};

} // namespace EditorTests
