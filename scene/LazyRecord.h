#pragma once
// A value a scene node rarely uses (a STEP model's face data, an image's
// pixels, adjustments and tracing state), held apart and made on first use
// through a node that may change it. Reading through a const node never
// makes it: an absent record reads as a default one. A layer of copper
// holds hundreds of thousands of outline nodes that never use these, at
// hundreds of bytes each.
//
// A copy holds its own copy of the record, or none when the source has none.

#include <memory>
#include <utility>

template <typename T> class LazyRecord
{
public:
    LazyRecord() = default;
    LazyRecord(const LazyRecord& other)
        : held(other.held ? std::make_unique<T>(*other.held) : nullptr)
    {
    }
    LazyRecord(LazyRecord&&) noexcept = default;
    LazyRecord& operator=(const LazyRecord& other)
    {
        if (this != &other)
            held = other.held ? std::make_unique<T>(*other.held) : nullptr;
        return *this;
    }
    LazyRecord& operator=(LazyRecord&&) noexcept = default;
    // Replaces the record with `value`.
    LazyRecord& operator=(T value)
    {
        if (held)
            *held = std::move(value);
        else
            held = std::make_unique<T>(std::move(value));
        return *this;
    }

    // Whether a record was made.
    bool exists() const { return held != nullptr; }
    // Drops the record, so that reads give a default one again: clearing a
    // value this way makes no record for a node that never had one.
    void reset() { held.reset(); }

    const T& operator*() const { return held ? *held : defaultRecord(); }
    const T* operator->() const { return &**this; }
    T& operator*()
    {
        if (!held)
            held = std::make_unique<T>();
        return *held;
    }
    T* operator->() { return &**this; }

private:
    static const T& defaultRecord()
    {
        static const T record{};
        return record;
    }

    std::unique_ptr<T> held;
};
