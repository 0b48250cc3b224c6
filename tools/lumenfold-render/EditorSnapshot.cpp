/*
 * Asks the controller for its editor view and, when the view offers the snapshot interface, has
 * the plug-in draw itself into a temporary file that is committed to the path only when drawing
 * succeeds.
 */
#include "EditorSnapshot.h"

#include "OutputFile.h"
#include "gui/IEditorSnapshot.h"
#include "pluginterfaces/gui/iplugview.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

bool writeEditorSnapshot(Vst3Host::Instance& plugin, const std::string& path, std::string& error)
{
    // owned() adopts the reference that createView returns, so the view is released when this
    // function returns.
    IPtr<IPlugView> view = owned(plugin.controller->createView(ViewType::kEditor));
    FUnknownPtr<VSTGUI::IEditorSnapshot> snapshot(view);
    if (!snapshot) {
        error = path + ": the plug-in has no window to picture";
        return false;
    }
    OutputFile output(path);
    if (snapshot->writeSnapshot(output.temporaryPath().c_str(), 1.0) != kResultOk) {
        error = output.asFinal(path + ": the plug-in could not draw its window into it");
        return false;
    }
    return output.commit(error);
}
