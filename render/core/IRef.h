#pragma once
// Intrusive reference count of scene objects. The count is bookkeeping only:
// nothing frees itself when it drops to zero, the owner decides.

#include <cstdint>

class IRef
{
public:
    // Adds one to the count (not atomic: scene objects live on the GUI thread).
    virtual void addRef() { ++refCount; }
    // Drops one and reports whether the count was below 2 before the call,
    // that is whether no reference is left.
    virtual bool release() { return refCount-- < 2; }

    int32_t referenceCount() const { return refCount; }

protected:
    IRef() = default;
    IRef(const IRef&) = default;
    IRef& operator=(const IRef&) = default;
    ~IRef() = default;

    int32_t refCount = 0;
};
