// The editor's life as an IPlugView: the frame is built from the template
// when a host window takes it and torn down when it goes, run by the host's
// own run loop. The host's window may take any shape; the panel is zoomed
// to fit it, times the display's scale, and centred in it.
#include "VST3Editor.h"

#include <cmath>
#include <cstring>

#include <cairo.h>

#include "ModuleResources.h"
#include "OffscreenRender.h"
#include "ParameterChangeListener.h"
#include "UIDescription.h"
#include "VST3EditorDelegate.h"
#include "VST3RunLoop.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

VST3Editor::VST3Editor(EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile)
    : EditorView(controller), templateName(templateName ? templateName : "")
{
    delegate = dynamic_cast<VST3EditorDelegate*>(controller);
    description.adopt(new UIDescription(resourcePath(xmlFile ? xmlFile : "")));
    descriptionReady = description->parse() &&
                       description->getTemplateSize(this->templateName, templateSize, minSize, maxSize);
    if (descriptionReady) {
        fit = TemplateFit(templateSize, minSize, maxSize);
        userWindow = templateSize;
        rect = ViewRect(0, 0, static_cast<int32>(templateSize.x), static_cast<int32>(templateSize.y));
    }
}

VST3Editor::~VST3Editor()
{
    idleTimer.reset(nullptr);
    destroyFrame();
}

bool VST3Editor::setIdleRate(int32_t milliseconds)
{
    if (milliseconds <= 0) {
        return false;
    }
    idleRate = milliseconds;
    if (idleTimer) {
        idleTimer->setFireTime(static_cast<uint32_t>(milliseconds));
    }
    return true;
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue || frame || !parent) {
        return kResultFalse;
    }
    // Timers and the X connection need the host's loop; without it the
    // window would never draw or answer.
    FUnknownPtr<Linux::IRunLoop> hostLoop(plugFrame);
    if (!hostLoop) {
        return kResultFalse;
    }
    runLoop = std::make_unique<VST3RunLoop>(hostLoop);
    if (!buildFrame() || !frame->open(parent, runLoop.get())) {
        destroyFrame();
        runLoop.reset();
        return kResultFalse;
    }
    idleTimer.adopt(new CVSTGUITimer(this, static_cast<uint32_t>(idleRate), runLoop.get()));
    if (delegate) {
        delegate->didOpen(this);
    }
    return EditorView::attached(parent, type);
}

tresult PLUGIN_API VST3Editor::removed()
{
    if (frame && delegate) {
        delegate->willClose(this);
    }
    idleTimer.reset(nullptr);
    destroyFrame();
    runLoop.reset();
    return EditorView::removed();
}

bool VST3Editor::openOffscreen() { return frame || buildFrame(); }

void VST3Editor::closeOffscreen()
{
    if (!isAttached()) {
        destroyFrame();
    }
}

bool VST3Editor::buildFrame()
{
    if (!descriptionReady) {
        return false;
    }
    CView* root = description->createView(templateName, this);
    if (!root) {
        return false;
    }
    frame = new CFrame(CRect(0, 0, templateSize.x, templateSize.y));
    frame->setKnobMode(EditController::getHostKnobMode());
    frame->setMouseObserver(this);
    frame->setSizeObserver(this);
    // The margins around the panel wear its colour, opaque: a host's window
    // beneath shows whatever it last held.
    CColor margin = kBlackCColor;
    if (auto* panel = dynamic_cast<CViewContainer*>(root)) {
        margin = panel->getBackgroundColor();
        margin.alpha = 255;
    }
    frame->setBackgroundColor(margin);
    frame->addView(root);
    placePanel();
    return true;
}

void VST3Editor::destroyFrame()
{
    // Bindings first: closing the frame ends open edits, which must not
    // reach a binding that is half gone.
    auto current = std::move(bindings);
    bindings.clear();
    for (auto& entry : current) {
        entry.second->release();
    }
    if (frame) {
        frame->setMouseObserver(nullptr);
        frame->setSizeObserver(nullptr);
        frame->close();
        frame = nullptr;
    }
}

