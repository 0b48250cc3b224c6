#pragma once

// LadspaLibrary: a LADSPA plug-in library opened with dlopen, and the one
// plug-in in it with a given label. Runs on the thread that measures.
#include <ladspa.h>

#include <string>

class LadspaLibrary
{
public:
    LadspaLibrary(const char* path, const char* label);
    ~LadspaLibrary();
    LadspaLibrary(const LadspaLibrary&) = delete;
    LadspaLibrary& operator=(const LadspaLibrary&) = delete;

    const LADSPA_Descriptor* descriptor = nullptr; // null: see loadError
    std::string loadError;

private:
    void* handle = nullptr;
};
