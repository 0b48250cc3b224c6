#pragma once

// The module's init and de-init hooks, run by every entry a host calls when
// it loads or unloads the module. Nothing needs setting up; they succeed.
bool initModule();
bool deinitModule();
