// LadspaInstance: ports connected and controls set before the first run.
#include "LadspaInstance.h"

#include <cstring>

namespace {

// Returns the first entry whose name matches exactly. When none matches, value is left untouched,
// so the override pass below keeps the setting already stored.
bool find(const std::vector<LadspaControl>& list, const char* port, LADSPA_Data& value)
{
    for (const LadspaControl& control : list) {
        if (std::strcmp(control.port, port) == 0) {
            value = control.value;
            return true;
        }
    }
    return false;
}

} // namespace

LadspaInstance::LadspaInstance(const LADSPA_Descriptor& descriptor, unsigned long sampleRate,
                               const std::vector<LadspaControl>& settings,
                               const std::vector<LadspaControl>& overrides, std::string& error)
    : d(descriptor), controls(descriptor.PortCount, 0.0f)
{
    handle = d.instantiate(&d, sampleRate);
    if (!handle) {
        error = std::string(d.Label) + ": instantiate failed";
        return;
    }
    // Audio ports are only recorded here. Their buffers are connected in run for every block,
    // because the caller's buffers can differ from one call to the next.
    for (unsigned long p = 0; p < d.PortCount; ++p) {
        const LADSPA_PortDescriptor port = d.PortDescriptors[p];
        if (LADSPA_IS_PORT_AUDIO(port)) {
            (LADSPA_IS_PORT_INPUT(port) ? input : output) = p;
            continue;
        }
        // Control ports point into controls, which is sized to PortCount once, so these pointers
        // stay valid for the instance's life. Output controls are connected too, since a plug-in
        // may write to them.
        d.connect_port(handle, p, &controls[p]);
        if (!LADSPA_IS_PORT_INPUT(port)) {
            continue;
        }
        // Every control set on purpose: a default would hide what is measured.
        if (!find(settings, d.PortNames[p], controls[p])) {
            error = std::string(d.Label) + ": no value for port \"" + d.PortNames[p] + "\"";
            return;
        }
        // Runs after the settings lookup, so a port named in both lists ends up with the override
        // value.
        find(overrides, d.PortNames[p], controls[p]);
    }
    if (input == kNone || output == kNone) {
        error = std::string(d.Label) + ": not one audio input and one audio output";
        return;
    }
    if (d.activate) {
        d.activate(handle);
    }
    // ready is set only after activate, so the destructor deactivates only an activated instance.
    // An early return above still leaves handle set, so cleanup runs.
    ready = true;
}

LadspaInstance::~LadspaInstance()
{
    if (handle) {
        if (ready && d.deactivate) {
            d.deactivate(handle);
        }
        d.cleanup(handle);
    }
}

void LadspaInstance::run(const float* in, float* out, int frames)
{
    d.connect_port(handle, input, const_cast<LADSPA_Data*>(in));
    d.connect_port(handle, output, out);
    d.run(handle, static_cast<unsigned long>(frames));
}
