#pragma once

#include <map>
#include <memory>
#include <string>

#include "CFrame.h"
#include "IController.h"
#include "IEditorSnapshot.h"
#include "TemplateFit.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace VSTGUI {

class ParameterChangeListener;
class UIDescription;
class VST3EditorDelegate;
class VST3RunLoop;

// A plug-in's window built from a description's template. Every control
// whose listener it is gets bound to the parameter whose id is its tag.
class VST3Editor : public Steinberg::Vst::EditorView,
                   public Steinberg::IPlugViewContentScaleSupport,
                   public Steinberg::Vst::IParameterFinder,
                   public IEditorSnapshot,
                   public CBaseObject,
                   public IController,
                   public IMouseObserver,
                   public IFrameSizeObserver
{
public:
    static constexpr int32_t kDefaultIdleRateMs = 300;

    VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile);
    ~VST3Editor() override;

    bool setIdleRate(int32_t milliseconds);
    int32_t getIdleRate() const { return idleRate; }
    CFrame* getFrame() const { return frame; }
    UIDescription* getUIDescription() const { return description.get(); }
    VST3EditorDelegate* getDelegate() const { return delegate; }
    double getContentScaleFactor() const { return contentScale; }

    // The frame without a window, for pictures and tests; false if the
    // description or its template cannot be had.
    bool openOffscreen();
    void closeOffscreen();

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // IPlugViewContentScaleSupport
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;
    // IParameterFinder
    Steinberg::tresult PLUGIN_API findParameter(Steinberg::int32 xPos, Steinberg::int32 yPos,
                                                Steinberg::Vst::ParamID& resultTag) override;
    // IEditorSnapshot
    Steinberg::tresult PLUGIN_API writeSnapshot(const char* pngPath, double scale) override;

    // The idle tick (and any other message)
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    // IController: the editor is the controller of the template's top.
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IController* createSubController(const char* name, const IUIDescription* description) override;

    // IMouseObserver: a right click on a bound control asks for the host's menu.
    CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where, const CButtonState& buttons) override;
    // IFrameSizeObserver: a host that resized the window itself gets what
    // onSize gives, the panel fitted to the new shape.
    void onFrameResized(CFrame* frame, int32_t pixelWidth, int32_t pixelHeight) override;

    OBJ_METHODS(VST3Editor, EditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugViewContentScaleSupport)
    DEF_INTERFACE(Steinberg::Vst::IParameterFinder)
    DEF_INTERFACE(IEditorSnapshot)
    END_DEFINE_INTERFACES(EditorView)
    REFCOUNT_METHODS(EditorView)

private:
    bool buildFrame();
    void destroyFrame();
    // Sizes the window, zooms the frame and centres the panel in it.
    void placePanel();
    ParameterChangeListener* bindingFor(CControl* control) const;
    void bindControl(CControl* control);
    void unbindControl(CControl* control);
    CControl* boundControlAt(const CPoint& where) const;

    std::string templateName;
    SharedPointer<UIDescription> description;
    bool descriptionReady = false;
    VST3EditorDelegate* delegate = nullptr;
    CFrame* frame = nullptr;
    std::unique_ptr<VST3RunLoop> runLoop;
    SharedPointer<CVSTGUITimer> idleTimer;
    std::map<Steinberg::Vst::ParamID, ParameterChangeListener*> bindings;
    CPoint templateSize;
    CPoint minSize;
    CPoint maxSize;
    TemplateFit fit{CPoint(), CPoint(), CPoint()};
    int32_t idleRate = kDefaultIdleRateMs;
    double contentScale = 1.0;
    // The host's window at display scale 1, of any shape.
    CPoint userWindow;
    // Resizing zooms the template; 1 at its own size.
    double userZoom = 1.0;
};

} // namespace VSTGUI
