#pragma once
// Fields of scene nodes and geometries that a frame draws from, each
// counting its changes as drawn edits (DrawnEdits): a value (a flag, a
// kind, an object pointer), a matrix, an array. They read as the plain
// value, matrix or std::vector they hold; only a change of what they hold
// counts, so writing the same value again each frame does not.

#include "render/core/DrawnEdits.h"
#include "render/core/SharedValue.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T> class DrawnValue
{
public:
    DrawnValue() { drawn_edits::edited(); }
    DrawnValue(T value) : m_value(value) { drawn_edits::edited(); }
    DrawnValue(const DrawnValue& other) : m_value(other.m_value) { drawn_edits::edited(); }
    DrawnValue& operator=(const DrawnValue& other) { return *this = other.m_value; }
    DrawnValue& operator=(T value)
    {
        if (!(m_value == value)) {
            m_value = value;
            drawn_edits::edited();
        }
        return *this;
    }

    operator T() const { return m_value; }
    T get() const { return m_value; }
    // A pointer's object, as the pointer gives it.
    template <typename U = T, typename = std::enable_if_t<std::is_pointer_v<U>>>
    U operator->() const
    {
        return m_value;
    }
    template <typename U = T, typename = std::enable_if_t<std::is_pointer_v<U>>>
    std::remove_pointer_t<U>& operator*() const
    {
        return *m_value;
    }

private:
    T m_value{};
};

// A node's matrix: read as the glm::mat4 it is (SharedValue: held apart,
// shared where equal, nothing for the identity), changed only by assigning
// a whole matrix.
class DrawnMatrix : public SharedMatrix
{
public:
    DrawnMatrix() { drawn_edits::edited(); }
    explicit DrawnMatrix(float diagonal) : SharedMatrix(glm::mat4(diagonal))
    {
        drawn_edits::edited();
    }
    explicit DrawnMatrix(const glm::mat4& m) : SharedMatrix(m) { drawn_edits::edited(); }
    DrawnMatrix(const DrawnMatrix& m) : SharedMatrix(m) { drawn_edits::edited(); }
    DrawnMatrix& operator=(const DrawnMatrix& m)
    {
        if (get() != m.get()) {
            SharedMatrix::share(m);
            drawn_edits::edited();
        }
        return *this;
    }
    DrawnMatrix& operator=(const glm::mat4& m)
    {
        if (get() != m) {
            SharedMatrix::operator=(m);
            drawn_edits::edited();
        }
        return *this;
    }
    // Sharing `like`'s copy would not count a change: assign instead.
    void assignSharing(const glm::mat4&, const SharedMatrix&) = delete;
    void share(const SharedMatrix&) = delete;
    const glm::mat4& matrix() const { return get(); }
};

