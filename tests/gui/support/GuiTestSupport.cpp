/*
 * Test helpers for the GUI tests: a run loop the test drives by hand, pixel reads from rendered
 * cairo image surfaces, bitmaps painted from solid colour strips, a temporary directory, a
 * listener that logs control edits as text lines, and functions that push mouse and key events
 * into a frame's platform entry points. ManualRunLoop keeps a separate elapsed count for each
 * timer. advance ticks those counts one millisecond at a time, while fireTimers fires all timers
 * at once. Both timer paths and fireEvents first copy the handler list and recheck registration
 * before each call, so a callback may unregister itself or others mid-round. The bitmap helpers
 * release their own references to the surfaces once a CBitmap is built from them.
 */
#include "GuiTestSupport.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "CControl.h"
#include "OffscreenRender.h"

namespace GuiTest {

// ManualRunLoop

bool ManualRunLoop::registerTimer(uint32_t intervalMs, ITimerHandler* handler)
{
    // A null handler, or one already registered, is refused, so a handler has at most one timer at
    // a time.
    if (!handler || isRegistered(handler)) {
        return false;
    }
    // An interval of 0 is stored as 1, so advance fires it every millisecond and hasTimer(0) finds
    // nothing. elapsed starts at 0.
    timers.push_back({handler, std::max<uint32_t>(intervalMs, 1), 0});
    return true;
}

bool ManualRunLoop::unregisterTimer(ITimerHandler* handler)
{
    // Removes the handler's single timer, and its count so far goes with it.
    auto it =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
    if (it == timers.end()) {
        return false;
    }
    timers.erase(it);
    return true;
}

bool ManualRunLoop::registerEventHandler(int fd, IEventHandler* handler)
{
    if (!handler) {
        return false;
    }
    // There is no duplicate check here: a handler added twice is called twice per fireEvents and
    // needs two unregister calls.
    eventHandlers.emplace_back(fd, handler);
    return true;
}

bool ManualRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    auto it = std::find_if(eventHandlers.begin(), eventHandlers.end(),
                           [&](const auto& entry) { return entry.second == handler; });
    if (it == eventHandlers.end()) {
        return false;
    }
    eventHandlers.erase(it);
    return true;
}

bool ManualRunLoop::isRegistered(ITimerHandler* handler) const
{
    return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; });
}

bool ManualRunLoop::hasTimer(uint32_t intervalMs) const
{
    return std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return t.interval == intervalMs; });
}

// Fires every registered timer once, whatever its interval, and leaves the elapsed counts as they
// were.
void ManualRunLoop::fireTimers()
{
    // The copy lets onTimer register or unregister timers without invalidating this loop.
    std::vector<ITimerHandler*> round;
    for (const Timer& t : timers) {
        round.push_back(t.handler);
    }
    for (ITimerHandler* handler : round) {
        // Skips any handler that an earlier callback in this round unregistered.
        if (isRegistered(handler)) {
            handler->onTimer();
        }
    }
}

// Ticks in 1 ms steps. For example, with a 10 ms timer, advance(25) fires it at 10 and 20 and
// leaves 5 elapsed.
void ManualRunLoop::advance(uint32_t ms)
{
    for (uint32_t step = 0; step < ms; ++step) {
        std::vector<ITimerHandler*> due;
        for (Timer& t : timers) {
            // Resetting to zero is exact, because each step adds one and every interval is at
            // least 1.
            if (++t.elapsed >= t.interval) {
                t.elapsed = 0;
                due.push_back(t.handler);
            }
        }
        // Due handlers fire after the counting pass, so callbacks that change the timer list don't
        // disturb that pass.
        for (ITimerHandler* handler : due) {
            if (isRegistered(handler)) {
                handler->onTimer();
            }
        }
    }
}

// The fd each handler was registered with is not consulted; every handler still registered is
// called once per call.
void ManualRunLoop::fireEvents()
{
    std::vector<IEventHandler*> round;
    for (const auto& entry : eventHandlers) {
        round.push_back(entry.second);
    }
    for (IEventHandler* handler : round) {
        auto stillThere = std::any_of(eventHandlers.begin(), eventHandlers.end(),
                                      [&](const auto& entry) { return entry.second == handler; });
        if (stillThere) {
            handler->onEvent();
        }
    }
}

// Surfaces and pixels

void SurfaceDestroy::operator()(cairo_surface_t* surface) const
{
    if (surface) {
        cairo_surface_destroy(surface);
    }
}

// Takes ownership of the surface that renderOffscreen returns; SurfaceDestroy later destroys it.
Surface render(CView* root, double scale) { return Surface(renderOffscreen(root, scale)); }

// A null surface reports 0 by 0, so pixelAt turns away every coordinate for it.
int surfaceWidth(cairo_surface_t* surface) { return surface ? cairo_image_surface_get_width(surface) : 0; }

int surfaceHeight(cairo_surface_t* surface) { return surface ? cairo_image_surface_get_height(surface) : 0; }

