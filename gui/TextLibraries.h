#pragma once

namespace VSTGUI {

// Keeps the text libraries loaded for the life of the process. They register
// types with GLib, which stays loaded and would keep pointers into them if a
// host unloaded the plug-in; the next plug-in to draw text would then crash.
void keepTextLibrariesLoaded();

} // namespace VSTGUI
