#pragma once

#include <cstdint>

#include "CButtonState.h"

namespace VSTGUI {

using IdStringPtr = const char*;
using UTF8StringPtr = const char*;

// Reference counted; a new object holds one reference, forget() drops one.
class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : refCount(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    void remember() { ++refCount; }
    void forget()
    {
        if (--refCount == 0) {
            delete this;
        }
    }
    int32_t getNbReference() const { return refCount; }

    // Messages are compared by pointer identity, never by text.
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message)
    {
        (void)sender;
        (void)message;
        return kMessageUnknown;
    }

private:
    int32_t refCount = 1;
};

// Holds one reference for as long as it lives.
template <class T> class SharedPointer
{
public:
    SharedPointer() = default;
    SharedPointer(T* object, bool take = true) : object(object)
    {
        if (object && take) {
            object->remember();
        }
    }
    SharedPointer(const SharedPointer& other) : SharedPointer(other.object) {}
    SharedPointer& operator=(const SharedPointer& other)
    {
        reset(other.object);
        return *this;
    }
    ~SharedPointer() { reset(nullptr); }

    void reset(T* next)
    {
        if (next) {
            next->remember();
        }
        if (object) {
            object->forget();
        }
        object = next;
    }
    // Takes over a fresh object's one reference.
    void adopt(T* fresh)
    {
        if (object) {
            object->forget();
        }
        object = fresh;
    }
    T* get() const { return object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

} // namespace VSTGUI
