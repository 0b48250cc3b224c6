#pragma once

namespace VSTGUI {

// Parameters reach their dependents only through the SDK's update handler;
// the module keeps one for as long as it is loaded. Call before adding a
// dependent.
void ensureUpdateHandler();

} // namespace VSTGUI
