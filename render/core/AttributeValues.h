#pragma once
// The elements of a vertex attribute array that often holds one value for
// every vertex (a flat outline's normals, texture coordinates and colour):
// kept in full, or as that value and a count. A layer of half a million
// outlines held a quarter of its memory in such arrays.
//
// Every reader sees the full array. Size, indexing and comparison answer
// from the compact form; a reader that needs the elements themselves (a
// pointer, a std::vector, an iterator) gets them written out once, under a
// lock, so readers on several threads may ask at the same time. Any change
// goes through the full array, as with a std::vector; only `fill` makes the
// compact form.

#include "render/core/HeldArray.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T> class AttributeValues
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    AttributeValues() = default;
    AttributeValues(const std::vector<T>& values) : values_(values) {}
    AttributeValues(std::vector<T>&& values) : values_(std::move(values)) {}
    AttributeValues(std::initializer_list<T> values) : values_(std::vector<T>(values)) {}
    // A compact array copies as compact.
    AttributeValues(const AttributeValues& other) { copyFrom(other); }
    AttributeValues& operator=(const AttributeValues& other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }
    AttributeValues& operator=(const std::vector<T>& values)
    {
        values_.edit() = values;
        repeats_.store(0, std::memory_order_relaxed);
        return *this;
    }
    AttributeValues& operator=(std::vector<T>&& values)
    {
        values_.edit() = std::move(values);
        repeats_.store(0, std::memory_order_relaxed);
        return *this;
    }
    AttributeValues& operator=(std::initializer_list<T> values)
    {
        values_.edit() = values;
        repeats_.store(0, std::memory_order_relaxed);
        return *this;
    }

    // `count` copies of `value`, held as the value and the count.
    void fill(std::size_t count, const T& value)
    {
        values_.drop();
        if (count == 0 || count > std::numeric_limits<std::uint32_t>::max()) {
            values_.edit().assign(count, value);
            repeats_.store(0, std::memory_order_relaxed);
            return;
        }
        repeated_ = value;
        repeats_.store(static_cast<std::uint32_t>(count), std::memory_order_relaxed);
    }
    // Whether the array is held as one value and a count.
    bool isRepeated() const { return repeats_.load(std::memory_order_acquire) != 0; }
    // The value every element has while `isRepeated`.
    const T& repeatedValue() const { return repeated_; }

    // Applies `change` to every element; a compact array stays compact.
    template <typename Change> void changeEach(Change&& change)
    {
        if (isRepeated())
            change(repeated_);
        else if (!values_.read().empty())
            for (T& value : values_.edit())
                change(value);
    }

    // --- reading ---
    std::size_t size() const
    {
        const std::uint32_t repeats = repeats_.load(std::memory_order_acquire);
        return repeats != 0 ? repeats : values_.read().size();
    }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t k) const
    {
        return isRepeated() ? repeated_ : values_.read()[k];
    }
    const T& at(std::size_t k) const
    {
        if (k >= size())
            throw std::out_of_range("vector");
        return (*this)[k];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }
    // The elements held: none while compact.
    std::size_t capacity() const { return isRepeated() ? 0 : values_.read().capacity(); }

    // The full array, written out first when it is held compact.
    const std::vector<T>& elements() const
    {
        if (isRepeated())
            writeOut();
        return values_.read();
    }
    operator const std::vector<T>&() const { return elements(); }
    const T* data() const { return elements().data(); }
    const_iterator begin() const { return elements().begin(); }
    const_iterator end() const { return elements().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // --- changing (through the full array) ---
    std::vector<T>& mutableElements()
    {
        if (isRepeated())
            writeOut();
        return values_.edit();
    }
    T& operator[](std::size_t k) { return mutableElements()[k]; }
    T& front() { return mutableElements().front(); }
    T& back() { return mutableElements().back(); }
    T* data() { return mutableElements().data(); }
    iterator begin() { return mutableElements().begin(); }
    iterator end() { return mutableElements().end(); }
    void push_back(const T& value) { mutableElements().push_back(value); }
    template <typename... Args> T& emplace_back(Args&&... args)
    {
        return mutableElements().emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { mutableElements().pop_back(); }
    void clear()
    {
        repeats_.store(0, std::memory_order_relaxed);
        if (values_.read().capacity() != 0)
            values_.edit().clear();
    }
    void reserve(std::size_t count) { mutableElements().reserve(count); }
    void resize(std::size_t count) { mutableElements().resize(count); }
    void resize(std::size_t count, const T& value) { mutableElements().resize(count, value); }
    void shrink_to_fit() { mutableElements().shrink_to_fit(); }
    void assign(std::size_t count, const T& value)
    {
        repeats_.store(0, std::memory_order_relaxed);
        values_.edit().assign(count, value);
    }
    template <typename Iterator> void assign(Iterator first, Iterator last)
    {
        repeats_.store(0, std::memory_order_relaxed);
        values_.edit().assign(first, last);
    }
    template <typename... Args> iterator insert(const_iterator at, Args&&... args)
    {
        const auto offset = at - elements().cbegin();
        std::vector<T>& values = mutableElements();
        return values.insert(values.cbegin() + offset, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        return mutableElements().erase(first, last);
    }
    iterator erase(const_iterator at) { return mutableElements().erase(at); }
    void swap(std::vector<T>& other) { mutableElements().swap(other); }

    friend bool operator==(const AttributeValues& a, const AttributeValues& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!(a[k] == b[k]))
                return false;
        return true;
    }
    friend bool operator==(const AttributeValues& a, const std::vector<T>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < b.size(); ++k)
            if (!(a[k] == b[k]))
                return false;
        return true;
    }
    friend bool operator==(const std::vector<T>& a, const AttributeValues& b) { return b == a; }
    friend bool operator!=(const AttributeValues& a, const AttributeValues& b) { return !(a == b); }
    friend bool operator!=(const AttributeValues& a, const std::vector<T>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<T>& a, const AttributeValues& b) { return !(b == a); }

private:
    void copyFrom(const AttributeValues& other)
    {
        const std::uint32_t repeats = other.repeats_.load(std::memory_order_acquire);
        if (repeats != 0) {
            values_.drop();
            repeated_ = other.repeated_;
        } else {
            values_ = other.values_;
        }
        repeats_.store(repeats, std::memory_order_relaxed);
    }

    // Readers that found the array compact wait here while one of them
    // writes it out; the compact value stays readable meanwhile.
    void writeOut() const
    {
        static std::mutex writing;
        std::lock_guard<std::mutex> lock(writing);
        const std::uint32_t repeats = repeats_.load(std::memory_order_acquire);
        if (repeats == 0)
            return;
        values_.edit().assign(repeats, repeated_);
        repeats_.store(0, std::memory_order_release);
    }

    // The elements while not compact (filled in by `writeOut`): nothing
    // while compact (an outline's normals, texture coordinates, colour).
    HeldArray<T> values_;
    T repeated_{};
    // Non-zero: the array is `repeats_` copies of `repeated_`.
    mutable std::atomic<std::uint32_t> repeats_{0};
};
