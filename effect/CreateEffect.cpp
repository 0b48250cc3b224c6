/*
 * Supplies the framework with a new Lumenfold effect object.
 */
#include "Lumenfold.h"

CPlugIn* createEffect() { return new CLumenfold; }
