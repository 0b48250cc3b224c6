#pragma once

#include "ModuleHost.h"
#include "Vst3ProcessData.h"