CColor pixelAt(cairo_surface_t* surface, int x, int y)
{
    // An out-of-range point or a missing surface reads as transparent black, the same as an
    // undrawn pixel, so tests can check for alpha 0.
    if (!surface || x < 0 || y < 0 || x >= surfaceWidth(surface) || y >= surfaceHeight(surface)) {
        return CColor(0, 0, 0, 0);
    }
    // Flushing lands any pending drawing in the data before it is read.
    cairo_surface_flush(surface);
    // Rows are located by stride, which may exceed the width times 4.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t argb = 0;
    // ARGB32 pixels are native-endian 32-bit words, so copying the 4 bytes into a uint32 and
    // shifting gives the right channels on either byte order.
    std::copy_n(row + x * 4, 4, reinterpret_cast<unsigned char*>(&argb));
    const int alpha = static_cast<int>(argb >> 24);
    // A fully transparent pixel returns zero colour, which also keeps the division below from
    // hitting alpha 0.
    if (alpha == 0) {
        return CColor(0, 0, 0, 0);
    }
    // ARGB32 holds colour multiplied by alpha; undo it, rounding.
    auto channel = [&](int shift) {
        const int premultiplied = static_cast<int>((argb >> shift) & 0xff);
        // For alpha 128 and a stored 64, (64 * 255 + 64) / 128 = 128. Adding alpha / 2 rounds to
        // nearest, and the cap at 255 holds for stored values above alpha.
        return static_cast<uint8_t>(std::min(255, (premultiplied * 255 + alpha / 2) / alpha));
    };
    return CColor(channel(16), channel(8), channel(0), static_cast<uint8_t>(alpha));
}

// Every channel, alpha included, must differ by no more than tolerance. With a tolerance of 2, 100
// matches 102 but not 103.
bool closeTo(const CColor& a, const CColor& b, int tolerance)
{
    auto near = [&](uint8_t x, uint8_t y) {
        return std::abs(static_cast<int>(x) - static_cast<int>(y)) <= tolerance;
    };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue) && near(a.alpha, b.alpha);
}

std::string describe(const CColor& c)
{
    // The longest possible output, rgba(255, 255, 255, 255), is 24 characters, well inside 48.
    char text[48];
    std::snprintf(text, sizeof(text), "rgba(%d, %d, %d, %d)", c.red, c.green, c.blue, c.alpha);
    return text;
}

// Bitmaps

namespace {

void fill(cairo_t* cr, const CColor& c, double x, double y, double w, double h)
{
    // SOURCE replaces the target pixels instead of blending, so a translucent colour is stored as
    // given rather than mixed with the surface's transparent start.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Stacks one frame per colour from the top. For example, width 10, frameHeight 5 and three colours
// at scale 2 make a 20 by 30 surface with frame 1 on rows 10..19.
cairo_surface_t* makeStripSurface(int width, int frameHeight, const std::vector<CColor>& colours, int scale)
{
    const int frames = static_cast<int>(colours.size());
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, frameHeight * frames * scale);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < frames; ++i) {
        fill(cr, colours[static_cast<size_t>(i)], 0, i * frameHeight * scale, width * scale,
             frameHeight * scale);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

CBitmap* bitmapOf(cairo_surface_t* image, cairo_surface_t* doubleImage)
{
    // The helper's references to both surfaces are released right after the bitmap is built.
    // doubleImage may be null.
    auto* bitmap = new CBitmap(image, doubleImage);
    cairo_surface_destroy(image);
    if (doubleImage) {
        cairo_surface_destroy(doubleImage);
    }
    return bitmap;
}

} // namespace

cairo_surface_t* makeSolidSurface(int width, int height, const CColor& colour)
{
    return makeStripSurface(width, height, {colour}, 1);
}

CColor stripColour(int frame)
{
    // Steps far apart in every channel, so neighbours never look alike.
    const int step = 37;
    // Frame 0 gives 20, 90, 255, and frame 1 gives 57, 201, 70.
    return CColor(static_cast<uint8_t>((frame * step + 20) % 256),
                  static_cast<uint8_t>((frame * 3 * step + 90) % 256),
                  static_cast<uint8_t>((255 - frame * 5 * step % 256 + 256) % 256), 255);
}

CBitmap* makeStripBitmap(int width, int frameHeight, int frames, const std::vector<CColor>& colours,
                         bool doubleScale)
{
    std::vector<CColor> used;
    for (int i = 0; i < frames; ++i) {
        // Colours beyond the frame count are ignored, and missing ones come from stripColour.
        used.push_back(static_cast<size_t>(i) < colours.size() ? colours[static_cast<size_t>(i)]
                                                               : stripColour(i));
    }
    return bitmapOf(makeStripSurface(width, frameHeight, used, 1),
                    doubleScale ? makeStripSurface(width, frameHeight, used, 2) : nullptr);
}

CBitmap* makeSolidBitmap(int width, int height, const CColor& colour)
{
    return bitmapOf(makeStripSurface(width, height, {colour}, 1), nullptr);
}

CBitmap* makeSolidBitmap(int width, int height, const CColor& colour, const CColor& doubleColour)
{
    // The double image gets its own colour, so a test can tell which of the two was drawn.
    return bitmapOf(makeStripSurface(width, height, {colour}, 1),
                    makeStripSurface(width, height, {doubleColour}, 2));
}

// Files

TempDirectory::TempDirectory()
{
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is kept in a
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumenfold-gui-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        // On failure dir stays empty, which writePng reports as false.
        dir = pattern;
    }
}

