/*
 * Loads the LV2 bundle with lilv and instantiates the plug-in with only the URID map feature. Its
 * control ports are tied to the VST3 controller's parameters by title, so starting values and
 * later changes arrive as VST3 normalized values converted to plain units. Audio ports are left
 * unconnected at construction and are pointed at the StereoPorts buffers on every process call,
 * just before running. When the bundle or instance is missing, the constructor returns early with
 * failure set and instance null. The destructor deactivates and frees an instance only when one
 * exists.
 */
#include "Lv2Renderer.h"

#include "lv2/core/lv2.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace {

constexpr const char* kPluginUri = "urn:lumenfold:phaser";
constexpr Steinberg::Vst::ParamID kBypassId = 2056;

// Gives each new URI the next number counting from 1, in the order first asked, and gives back the
// same number on every later ask, because emplace leaves an existing entry alone. 0 is never
// handed out; LV2 reserves it for "no URID".
LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = *static_cast<std::map<std::string, LV2_URID>*>(handle);
    return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
}

// Copies ASCII code units and writes one '?' for each unit above 0x7F, so a title with an accented
// letter keeps a '?' in its place.
std::string utf8(const Steinberg::Vst::TChar* text)
{
    std::string out;
    for (; *text; ++text) {
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return out;
}

} // namespace

Lv2Renderer::Lv2Renderer(const std::string& bundleDir, Steinberg::Vst::IEditController& vst3Controller,
                         int channels, int sampleRate, int blockFrames)
    : world(lilv_world_new()), controller(vst3Controller), ports(channels, blockFrames)
{

    // The trailing slash makes the file URI name a directory, which lilv expects of a bundle.
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, (bundleDir + "/").c_str());
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(world, kPluginUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    if (!plugin) {
        failure = "no LV2 bundle with the plug-in at " + bundleDir;
        return;
    }
    // uridMap and uris are members, so a map pointer the plug-in keeps stays valid after the local
    // feature array goes out of scope.
    uridMap.handle = &uris;
    uridMap.map = mapUri;
    const LV2_Feature mapFeature = {LV2_URID__map, &uridMap};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    instance = lilv_plugin_instantiate(plugin, sampleRate, features);
    if (!instance) {
        failure = "the LV2 bundle's module gave no instance";
        return;
    }

    // Ports by the title of the parameter they stand for.
    std::map<std::string, Steinberg::Vst::ParamID> ids;
    // Two parameters with the same title leave the later one's id.
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i) {
        Steinberg::Vst::ParameterInfo info{};
        if (controller.getParameterInfo(i, info) == Steinberg::kResultOk) {
            ids[utf8(info.title)] = info.id;
        }
    }
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    // controls is sized here once; each control port holds a pointer into it, so it must not be
    // resized afterwards.
    controls.assign(count, 0.0f);
    std::vector<float> defaults(count, 0.0f);
    // Each control port starts at its declared default; ports matched to a parameter below are
    // overwritten with the VST3 instance's value.
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* enabled = lilv_new_uri(world, LV2_CORE__enabled);
    LilvNode* designated = lilv_new_uri(world, LV2_CORE__designation);
    int audioIn = 0;
    int audioOut = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        const bool isInput = lilv_port_is_a(plugin, port, input);
        // Only the first two audio inputs and the first two outputs are recorded: slots 0 and 1
        // for inputs, 2 and 3 for outputs, the order of the buffers in process.
        if (lilv_port_is_a(plugin, port, audio)) {
            // Connected block by block to the stream's buffers.
            if (isInput && audioIn < 2) {
                audioPorts[audioIn++] = static_cast<int>(i);
            } else if (!isInput && audioOut < 2) {
                audioPorts[2 + audioOut++] = static_cast<int>(i);
            }
            // Left unconnected here; process connects the stream's buffers before each run.
            lilv_instance_connect_port(instance, i, nullptr);
        } else if (lilv_port_is_a(plugin, port, control)) {
            controls[i] = defaults[i];
            lilv_instance_connect_port(instance, i, &controls[i]);
            LilvNode* designation = lilv_port_get(plugin, port, designated);
            // The port designated lv2:enabled stands for the VST3 bypass parameter, whatever the
            // port's name.
            if (designation && lilv_node_equals(designation, enabled)) {
                portOf[kBypassId] = static_cast<int>(i);
            } else {
                LilvNode* name = lilv_port_get_name(plugin, port);
                // A control port whose name matches no parameter title keeps its default and never
                // receives a change.
                const auto found = ids.find(lilv_node_as_string(name));
                if (found != ids.end()) {
                    portOf[found->second] = static_cast<int>(i);
                    // Where the VST3 instance stands: its defaults, or a loaded state.
                    controls[i] = static_cast<float>(controller.normalizedParamToPlain(
                        found->second, controller.getParamNormalized(found->second)));
                }
                lilv_node_free(name);
            }
            lilv_node_free(designation);
        } else {
            lilv_instance_connect_port(instance, i, nullptr); // MIDI: optional, none here
        }
    }
    for (LilvNode* node : {audio, control, input, enabled, designated}) {
        lilv_node_free(node);
    }
    lilv_instance_activate(instance);
}

Lv2Renderer::~Lv2Renderer()
{
    // lilv_world_free runs even when construction stopped before an instance was made.
    if (instance) {
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
    }
    lilv_world_free(world);
}

void Lv2Renderer::change(const TimedChange& change)
{
    // Changes to parameters without a port are dropped. For bypass, a normalized 1.0 or 0.5 sets
    // the enabled port to 0, and only exactly 0.0 sets it to 1.
    const auto found = portOf.find(change.id);
    if (found == portOf.end()) {
        return;
    }
    // The processor bypasses at any value but 0; the enabled port is its opposite.
    controls[static_cast<std::size_t>(found->second)] =
        change.id == kBypassId
            ? (change.normalized != 0.0 ? 0.0f : 1.0f)
            : static_cast<float>(controller.normalizedParamToPlain(change.id, change.normalized));
}

void Lv2Renderer::process(const float* const* in, float* const* out, int frames)
{
    // The ports are reconnected on every call, so the plug-in reads and writes this call's buffers
    // rather than a previous call's.
    ports.point(in, out);
    float* const buffers[4] = {ports.inputs[0], ports.inputs[1], ports.outputs[0], ports.outputs[1]};
    for (int k = 0; k < 4; ++k) {
        if (audioPorts[k] >= 0) {
            lilv_instance_connect_port(instance, static_cast<uint32_t>(audioPorts[k]), buffers[k]);
        }
    }
    lilv_instance_run(instance, static_cast<uint32_t>(frames));
}
