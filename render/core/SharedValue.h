#pragma once
// A scene node's matrix or decomposed transform, held apart from the node.
// Almost every node of a large layer stands at the identity, or exactly
// where its parent stands: the node holds a pointer to a copy that never
// changes, shared by the nodes of the same value, and null for the
// identity, instead of the value itself (a board layer's half a million
// outline nodes held 208 bytes of matrices and transforms each).
//
// It reads as the value it holds (a const reference that stays valid until
// this field is written); writing it replaces the pointer, so a node that
// shares another's copy keeps its value when the other is written later.
// The shared copies count their holders atomically: nodes on several
// threads may copy and drop values that they share.

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

// The value a field holds while it holds no copy: the identity.
template <typename T> struct SharedValueIdentity
{
    static const T& value()
    {
        static const T identity{};
        return identity;
    }
};

template <> struct SharedValueIdentity<glm::mat4>
{
    static const glm::mat4& value()
    {
        static const glm::mat4 identity(1.0f);
        return identity;
    }
};

template <typename T> class SharedValue
{
public:
    SharedValue() = default;
    // Explicit: where a value and a field meet (a choice of two), the field
    // reads as the value rather than the value becoming a field.
    explicit SharedValue(const T& value) { *this = value; }
    SharedValue(const SharedValue& other) : m_held(other.m_held) { hold(m_held); }
    SharedValue(SharedValue&& other) noexcept : m_held(std::exchange(other.m_held, nullptr)) {}
    ~SharedValue() { release(m_held); }

    SharedValue& operator=(const SharedValue& other)
    {
        share(other);
        return *this;
    }
    SharedValue& operator=(SharedValue&& other) noexcept
    {
        std::swap(m_held, other.m_held);
        return *this;
    }
    // Takes `value`: no copy for the identity (to the bit: a -0 is kept),
    // nothing new for the value held (a frame writes a node's matrix again).
    SharedValue& operator=(const T& value)
    {
        if (sameBits(value, get()))
            return *this;
        if (sameBits(value, SharedValueIdentity<T>::value())) {
            release(std::exchange(m_held, nullptr));
        } else if (m_held && m_held->holders.load(std::memory_order_acquire) == 1) {
            m_held->value = value; // ours alone: nobody else reads it
        } else {
            release(std::exchange(m_held, new Held{value}));
        }
        return *this;
    }
    // Takes `value`, sharing `like`'s copy where the two agree to the bit
    // (a child that stands where its parent stands).
    void assignSharing(const T& value, const SharedValue& like)
    {
        if (sameBits(value, like.get()))
            share(like);
        else
            *this = value;
    }
    // Holds the same copy as `other`.
    void share(const SharedValue& other)
    {
        if (m_held == other.m_held)
            return;
        hold(other.m_held);
        release(std::exchange(m_held, other.m_held));
    }

    const T& get() const { return m_held ? m_held->value : SharedValueIdentity<T>::value(); }
    operator const T&() const { return get(); }
    const T* operator->() const { return &get(); }
    // A matrix's column (read only: write the whole value to change it).
    template <typename U = T>
    auto operator[](int index) const -> decltype(std::declval<const U&>()[index])
    {
        return get()[index];
    }
    // Whether the value is the identity, answered without reading it.
    bool isIdentity() const { return m_held == nullptr; }

private:
    struct Held
    {
        T value;
        std::atomic<std::uint32_t> holders{1};
    };

    static bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
    static void hold(Held* held)
    {
        if (held)
            held->holders.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(Held* held)
    {
        if (held && held->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete held;
    }

    Held* m_held = nullptr;
};

// A matrix field reads as the glm::mat4 it holds wherever glm would deduce
// a matrix from it: in products, comparisons and glm's matrix functions.
using SharedMatrix = SharedValue<glm::mat4>;

inline glm::mat4 operator*(const SharedMatrix& a, const SharedMatrix& b)
{
    return a.get() * b.get();
}
inline glm::mat4 operator*(const SharedMatrix& a, const glm::mat4& b)
{
    return a.get() * b;
}
inline glm::mat4 operator*(const glm::mat4& a, const SharedMatrix& b)
{
    return a * b.get();
}
inline glm::vec4 operator*(const SharedMatrix& a, const glm::vec4& v)
{
    return a.get() * v;
}
inline bool operator==(const SharedMatrix& a, const glm::mat4& b)
{
    return a.get() == b;
}
inline bool operator==(const glm::mat4& a, const SharedMatrix& b)
{
    return a == b.get();
}
inline bool operator==(const SharedMatrix& a, const SharedMatrix& b)
{
    return a.get() == b.get();
}
inline bool operator!=(const SharedMatrix& a, const glm::mat4& b)
{
    return !(a == b);
}
inline bool operator!=(const glm::mat4& a, const SharedMatrix& b)
{
    return !(a == b);
}
inline bool operator!=(const SharedMatrix& a, const SharedMatrix& b)
{
    return !(a == b);
}

namespace glm {
inline mat4 inverse(const ::SharedMatrix& m)
{
    return inverse(m.get());
}
inline mat4 transpose(const ::SharedMatrix& m)
{
    return transpose(m.get());
}
inline float determinant(const ::SharedMatrix& m)
{
    return determinant(m.get());
}
inline const float* value_ptr(const ::SharedMatrix& m)
{
    return value_ptr(m.get());
}
inline mat4 translate(const ::SharedMatrix& m, const vec3& v)
{
    return translate(m.get(), v);
}
inline mat4 rotate(const ::SharedMatrix& m, float angle, const vec3& axis)
{
    return rotate(m.get(), angle, axis);
}
inline mat4 scale(const ::SharedMatrix& m, const vec3& v)
{
    return scale(m.get(), v);
}
} // namespace glm
