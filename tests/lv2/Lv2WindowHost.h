#pragma once

// The host's side of the LV2 window, as hosts open it: the window module
// found through the bundle's description (lilv), loaded with dlopen, and
// instances made in a window of the test's own with urid:map, ui:touch and
// ui:resize, driven by idle calls. Everything the window tells the host is
// recorded in order.
#include <lilv/lilv.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lv2/ui/ui.h"
#include "lv2/urid/urid.h"

namespace Lv2Test {

// The bundle's one window module, loaded while this lives.
class WindowModule
{
public:
    explicit WindowModule(const std::string& bundleDir);
    ~WindowModule();
    WindowModule(const WindowModule&) = delete;
    WindowModule& operator=(const WindowModule&) = delete;

    // Null, with error() saying why, when the window cannot be had.
    const LV2UI_Descriptor* descriptor() const { return found; }
    const std::string& error() const { return message; }
    // The description's word on the window: its URI, whether it is an
    // X11 window, its binary's file, and what it needs and offers.
    std::string uri;
    bool x11 = false;
    std::string binary;
    std::vector<std::string> requiredFeatures;
    std::vector<std::string> optionalFeatures;
    std::vector<std::string> extensionData;
    // The plug-in's control ports by symbol.
    int port(const std::string& symbol) const;

private:
    LilvWorld* world = nullptr;
    void* library = nullptr;
    const LV2UI_Descriptor* found = nullptr;
    std::map<std::string, int> ports;
    std::string message;
};

struct HostCall
{
    enum Kind { kWrite, kTouch, kResize };
    Kind kind;
    uint32_t port;   // writes and touches
    float value;     // writes
    bool grabbed;    // touches
    int width;       // resizes
    int height;
};

class WindowInstance
{
public:
    // Without a parent the host gives no ui:parent.
    WindowInstance(WindowModule& module, uintptr_t parent, const std::string& bundleDir);
    ~WindowInstance();
    WindowInstance(const WindowInstance&) = delete;
    WindowInstance& operator=(const WindowInstance&) = delete;

    bool made() const { return handle != nullptr; }
    uintptr_t widget() const { return reinterpret_cast<uintptr_t>(widgetHandle); }
    void portEvent(uint32_t port, float value);
    // The host's idle call; what it returned.
    int idle();
    // The host resizes its window and tells the window through its ui:resize; what it returned.
    int hostResized(int width, int height);

    std::vector<HostCall> calls;

private:
    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                      const void* buffer);
    static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed);
    static int resize(LV2UI_Feature_Handle handle, int width, int height);
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri);

    const LV2UI_Descriptor* descriptor;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widgetHandle = nullptr;
    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map uridMap{};
    LV2UI_Touch touchFeature{};
    LV2UI_Resize resizeFeature{};
};

} // namespace Lv2Test
