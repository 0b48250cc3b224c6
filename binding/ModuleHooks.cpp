/*
 * Both hooks do nothing and report success.
 */
#include "ModuleHooks.h"

bool initModule() { return true; }

bool deinitModule() { return true; }
