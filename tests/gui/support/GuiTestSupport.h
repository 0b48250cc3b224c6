#pragma once

// Helpers for testing views offscreen: a run loop ticked by hand, pixels read
// back from a rendering, bitmaps made in memory, PNG files in a temporary
// directory, a listener that records what controls tell it, and mouse events
// sent through a frame as the window would send them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CColor.h"
#include "CFrame.h"
#include "IControlListener.h"
#include "IRunLoop.h"

typedef struct _cairo_surface cairo_surface_t;

namespace GuiTest {

using namespace VSTGUI;

// Timers fire only when the test says so; nothing depends on the clock.
class ManualRunLoop : public IRunLoop
{
public:
    bool registerTimer(uint32_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;
    bool registerEventHandler(int fd, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;

    // Every registered timer once, in registration order. A timer
    // unregistered by an earlier one in the same round does not fire.
    void fireTimers();
    // Moves time on in whole milliseconds; each timer fires once for every
    // full interval that passes (a 33 ms timer fires 3 times in 100 ms).
    void advance(uint32_t ms);
    // onEvent of every registered event handler once.
    void fireEvents();

    size_t timerCount() const { return timers.size(); }
    bool hasTimer(uint32_t intervalMs) const;
    size_t eventHandlerCount() const { return eventHandlers.size(); }

private:
    struct Timer
    {
        ITimerHandler* handler;
        uint32_t interval;
        uint32_t elapsed;
    };
    bool isRegistered(ITimerHandler* handler) const;

    std::vector<Timer> timers;
    std::vector<std::pair<int, IEventHandler*>> eventHandlers;
};

// Drops the one reference of toolkit objects (frames have no public delete).
struct Forget
{
    void operator()(CBaseObject* object) const
    {
        if (object) {
            object->forget();
        }
    }
};
template <class T> using Owned = std::unique_ptr<T, Forget>;

struct SurfaceDestroy
{
    void operator()(cairo_surface_t* surface) const;
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// renderOffscreen wrapped in an owner.
Surface render(CView* root, double scale = 1.0);
int surfaceWidth(cairo_surface_t* surface);
int surfaceHeight(cairo_surface_t* surface);
// The pixel at x, y in surface pixels, un-premultiplied; transparent
// outside the surface.
CColor pixelAt(cairo_surface_t* surface, int x, int y);
// Channels within tolerance of each other (antialiasing, rounding).
bool closeTo(const CColor& a, const CColor& b, int tolerance = 2);
std::string describe(const CColor& c);
// For GoogleTest files: the pixel matches the colour within closeTo's
// tolerance, and a failure says what it found.
#define EXPECT_PIXEL(surface, x, y, colour)                                                                  \
    EXPECT_TRUE(::GuiTest::closeTo(::GuiTest::pixelAt(surface, x, y), colour))                               \
        << "pixel (" << (x) << ", " << (y) << ") is "                                                        \
        << ::GuiTest::describe(::GuiTest::pixelAt(surface, x, y))

// A solid ARGB32 surface; the caller destroys it.
cairo_surface_t* makeSolidSurface(int width, int height, const CColor& colour);
// Frame i's colour in strips made without colours: distinct, opaque.
CColor stripColour(int frame);
// A vertical strip of frames, each frameHeight tall and filled with its own
// solid colour: colours[i] if given, else stripColour(i). With
// doubleScale, the bitmap also has a twice-as-large image of the same
// colours, as a "name@2x.png" would give.
CBitmap* makeStripBitmap(int width, int frameHeight, int frames, const std::vector<CColor>& colours = {},
                         bool doubleScale = false);
CBitmap* makeSolidBitmap(int width, int height, const CColor& colour);
// With a twice-as-large image in another colour, to tell which was drawn.
CBitmap* makeSolidBitmap(int width, int height, const CColor& colour, const CColor& doubleColour);

// A fresh directory, removed with everything in it when this goes.
class TempDirectory
{
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return dir; }
    // Writes the surface as PNG; false if it could not.
    bool writePng(const std::string& name, cairo_surface_t* surface) const;
    bool writeText(const std::string& name, const std::string& content) const;

private:
    std::string dir;
};

// Everything a control told its listener, in order.
class RecordingListener : public IControlListener
{
public:
    enum class Kind { BeginEdit, Value, EndEdit, TagWillChange, TagDidChange };
    struct Event
    {
        Kind kind;
        int32_t tag;
        float value;
    };

    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    const std::vector<Event>& events() const { return recorded; }
    // "begin 3", "value 3 0.25" (value as %g), "end 3", "tagWill 3", "tagDid 4".
    std::vector<std::string> log() const;
    size_t count(Kind kind) const;
    // The value of the last valueChanged; NaN if none.
    float lastValue() const;
    void clear() { recorded.clear(); }

private:
    void record(Kind kind, CControl* control);

    std::vector<Event> recorded;
};

// Mouse and wheel events through the frame, at frame coordinates.
CMouseEventResult mouseDown(CFrame* frame, CCoord x, CCoord y, int32_t buttons = kLButton);
CMouseEventResult mouseMoved(CFrame* frame, CCoord x, CCoord y, int32_t buttons = kLButton);
CMouseEventResult mouseUp(CFrame* frame, CCoord x, CCoord y, int32_t buttons = kLButton);
bool wheel(CFrame* frame, CCoord x, CCoord y, float distance, int32_t buttons = 0,
           CMouseWheelAxis axis = kMouseWheelAxisY);
// A click: down and up at the same point; the down's result.
CMouseEventResult click(CFrame* frame, CCoord x, CCoord y, int32_t buttons = kLButton);
// A drag from one point to another in the given number of moves, ending
// with the button released there.
void drag(CFrame* frame, CPoint from, CPoint to, int steps = 4, int32_t buttons = kLButton);
bool keyDown(CFrame* frame, int32_t character, uint8_t virt = 0, uint8_t modifier = 0);

} // namespace GuiTest
