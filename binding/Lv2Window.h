#pragma once

#include <cstdint>
#include <vector>

#include "EmbeddedWindow.h"
#include "Lv2PortList.h"
#include "lv2/ui/ui.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// The plug-in's window for an LV2 host (ui:X11UI), in the host's window
// (ui:parent) and driven by its idle calls. It shares nothing with the
// instance that processes: a processor of its own, made through the module's
// factory and used only as an edit controller, holds the window's view of
// the parameters. Port events (plain units) set it; the user's edits reach
// the host's write function in plain units, each inside touch(port, true) and
// touch(port, false) where the host offers ui:touch. A port event shown in
// the window is never written back as an edit.
//
// Threads: the host's user-interface thread only.
class Lv2Window final : public IComponentHandler
{
public:
    // Null without ui:parent, or when the class cannot be made or has no
    // window. `widget` receives the window's own X11 window.
    static Lv2Window* create(IPluginFactory* factory, const TUID classId, LV2UI_Write_Function write,
                             LV2UI_Controller hostController, LV2UI_Widget* widget,
                             const LV2_Feature* const* features);
    virtual ~Lv2Window();
    Lv2Window(const Lv2Window&) = delete;
    Lv2Window& operator=(const Lv2Window&) = delete;

    void portEvent(uint32_t index, uint32_t bufferSize, uint32_t format, const void* buffer);
    // ui:idleInterface; the window never closes itself, so always 0.
    int idle();
    // ui:resize offered to the host: its window has this size now.
    int resize(int width, int height);

    // IComponentHandler: the window's edits.
    tresult PLUGIN_API beginEdit(ParamID id) override;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;
    tresult PLUGIN_API restartComponent(int32 flags) override;
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    Lv2Window(LV2UI_Write_Function write, LV2UI_Controller hostController, const LV2UI_Resize* hostResize,
              const LV2UI_Touch* touch);
    bool start(IPluginFactory* factory, const TUID classId, void* parent);
    // The control input (or enabled) port standing for a parameter; -1 for none.
    int portOf(ParamID id) const;
    void touchPort(ParamID id, bool grabbed);

    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    std::vector<Lv2Port> ports;
    IPtr<EmbeddedWindow> window;

    LV2UI_Write_Function write;
    LV2UI_Controller hostController;
    const LV2UI_Resize* hostResize;
    const LV2UI_Touch* touch;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
