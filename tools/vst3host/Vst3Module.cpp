/*
 * Loads a VST3 module with dlopen and builds a single plug-in instance from it. Module calls
 * ModuleEntry if it is exported, keeps the factory, and on destruction releases the factory, calls
 * ModuleExit, then closes the library. Instance creates the factory's first class as an IComponent
 * and queries its processor, controller and mapping interfaces from that same object. initialize
 * must succeed before the destructor runs setProcessing, setActive and terminate. The parameter
 * lookups scan the controller's list on every call.
 */
#include "Vst3Module.h"

#include <dlfcn.h>

#include <cstring>

#include "text/Utf8.h"

namespace Vst3Host {

Module::Module(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load time, so missing ones fail here; RTLD_LOCAL keeps the
    // module's symbols out of later lookups by other libraries.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loadError = dlerror();
        return;
    }
    using EntryFunction = bool (*)(void*);
    // ModuleEntry runs only when exported, and its result is not checked.
    if (auto entry = reinterpret_cast<EntryFunction>(symbol("ModuleEntry"))) {
        entry(handle);
    }
    using FactoryFunction = IPluginFactory* (*)();
    if (auto getFactory = reinterpret_cast<FactoryFunction>(symbol("GetPluginFactory"))) {
        pluginFactory = getFactory();
    }
}

Module::~Module()
{
    // The factory's code lives in the library, so it is released before ModuleExit and dlclose.
    if (pluginFactory) {
        pluginFactory->release();
    }
    if (handle) {
        using ExitFunction = bool (*)();
        if (auto exit = reinterpret_cast<ExitFunction>(symbol("ModuleExit"))) {
            exit();
        }
        dlclose(handle);
    }
}

void* Module::symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

Instance::Instance(const Module& module)
{
    IPluginFactory* factory = module.factory();
    PClassInfo info;
    // Only class 0 is ever used; without it, component stays unset.
    if (!factory || factory->getClassInfo(0, &info) != kResultOk) {
        return;
    }
    void* object = nullptr;
    if (factory->createInstance(info.cid, IComponent::iid, &object) != kResultOk) {
        return;
    }
    component = static_cast<IComponent*>(object);
    // The processor and controller interfaces are queried from the component itself, which serves
    // every interface in one object.
    component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
    component->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller));
    component->queryInterface(IEditController2::iid, reinterpret_cast<void**>(&controller2));
    component->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&midiMapping));
}

Instance::~Instance()
{
    // Teardown calls are made only after a successful initialize, with processing stopped before
    // deactivation and deactivation before terminate.
    if (initialized && component) {
        if (processor) {
            processor->setProcessing(false);
        }
        component->setActive(false);
        component->terminate();
    }
    // Released in the reverse order of acquisition, with the component last.
    for (FUnknown* face : {static_cast<FUnknown*>(midiMapping), static_cast<FUnknown*>(controller2),
                           static_cast<FUnknown*>(controller), static_cast<FUnknown*>(processor),
                           static_cast<FUnknown*>(component)}) {
        if (face) {
            face->release();
        }
    }
}

tresult Instance::initialize()
{
    const tresult result = component->initialize(nullptr);
    initialized = result == kResultOk;
    return result;
}

tresult Instance::setup(double sampleRate, int32 maxBlock)
{
    // The fields in order: process mode, 32-bit samples, the largest block, and the sample rate.
    ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
    return processor->setupProcessing(setup);
}

tresult Instance::activate(bool on) { return component->setActive(on); }

tresult Instance::setArrangement(SpeakerArrangement in, SpeakerArrangement out)
{
    // One input bus and one output bus, each with its own arrangement.
    return processor->setBusArrangements(&in, 1, &out, 1);
}

// Ids come in the controller's index order; entries whose info is refused are left out, which
// shifts the positions after them.
std::vector<ParamID> Instance::parameterIds() const
{
    std::vector<ParamID> ids;
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) == kResultOk) {
            ids.push_back(info.id);
        }
    }
    return ids;
}

std::string Instance::title(ParamID id) const
{
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) == kResultOk && info.id == id) {
            return toUtf8(info.title);
        }
    }
    return {};
}

ParamID Instance::idOf(const std::string& wanted) const
{
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        // The first parameter whose title matches exactly wins; with no match, the result is
        // 0xFFFFFFFF.
        if (controller->getParameterInfo(i, info) == kResultOk && toUtf8(info.title) == wanted) {
            return info.id;
        }
    }
    return 0xFFFFFFFF;
}

std::string Instance::text(ParamID id, ParamValue normalized) const
{
    String128 text{};
    if (controller->getParamStringByValue(id, normalized, text) != kResultOk) {
        // A refusal comes back as visible text rather than an empty string.
        return "<refused>";
    }
    return toUtf8(text);
}

bool Instance::parse(ParamID id, const std::string& text, ParamValue& normalized) const
{
    std::u16string wide = toUtf16(text);
    return controller->getParamValueByString(id, reinterpret_cast<TChar*>(&wide[0]), normalized) == kResultOk;
}

std::string toUtf8(const TChar* text) { return utf16ToUtf8(text, kHostTextUnits); }

// Decodes one- to three-byte sequences into single UTF-16 units: "é" (C3 A9) gives (0x03 << 6) |
// 0x29 = 0xE9, and "€" (E2 82 AC) gives 0x20AC. A lead byte without enough bytes after it is
// copied as a unit of its own.
std::u16string toUtf16(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xE0 && i + 2 < text.size()) {
            out += static_cast<char16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                                         (text[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
            i += 2;
        } else {
            out += static_cast<char16_t>(c);
            ++i;
        }
    }
    return out;
}

} // namespace Vst3Host