TempDirectory::~TempDirectory()
{
    if (!dir.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir, ignored);
    }
}

bool TempDirectory::writePng(const std::string& name, cairo_surface_t* surface) const
{
    return !dir.empty() &&
           cairo_surface_write_to_png(surface, (dir + "/" + name).c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TempDirectory::writeText(const std::string& name, const std::string& content) const
{
    // Binary mode writes the bytes unchanged, and the stream's state after the write is the
    // result.
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << content;
    return static_cast<bool>(out);
}

// RecordingListener

void RecordingListener::record(Kind kind, CControl* control)
{
    // Tag and value are copied at the moment of the callback, so later changes to the control
    // don't alter the log.
    recorded.push_back({kind, control->getTag(), control->getValue()});
}

void RecordingListener::valueChanged(CControl* control) { record(Kind::Value, control); }

void RecordingListener::controlBeginEdit(CControl* control) { record(Kind::BeginEdit, control); }

void RecordingListener::controlEndEdit(CControl* control) { record(Kind::EndEdit, control); }

void RecordingListener::controlTagWillChange(CControl* control) { record(Kind::TagWillChange, control); }

void RecordingListener::controlTagDidChange(CControl* control) { record(Kind::TagDidChange, control); }

std::vector<std::string> RecordingListener::log() const
{
    std::vector<std::string> lines;
    for (const Event& e : recorded) {
        char text[64];
        switch (e.kind) {
        case Kind::BeginEdit:
            std::snprintf(text, sizeof(text), "begin %d", e.tag);
            break;
        case Kind::Value:
            // %g prints 0.5 as 0.5 and 0.125 as 0.125, giving lines such as value 3 0.5.
            std::snprintf(text, sizeof(text), "value %d %g", e.tag, static_cast<double>(e.value));
            break;
        case Kind::EndEdit:
            std::snprintf(text, sizeof(text), "end %d", e.tag);
            break;
        case Kind::TagWillChange:
            std::snprintf(text, sizeof(text), "tagWill %d", e.tag);
            break;
        case Kind::TagDidChange:
            std::snprintf(text, sizeof(text), "tagDid %d", e.tag);
            break;
        }
        lines.emplace_back(text);
    }
    return lines;
}

size_t RecordingListener::count(Kind kind) const
{
    return static_cast<size_t>(
        std::count_if(recorded.begin(), recorded.end(), [&](const Event& e) { return e.kind == kind; }));
}

float RecordingListener::lastValue() const
{
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) {
        if (it->kind == Kind::Value) {
            return it->value;
        }
    }
    // Returns NaN when no value was ever recorded. NaN never compares equal, so a test expecting a
    // value fails.
    return std::numeric_limits<float>::quiet_NaN();
}

// Events

CMouseEventResult mouseDown(CFrame* frame, CCoord x, CCoord y, int32_t buttons)
{
    CPoint where(x, y);
    // Points go straight to the frame's platform handlers, in frame coordinates.
    return frame->platformOnMouseDown(where, CButtonState(buttons));
}

CMouseEventResult mouseMoved(CFrame* frame, CCoord x, CCoord y, int32_t buttons)
{
    CPoint where(x, y);
    return frame->platformOnMouseMoved(where, CButtonState(buttons));
}

CMouseEventResult mouseUp(CFrame* frame, CCoord x, CCoord y, int32_t buttons)
{
    CPoint where(x, y);
    return frame->platformOnMouseUp(where, CButtonState(buttons));
}

bool wheel(CFrame* frame, CCoord x, CCoord y, float distance, int32_t buttons, CMouseWheelAxis axis)
{
    return frame->platformOnMouseWheel(CPoint(x, y), axis, distance, CButtonState(buttons));
}

CMouseEventResult click(CFrame* frame, CCoord x, CCoord y, int32_t buttons)
{
    const CMouseEventResult result = mouseDown(frame, x, y, buttons);
    // The mouse-down result is returned; the mouse-up result is dropped.
    mouseUp(frame, x, y, buttons);
    return result;
}

void drag(CFrame* frame, CPoint from, CPoint to, int steps, int32_t buttons)
{
    mouseDown(frame, from.x, from.y, buttons);
    // A step count below 1 is treated as 1, a single move straight to the end point.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Each move lands i / steps of the way along. With 2 steps from 20, 20 to 20, -30, the
        // moves are 20, -5 and then 20, -30.
        mouseMoved(frame, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, buttons);
    }
    mouseUp(frame, to.x, to.y, buttons);
}

bool keyDown(CFrame* frame, int32_t character, uint8_t virt, uint8_t modifier)
{
    VstKeyCode key;
    // character carries a printable key and virt a virtual key such as VKEY_BACK; tests pass
    // character 0 along with a virtual key.
    key.character = character;
    key.virt = virt;
    key.modifier = modifier;
    return frame->platformOnKeyDown(key);
}

} // namespace GuiTest
