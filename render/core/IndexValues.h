#pragma once
// The index array of a geometry, which often draws its vertices in order
// (0, 1, 2, ...: an outline's segment list): kept in full, or as the count
// alone. As with AttributeValues, every reader sees the full array: size,
// indexing and comparison answer from the count; a reader that needs the
// elements themselves (a pointer, a std::vector, an iterator) gets them
// written out once, under a lock. Any change goes through the full array;
// only `fillSequence` makes the compact form. A change of the array's size
// or storage counts as a drawn edit (DrawnEdits); an element written in
// place does not.

#include "render/core/DrawnEdits.h"
#include "render/core/HeldArray.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

class IndexValues
{
public:
    using value_type = std::uint32_t;
    using size_type = std::size_t;
    using iterator = std::vector<std::uint32_t>::iterator;
    using const_iterator = std::vector<std::uint32_t>::const_iterator;

    IndexValues() { drawn_edits::edited(); }
    IndexValues(const std::vector<std::uint32_t>& values) : values_(values)
    {
        drawn_edits::edited();
    }
    IndexValues(std::vector<std::uint32_t>&& values) : values_(std::move(values))
    {
        drawn_edits::edited();
    }
    IndexValues(std::initializer_list<std::uint32_t> values)
        : values_(std::vector<std::uint32_t>(values))
    {
        drawn_edits::edited();
    }
    // A compact array copies as compact.
    IndexValues(const IndexValues& other) { copyFrom(other); }
    IndexValues& operator=(const IndexValues& other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }
    IndexValues& operator=(const std::vector<std::uint32_t>& values)
    {
        values_.edit() = values;
        count_.store(0, std::memory_order_relaxed);
        drawn_edits::edited();
        return *this;
    }
    IndexValues& operator=(std::vector<std::uint32_t>&& values)
    {
        values_.edit() = std::move(values);
        count_.store(0, std::memory_order_relaxed);
        drawn_edits::edited();
        return *this;
    }
    IndexValues& operator=(std::initializer_list<std::uint32_t> values)
    {
        values_.edit() = values;
        count_.store(0, std::memory_order_relaxed);
        drawn_edits::edited();
        return *this;
    }

    // 0, 1, ..., count - 1, held as the count.
    void fillSequence(std::size_t count)
    {
        drawn_edits::edited();
        values_.drop();
        if (count == 0 || count > std::numeric_limits<std::uint32_t>::max()) {
            values_.edit().resize(count);
            std::iota(values_.edit().begin(), values_.edit().end(), 0u);
            count_.store(0, std::memory_order_relaxed);
            return;
        }
        count_.store(static_cast<std::uint32_t>(count), std::memory_order_relaxed);
    }
    // Whether the array is held as the count of a sequence from 0.
    bool isSequence() const { return count_.load(std::memory_order_acquire) != 0; }

    // --- reading ---
    std::size_t size() const
    {
        const std::uint32_t count = count_.load(std::memory_order_acquire);
        return count != 0 ? count : values_.read().size();
    }
    bool empty() const { return size() == 0; }
    std::uint32_t operator[](std::size_t k) const
    {
        return isSequence() ? static_cast<std::uint32_t>(k) : values_.read()[k];
    }
    std::uint32_t at(std::size_t k) const
    {
        if (k >= size())
            throw std::out_of_range("vector");
        return (*this)[k];
    }
    std::uint32_t front() const { return (*this)[0]; }
    std::uint32_t back() const { return (*this)[size() - 1]; }
    // The elements held: none while compact.
    std::size_t capacity() const { return isSequence() ? 0 : values_.read().capacity(); }

