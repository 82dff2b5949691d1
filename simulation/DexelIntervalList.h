#pragma once
// The sorted, disjoint intervals of one dexel. Most dexels of a stock hold
// one interval (a fresh stock all of them, a pocketed plate's Z dexels most),
// so the first is kept in the list itself: a fresh stock allocates nothing
// per dexel, and reading a dexel's only interval reads the grid's own array
// instead of a block elsewhere on the heap. More than one moves the whole
// list to the heap. Its interface is the part of std::vector's that the
// stock's readers and writers use, with pointers for iterators.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace tridexel {

struct DexelInterval
{
    double begin = 0.0;
    double end = 0.0;
};

class DexelIntervalList
{
public:
    using value_type = DexelInterval;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = DexelInterval&;
    using const_reference = const DexelInterval&;
    using iterator = DexelInterval*;
    using const_iterator = const DexelInterval*;

    DexelIntervalList() noexcept = default;
    DexelIntervalList(std::initializer_list<DexelInterval> intervals)
    {
        assign(intervals.begin(), intervals.end());
    }
    template <class It> DexelIntervalList(It first, It last) { assign(first, last); }
    DexelIntervalList(const DexelIntervalList& other) { assign(other.begin(), other.end()); }
    DexelIntervalList(DexelIntervalList&& other) noexcept { take(other); }
    DexelIntervalList& operator=(const DexelIntervalList& other)
    {
        if (this != &other) {
            assign(other.begin(), other.end());
        }
        return *this;
    }
    DexelIntervalList& operator=(DexelIntervalList&& other) noexcept
    {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    DexelIntervalList& operator=(std::initializer_list<DexelInterval> intervals)
    {
        assign(intervals.begin(), intervals.end());
        return *this;
    }
    ~DexelIntervalList() { release(); }

    DexelInterval* data() noexcept { return onHeap() ? m_store.heap : &m_store.one; }
    const DexelInterval* data() const noexcept { return onHeap() ? m_store.heap : &m_store.one; }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + m_size; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + m_size; }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::size_t capacity() const noexcept { return m_capacity; }

    DexelInterval& operator[](std::size_t i) noexcept { return data()[i]; }
    const DexelInterval& operator[](std::size_t i) const noexcept { return data()[i]; }
    DexelInterval& front() noexcept { return data()[0]; }
    const DexelInterval& front() const noexcept { return data()[0]; }
    DexelInterval& back() noexcept { return data()[m_size - 1]; }
    const DexelInterval& back() const noexcept { return data()[m_size - 1]; }

    void push_back(const DexelInterval& interval)
    {
        if (m_size == m_capacity) {
            const DexelInterval copy = interval; // it may lie in this list
            grow(m_size + 1);
            data()[m_size++] = copy;
            return;
        }
        data()[m_size++] = interval;
    }
    void clear() noexcept { m_size = 0; }

    iterator insert(const_iterator at, const DexelInterval& interval);
    iterator erase(const_iterator at) noexcept { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) noexcept;

    void reserve(std::size_t count)
    {
        if (count > m_capacity) {
            grow(count);
        }
    }
    template <class It> void assign(It first, It last)
    {
        clear();
        reserve(static_cast<std::size_t>(std::distance(first, last)));
        for (; first != last; ++first) {
            data()[m_size++] = *first;
        }
    }
    void assign(std::size_t count, const DexelInterval& interval)
    {
        const DexelInterval copy = interval; // it may lie in this list
        clear();
        reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            data()[m_size++] = copy;
        }
    }
    void swap(DexelIntervalList& other) noexcept
    {
        DexelIntervalList held(static_cast<DexelIntervalList&&>(other));
        other = static_cast<DexelIntervalList&&>(*this);
        *this = static_cast<DexelIntervalList&&>(held);
    }

    friend bool operator==(const DexelIntervalList& a, const DexelIntervalList& b) noexcept;
    friend bool operator!=(const DexelIntervalList& a, const DexelIntervalList& b) noexcept
    {
        return !(a == b);
    }

private:
    bool onHeap() const noexcept { return m_capacity > 1; }
    // Room for at least `count` intervals, the ones held kept.
    void grow(std::size_t count);
    void release() noexcept;
    void take(DexelIntervalList& other) noexcept
    {
        m_store = other.m_store;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_size = 0;
        other.m_capacity = 1;
    }
    union Store {
        DexelInterval one;
        DexelInterval* heap;
        Store() noexcept : one() {}
    } m_store;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 1; // 1: the one interval in m_store
};

} // namespace tridexel
