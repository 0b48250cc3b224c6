/*
 * Gives the test a host's view of an LV2 window. WindowModule loads the bundle's description with
 * lilv, finds the plug-in by kPluginUri, maps its control ports by symbol, reads its single UI's
 * class, binary and features, then dlopens that binary and takes its first descriptor.
 * WindowInstance builds a feature list pointing into its own members and instantiates through that
 * descriptor. The static callbacks cast their handle back to the instance and append a HostCall
 * for each write, touch or resize, in order. The descriptor lives in the opened library, which the
 * module's destructor closes, so every instance must be destroyed before its module.
 */
#include "Lv2WindowHost.h"

#include <dlfcn.h>

#include <cstring>

#include "Lv2Host.h"

namespace Lv2Test {

namespace {

// Collects the object of each (subject, predicate) statement as a std::string copy, so the strings
// outlive the lilv nodes freed below.
std::vector<std::string> objects(LilvWorld* world, const LilvNode* subject, const char* predicate)
{
    std::vector<std::string> found;
    LilvNode* property = lilv_new_uri(world, predicate);
    LilvNodes* nodes = lilv_world_find_nodes(world, subject, property, nullptr);
    LILV_FOREACH (nodes, i, nodes) {
        found.push_back(lilv_node_as_uri(lilv_nodes_get(nodes, i)));
    }
    lilv_nodes_free(nodes);
    lilv_node_free(property);
    return found;
}

} // namespace

WindowModule::WindowModule(const std::string& bundleDir) : world(lilv_world_new())
{
    // A bundle's file URI names a directory and must end in '/', so "/x/Lumenfold.lv2" becomes
    // "/x/Lumenfold.lv2/".
    std::string dir = bundleDir.back() == '/' ? bundleDir : bundleDir + '/';
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, dir.c_str());
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    LilvNode* pluginUri = lilv_new_uri(world, kPluginUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), pluginUri);
    lilv_node_free(pluginUri);
    // Each early return leaves found null, so descriptor() is null and error() gives the reason.
    if (!plugin) {
        message = "no plug-in in " + bundleDir;
        return;
    }
    LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
    // Only control ports are kept, so port() returns -1 for audio ports as well as for unknown
    // symbols.
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports(plugin); ++i) {
        const LilvPort* p = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, p, control)) {
            ports[lilv_node_as_string(lilv_port_get_symbol(plugin, p))] = static_cast<int>(i);
        }
    }
    lilv_node_free(control);

    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    // Both zero and several UIs are refused, e.g. "the plug-in names 2 windows".
    if (lilv_uis_size(uis) != 1) {
        message = "the plug-in names " + std::to_string(lilv_uis_size(uis)) + " windows";
        lilv_uis_free(uis);
        return;
    }
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    LilvNode* x11Class = lilv_new_uri(world, LV2_UI__X11UI);
    x11 = lilv_ui_is_a(ui, x11Class);
    lilv_node_free(x11Class);
    uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
    // The parsed path is allocated by lilv and freed with lilv_free; if it is null, binary stays
    // empty.
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    binary = path ? path : "";
    lilv_free(path);
    requiredFeatures = objects(world, lilv_ui_get_uri(ui), LV2_CORE__requiredFeature);
    optionalFeatures = objects(world, lilv_ui_get_uri(ui), LV2_CORE__optionalFeature);
    extensionData = objects(world, lilv_ui_get_uri(ui), LV2_CORE__extensionData);
    lilv_uis_free(uis);

    // RTLD_NOW resolves every symbol at load time, so a missing one fails here with dlerror() and
    // not at its first call.
    library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        message = std::string("dlopen: ") + dlerror();
        return;
    }
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    // Only descriptor index 0 is asked for; if its URI is not the one the description names, found
    // is cleared while the library stays open until the destructor.
    found = entry ? entry(0) : nullptr;
    if (!found || uri != found->URI) {
        message = "the module has no window " + uri;
        found = nullptr;
    }
}

WindowModule::~WindowModule()
{
    if (library) {
        dlclose(library);
    }
    lilv_world_free(world);
}

int WindowModule::port(const std::string& symbol) const
{
    const auto it = ports.find(symbol);
    return it == ports.end() ? -1 : it->second;
}

WindowInstance::WindowInstance(WindowModule& module, uintptr_t parent, const std::string& bundleDir)
    : descriptor(module.descriptor())
{
    if (!descriptor) {
        return;
    }
    // The features hold pointers to this object's members and to this, which is why copying is
    // deleted.
    uridMap = {&uris, map};
    touchFeature = {this, touch};
    resizeFeature = {this, resize};
    const LV2_Feature parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parent)};
    const LV2_Feature mapFeature = {LV2_URID__map, &uridMap};
    const LV2_Feature touchFeatureEntry = {LV2_UI__touch, &touchFeature};
    const LV2_Feature resizeFeatureEntry = {LV2_UI__resize, &resizeFeature};
    // With parent 0 the fourth slot is null and ends the list early, so the UI sees no ui:parent.
    const LV2_Feature* features[] = {&mapFeature, &touchFeatureEntry, &resizeFeatureEntry,
                                     parent ? &parentFeature : nullptr, nullptr};
    const std::string dir = bundleDir.back() == '/' ? bundleDir : bundleDir + '/';
    handle = descriptor->instantiate(descriptor, kPluginUri, dir.c_str(), write, this, &widgetHandle, features);
}

WindowInstance::~WindowInstance()
{
    if (handle) {
        descriptor->cleanup(handle);
    }
}

void WindowInstance::portEvent(uint32_t port, float value)
{
    // Format 0 is the plain float protocol, so size is 4.
    descriptor->port_event(handle, port, sizeof value, 0, &value);
}

int WindowInstance::idle()
{
    // The interface is looked up on every call; -1 means the window offers none.
    const auto* idler = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    return idler ? idler->idle(handle) : -1;
}

int WindowInstance::hostResized(int width, int height)
{
    const auto* resizer = static_cast<const LV2UI_Resize*>(descriptor->extension_data(LV2_UI__resize));
    return resizer ? resizer->ui_resize(handle, width, height) : -1;
}

void WindowInstance::write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                           const void* buffer)
{
    float value = 0.0f;
    // Any other format or size is still recorded, with value 0.
    if (format == 0 && size == sizeof value) {
        std::memcpy(&value, buffer, sizeof value);
    }
    static_cast<WindowInstance*>(controller)->calls.push_back({HostCall::kWrite, port, value, false, 0, 0});
}

void WindowInstance::touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
{
    static_cast<WindowInstance*>(handle)->calls.push_back({HostCall::kTouch, port, 0.0f, grabbed, 0, 0});
}

int WindowInstance::resize(LV2UI_Feature_Handle handle, int width, int height)
{
    static_cast<WindowInstance*>(handle)->calls.push_back({HostCall::kResize, 0, 0.0f, false, width, height});
    return 0;
}

LV2_URID WindowInstance::map(LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = *static_cast<std::map<std::string, LV2_URID>*>(handle);
    // emplace keeps an existing ID, so a repeated URI gets the same number; new IDs count up from
    // 1 (the first URI gets 1, the second 2), so 0 is never returned.
    return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
}

} // namespace Lv2Test