    // The full array, written out first when it is held compact.
    const std::vector<std::uint32_t>& elements() const
    {
        if (isSequence())
            writeOut();
        return values_.read();
    }
    operator const std::vector<std::uint32_t>&() const { return elements(); }
    const std::uint32_t* data() const { return elements().data(); }
    const_iterator begin() const { return elements().begin(); }
    const_iterator end() const { return elements().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // --- changing (through the full array) ---
    // The array itself, for a filler that may change its size.
    std::vector<std::uint32_t>& mutableElements()
    {
        drawn_edits::edited();
        return inPlace();
    }
    std::uint32_t& operator[](std::size_t k) { return inPlace()[k]; }
    std::uint32_t& front() { return inPlace().front(); }
    std::uint32_t& back() { return inPlace().back(); }
    std::uint32_t* data() { return inPlace().data(); }
    iterator begin() { return inPlace().begin(); }
    iterator end() { return inPlace().end(); }
    void push_back(std::uint32_t value) { mutableElements().push_back(value); }
    std::uint32_t& emplace_back(std::uint32_t value)
    {
        return mutableElements().emplace_back(value);
    }
    void pop_back() { mutableElements().pop_back(); }
    void clear()
    {
        drawn_edits::edited();
        count_.store(0, std::memory_order_relaxed);
        if (values_.read().capacity() != 0)
            values_.edit().clear();
    }
    void reserve(std::size_t count) { mutableElements().reserve(count); }
    void resize(std::size_t count) { mutableElements().resize(count); }
    void resize(std::size_t count, std::uint32_t value) { mutableElements().resize(count, value); }
    void shrink_to_fit() { mutableElements().shrink_to_fit(); }
    void assign(std::size_t count, std::uint32_t value)
    {
        drawn_edits::edited();
        count_.store(0, std::memory_order_relaxed);
        values_.edit().assign(count, value);
    }
    template <typename Iterator> void assign(Iterator first, Iterator last)
    {
        drawn_edits::edited();
        count_.store(0, std::memory_order_relaxed);
        values_.edit().assign(first, last);
    }
    template <typename... Args> iterator insert(const_iterator at, Args&&... args)
    {
        const auto offset = at - elements().cbegin();
        std::vector<std::uint32_t>& values = mutableElements();
        return values.insert(values.cbegin() + offset, std::forward<Args>(args)...);
    }
    iterator insert(const_iterator at, std::initializer_list<std::uint32_t> values)
    {
        const auto offset = at - elements().cbegin();
        std::vector<std::uint32_t>& all = mutableElements();
        return all.insert(all.cbegin() + offset, values);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        return mutableElements().erase(first, last);
    }
    iterator erase(const_iterator at) { return mutableElements().erase(at); }
    void swap(std::vector<std::uint32_t>& other) { mutableElements().swap(other); }

    friend bool operator==(const IndexValues& a, const IndexValues& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }
    friend bool operator==(const IndexValues& a, const std::vector<std::uint32_t>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < b.size(); ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }
    friend bool operator==(const std::vector<std::uint32_t>& a, const IndexValues& b)
    {
        return b == a;
    }
    friend bool operator!=(const IndexValues& a, const IndexValues& b) { return !(a == b); }
    friend bool operator!=(const IndexValues& a, const std::vector<std::uint32_t>& b)
    {
        return !(a == b);
    }
    friend bool operator!=(const std::vector<std::uint32_t>& a, const IndexValues& b)
    {
        return !(b == a);
    }

private:
    // The full array for elements written in place.
    std::vector<std::uint32_t>& inPlace()
    {
        if (isSequence())
            writeOut();
        return values_.edit();
    }
    void copyFrom(const IndexValues& other)
    {
        const std::uint32_t count = other.count_.load(std::memory_order_acquire);
        if (count != 0)
            values_.drop();
        else
            values_ = other.values_;
        count_.store(count, std::memory_order_relaxed);
        drawn_edits::edited();
    }

    // Readers that found the array compact wait here while one of them
    // writes it out; the count stays readable meanwhile.
    void writeOut() const
    {
        static std::mutex writing;
        std::lock_guard<std::mutex> lock(writing);
        const std::uint32_t count = count_.load(std::memory_order_acquire);
        if (count == 0)
            return;
        values_.edit().resize(count);
        std::iota(values_.edit().begin(), values_.edit().end(), 0u);
        count_.store(0, std::memory_order_release);
    }

    // The elements while not compact (filled in by `writeOut`): nothing
    // while compact (an outline's segment list).
    HeldArray<std::uint32_t> values_;
    // Non-zero: the array is 0, 1, ..., count_ - 1.
    mutable std::atomic<std::uint32_t> count_{0};
};
