// Lv2Window: the window module's instance, on the host's user-interface
// thread. Its processor never processes; only its controller face is used.
#include "Lv2Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/VST3Editor.h"
#include "gui/platform/IPlatformFrame.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

// Format 0 of a port event or a write: one float for a control port.
constexpr uint32_t kControlFormat = 0;

const void* feature(const LV2_Feature* const* features, const char* uri)
{
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, uri) == 0) {
            return features[i]->data;
        }
    }
    return nullptr;
}

// The view's own X11 window inside the host's: an X11 UI's widget.
LV2UI_Widget childWindowOf(IPlugView* view)
{
    auto* editor = dynamic_cast<VSTGUI::VST3Editor*>(view);
    VSTGUI::CFrame* frame = editor ? editor->getFrame() : nullptr;
    VSTGUI::IPlatformFrame* platform = frame ? frame->getPlatformFrame() : nullptr;
    return platform ? reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(platform->getWindowId())) : nullptr;
}

} // namespace

Lv2Window::Lv2Window(LV2UI_Write_Function write, LV2UI_Controller hostController, const LV2UI_Resize* hostResize,
                     const LV2UI_Touch* touch)
    : write(write), hostController(hostController), hostResize(hostResize), touch(touch)
{
}

Lv2Window* Lv2Window::create(IPluginFactory* factory, const TUID classId, LV2UI_Write_Function write,
                             LV2UI_Controller hostController, LV2UI_Widget* widget,
                             const LV2_Feature* const* features)
{
    void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
    if (!factory || !write || !widget || !parent) {
        return nullptr;
    }
    auto* window = new Lv2Window(write, hostController,
                                 static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize)),
                                 static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch)));
    if (!window->start(factory, classId, parent)) {
        delete window;
        return nullptr;
    }
    *widget = childWindowOf(window->window->plugView());
    return window;
}

bool Lv2Window::start(IPluginFactory* factory, const TUID classId, void* parent)
{
    void* object = nullptr;
    if (factory->createInstance(reinterpret_cast<FIDString>(classId), IComponent::iid, &object) != kResultOk ||
        !object) {
        return false;
    }
    component = static_cast<IComponent*>(object);
    if (component->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)) != kResultOk ||
        component->initialize(nullptr) != kResultOk) {
        return false;
    }
    controller->setComponentHandler(this);
    ports = lv2Ports(*controller);
    window = EmbeddedWindow::create(controller, [this](int32 width, int32 height) {
        return hostResize && hostResize->ui_resize(hostResize->handle, width, height) == 0;
    });
    if (!window || !window->open(parent)) {
        return false;
    }
    // The host learns the window's size from it, as from any later change.
    ViewRect size;
    if (hostResize && window->size(size)) {
        hostResize->ui_resize(hostResize->handle, size.getWidth(), size.getHeight());
    }
    return true;
}

Lv2Window::~Lv2Window()
{
    // The view's run loop holds the window while open: closing lets both go.
    if (window) {
        window->close();
        window = nullptr;
    }
    if (controller) {
        controller->setComponentHandler(nullptr);
        controller->release();
    }
    if (component) {
        component->terminate();
        component->release();
    }
}

void Lv2Window::portEvent(uint32_t index, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    if (index >= ports.size() || format != kControlFormat || bufferSize != sizeof(float) || !buffer) {
        return;
    }
    const Lv2Port& port = ports[index];
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    ParamValue normalized = 0.0;
    switch (port.kind) {
    case Lv2Port::kEnabled:
        // lv2:enabled is on above zero; the processor's bypass is its opposite.
        normalized = value > 0.0f ? 0.0 : 1.0;
        break;
    case Lv2Port::kControlInput:
        normalized = controller->plainParamToNormalized(port.id, value);
        break;
    default:
        return;
    }
    if (std::isnan(normalized)) {
        return; // no value
    }
    // The controller's own setting, which tells the window and never the
    // component handler: a port event is not written back as an edit.
    controller->setParamNormalized(port.id, std::clamp(normalized, 0.0, 1.0));
}

int Lv2Window::idle()
{
    window->idle();
    return 0;
}

int Lv2Window::resize(int width, int height) { return window->resize(width, height) ? 0 : 1; }

int Lv2Window::portOf(ParamID id) const
{
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if ((ports[i].kind == Lv2Port::kControlInput || ports[i].kind == Lv2Port::kEnabled) && ports[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Lv2Window::touchPort(ParamID id, bool grabbed)
{
    const int port = portOf(id);
    if (touch && port >= 0) {
        touch->touch(touch->handle, static_cast<uint32_t>(port), grabbed);
    }
}

tresult PLUGIN_API Lv2Window::beginEdit(ParamID id)
{
    touchPort(id, true);
    return kResultOk;
}

tresult PLUGIN_API Lv2Window::performEdit(ParamID id, ParamValue valueNormalized)
{
    const int port = portOf(id);
    if (port < 0) {
        return kResultOk; // the window's own parameters stay in the window
    }
    const float plain = ports[static_cast<std::size_t>(port)].kind == Lv2Port::kEnabled
                            ? (valueNormalized >= 0.5 ? 0.0f : 1.0f)
                            : static_cast<float>(controller->normalizedParamToPlain(id, valueNormalized));
    write(hostController, static_cast<uint32_t>(port), sizeof plain, kControlFormat, &plain);
    return kResultOk;
}

tresult PLUGIN_API Lv2Window::endEdit(ParamID id)
{
    touchPort(id, false);
    return kResultOk;
}

tresult PLUGIN_API Lv2Window::restartComponent(int32) { return kNotImplemented; }

tresult PLUGIN_API Lv2Window::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