void VST3Editor::placePanel()
{
    const CPoint asked(std::round(userWindow.x * contentScale), std::round(userWindow.y * contentScale));
    const TemplateFit::Placement placement = fit.place(asked, contentScale);
    const double zoom = placement.zoom;
    userZoom = zoom / contentScale;
    rect.right = rect.left + static_cast<int32>(placement.windowPixels.x);
    rect.bottom = rect.top + static_cast<int32>(placement.windowPixels.y);
    if (!frame) {
        return;
    }
    // The frame covers the whole window, so it paints the margins and takes
    // the mouse there; its children are the panel's own coordinates moved.
    frame->setZoom(zoom);
    frame->setSize(placement.windowPixels.x / zoom, placement.windowPixels.y / zoom);
    if (CView* panel = frame->getView(0)) {
        const CPoint& origin = placement.panelOrigin;
        panel->setViewSize(CRect(origin.x, origin.y, origin.x + templateSize.x, origin.y + templateSize.y));
    }
}

tresult PLUGIN_API VST3Editor::canResize()
{
    return descriptionReady && (minSize != maxSize) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* newRect)
{
    if (!newRect || !descriptionReady || !fit.isValid()) {
        return kResultFalse;
    }
    // Asked, the window prefers the template's shape between its two size
    // limits; a host that sets another shape anyway gets margins.
    const double zoom = fit.clampZoom(newRect->getWidth() / (templateSize.x * contentScale));
    newRect->right = newRect->left + static_cast<int32>(std::lround(templateSize.x * zoom * contentScale));
    newRect->bottom = newRect->top + static_cast<int32>(std::lround(templateSize.y * zoom * contentScale));
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::onSize(ViewRect* newSize)
{
    if (!newSize) {
        return kInvalidArgument;
    }
    CPluginView::onSize(newSize);
    userWindow = CPoint(newSize->getWidth() / contentScale, newSize->getHeight() / contentScale);
    placePanel();
    return kResultTrue;
}

void VST3Editor::onFrameResized(CFrame* resized, int32_t pixelWidth, int32_t pixelHeight)
{
    // Our own resizing comes back here with the size we set: nothing to do.
    if (resized != frame || pixelWidth <= 0 || pixelHeight <= 0 ||
        (pixelWidth == rect.getWidth() && pixelHeight == rect.getHeight())) {
        return;
    }
    ViewRect given(0, 0, pixelWidth, pixelHeight);
    onSize(&given);
}

tresult PLUGIN_API VST3Editor::setContentScaleFactor(ScaleFactor factor)
{
    if (!(factor > 0) || factor > 8) {
        return kInvalidArgument;
    }
    contentScale = factor;
    placePanel();
    if (plugFrame && isAttached()) {
        ViewRect wanted = rect;
        plugFrame->resizeView(this, &wanted);
    }
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::writeSnapshot(const char* pngPath, double scale)
{
    if (!pngPath || !(scale > 0) || scale > 8) {
        return kInvalidArgument;
    }
    const bool temporary = frame == nullptr;
    if (!openOffscreen()) {
        return kResultFalse;
    }
    frame->idle();
    cairo_surface_t* image = renderOffscreen(frame, scale);
    const bool written = image && writePng(image, pngPath);
    if (image) {
        cairo_surface_destroy(image);
    }
    if (temporary) {
        closeOffscreen();
    }
    return written ? kResultOk : kResultFalse;
}

CMessageResult VST3Editor::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message == CVSTGUITimer::kMsgTimer && sender == idleTimer.get()) {
        if (frame) {
            frame->invalidDirtyViews();
        }
        return kMessageNotified;
    }
    return CBaseObject::notify(sender, message);
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* source)
{
    const std::string* name = attributes.getAttributeValue("custom-view-name");
    if (!name || !delegate) {
        return nullptr;
    }
    return delegate->createCustomView(name->c_str(), attributes, source, this);
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes&, const IUIDescription*)
{
    if (view && view->isTypeOf("CControl")) {
        auto* control = static_cast<CControl*>(view);
        if (control->getListener() == static_cast<IControlListener*>(this)) {
            bindControl(control);
        }
    }
    return view;
}

IController* VST3Editor::createSubController(const char* name, const IUIDescription* source)
{
    return delegate && name ? delegate->createSubController(name, source, this) : nullptr;
}

} // namespace VSTGUI
