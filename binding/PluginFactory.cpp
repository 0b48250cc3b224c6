/*
 * Serves the module's class table to hosts through the three factory interfaces. registerClass
 * appends entries in order, and each getClassInfo variant reads the entry at that index, refusing
 * a null output or an index outside 0 to countClasses() - 1. createInstance finds the entry by
 * class id, runs its creation function and hands back the requested interface. The object counts
 * its own references: the last release deletes it, and the destructor clears gPluginFactory if it
 * points here.
 */
#include "PluginFactory.h"

#include <cstring>

namespace Steinberg {

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory* gPluginFactory = nullptr;

CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this) {
        gPluginFactory = nullptr;
    }
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // An entry without a creation function could never be instantiated, so it is refused and
    // nothing is added.
    if (!create) {
        return false;
    }
    classes.push_back({info, create, context});
    return true;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj) {
        return kInvalidArgument;
    }
    // A request for FUnknown gets the IPluginFactory face; each QUERY_INTERFACE returns from the
    // method on a match, so falling through means no interface matched.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(iid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() { return FUnknownPrivate::atomicAdd(refCount, 1); }

uint32 PLUGIN_API CPluginFactory::release()
{
    // atomicAdd gives the count after the change, so 0 means this was the last reference: created
    // at 1, one addRef makes 2, two releases bring it to 0 and delete.
    const int32 count = FUnknownPrivate::atomicAdd(refCount, -1);
    if (count == 0) {
        delete this;
    }
    return static_cast<uint32>(count);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info) {
        return kInvalidArgument;
    }
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes.size()); }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info || index < 0 || index >= countClasses()) {
        return kInvalidArgument;
    }
    const PClassInfo2& source = classes[static_cast<std::size_t>(index)].info;
    *info = PClassInfo(source.cid, source.cardinality, source.category, source.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info || index < 0 || index >= countClasses()) {
        return kInvalidArgument;
    }
    *info = classes[static_cast<std::size_t>(index)].info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info || index < 0 || index >= countClasses()) {
        return kInvalidArgument;
    }
    info->fromAscii(classes[static_cast<std::size_t>(index)].info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj) {
        return kInvalidArgument;
    }
    *obj = nullptr;
    if (!cid || !iid) {
        return kInvalidArgument;
    }
    for (const Entry& entry : classes) {
        // The first entry whose class id matches is used; later duplicates are never reached.
        if (!FUnknownPrivate::iidEqual(entry.info.cid, cid)) {
            continue;
        }
        // An exception must never unwind into the host.
        FUnknown* instance = nullptr;
        try {
            instance = entry.create(entry.context);
        } catch (...) {
            return kOutOfMemory;
        }
        if (!instance) {
            return kOutOfMemory;
        }
        // queryInterface adds the caller's reference on success; the release then drops the one
        // the creation function returned.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    // No registered class has this id.
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*) { return kNotImplemented; }

} // namespace Steinberg