// An array whose size or place a frame's record compares (a node's
// children, a geometry's points): read as the std::vector it holds; what
// changes its size or storage counts. Elements written in place do not
// (the record compares a layer's own children with its copy of them, and
// a geometry's fill counts itself).
template <typename T> class DrawnVector
{
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    DrawnVector() { drawn_edits::edited(); }
    DrawnVector(const std::vector<T>& values) : m_values(values) { drawn_edits::edited(); }
    DrawnVector(std::vector<T>&& values) : m_values(std::move(values)) { drawn_edits::edited(); }
    DrawnVector(std::initializer_list<T> values) : m_values(values) { drawn_edits::edited(); }
    DrawnVector(const DrawnVector& other) : m_values(other.m_values) { drawn_edits::edited(); }
    DrawnVector(DrawnVector&& other) noexcept : m_values(std::move(other.m_values))
    {
        drawn_edits::edited();
    }
    DrawnVector& operator=(const DrawnVector& other) { return *this = other.m_values; }
    DrawnVector& operator=(DrawnVector&& other) noexcept
    {
        return *this = std::move(other.m_values);
    }
    DrawnVector& operator=(const std::vector<T>& values)
    {
        m_values = values;
        drawn_edits::edited();
        return *this;
    }
    DrawnVector& operator=(std::vector<T>&& values)
    {
        m_values = std::move(values);
        drawn_edits::edited();
        return *this;
    }
    DrawnVector& operator=(std::initializer_list<T> values)
    {
        m_values = values;
        drawn_edits::edited();
        return *this;
    }

    // --- reading ---
    operator const std::vector<T>&() const { return m_values; }
    const std::vector<T>& elements() const { return m_values; }
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    std::size_t capacity() const { return m_values.capacity(); }
    const T& operator[](std::size_t k) const { return m_values[k]; }
    const T& at(std::size_t k) const { return m_values.at(k); }
    const T& front() const { return m_values.front(); }
    const T& back() const { return m_values.back(); }
    const T* data() const { return m_values.data(); }
    const_iterator begin() const { return m_values.begin(); }
    const_iterator end() const { return m_values.end(); }
    const_iterator cbegin() const { return m_values.cbegin(); }
    const_iterator cend() const { return m_values.cend(); }
    auto rbegin() const { return m_values.rbegin(); }
    auto rend() const { return m_values.rend(); }

    // --- elements in place (not counted) ---
    T& operator[](std::size_t k) { return m_values[k]; }
    T& at(std::size_t k) { return m_values.at(k); }
    T& front() { return m_values.front(); }
    T& back() { return m_values.back(); }
    T* data() { return m_values.data(); }
    iterator begin() { return m_values.begin(); }
    iterator end() { return m_values.end(); }
    auto rbegin() { return m_values.rbegin(); }
    auto rend() { return m_values.rend(); }

    // --- size or storage (counted) ---
    // The array itself, for a filler that takes a std::vector.
    std::vector<T>& mutableElements()
    {
        drawn_edits::edited();
        return m_values;
    }
    void push_back(const T& value) { mutableElements().push_back(value); }
    void push_back(T&& value) { mutableElements().push_back(std::move(value)); }
    template <typename... Args> T& emplace_back(Args&&... args)
    {
        return mutableElements().emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { mutableElements().pop_back(); }
    void clear() { mutableElements().clear(); }
    void reserve(std::size_t count) { mutableElements().reserve(count); }
    void resize(std::size_t count) { mutableElements().resize(count); }
    void resize(std::size_t count, const T& value) { mutableElements().resize(count, value); }
    void shrink_to_fit() { mutableElements().shrink_to_fit(); }
    void assign(std::size_t count, const T& value) { mutableElements().assign(count, value); }
    template <typename Iterator> void assign(Iterator first, Iterator last)
    {
        mutableElements().assign(first, last);
    }
    template <typename... Args> iterator insert(const_iterator at, Args&&... args)
    {
        return mutableElements().insert(at, std::forward<Args>(args)...);
    }
    iterator insert(const_iterator at, std::initializer_list<T> values)
    {
        return mutableElements().insert(at, values);
    }
    template <typename... Args> iterator emplace(const_iterator at, Args&&... args)
    {
        return mutableElements().emplace(at, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        return mutableElements().erase(first, last);
    }
    iterator erase(const_iterator at) { return mutableElements().erase(at); }
    void swap(std::vector<T>& other) { mutableElements().swap(other); }
    void swap(DrawnVector& other) { mutableElements().swap(other.mutableElements()); }

    friend bool operator==(const DrawnVector& a, const DrawnVector& b)
    {
        return a.m_values == b.m_values;
    }
    friend bool operator==(const DrawnVector& a, const std::vector<T>& b)
    {
        return a.m_values == b;
    }
    friend bool operator==(const std::vector<T>& a, const DrawnVector& b)
    {
        return a == b.m_values;
    }
    friend bool operator!=(const DrawnVector& a, const DrawnVector& b) { return !(a == b); }
    friend bool operator!=(const DrawnVector& a, const std::vector<T>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<T>& a, const DrawnVector& b) { return !(a == b); }

private:
    std::vector<T> m_values;
};
