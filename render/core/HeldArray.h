#pragma once
// The elements of a geometry array that is often held compact (one value
// repeated, a sequence's count): a pointer that stays null until the array
// has elements of its own, so a compact array of an outline costs 8 bytes
// rather than an empty std::vector's 24. A copy has its own elements.

#include <memory>
#include <utility>
#include <vector>

template <typename T> class HeldArray
{
public:
    HeldArray() = default;
    explicit HeldArray(std::vector<T> values)
        : m_values(std::make_unique<std::vector<T>>(std::move(values)))
    {
    }
    HeldArray(const HeldArray& other)
        : m_values(other.m_values ? std::make_unique<std::vector<T>>(*other.m_values) : nullptr)
    {
    }
    HeldArray& operator=(const HeldArray& other)
    {
        if (this != &other)
            m_values = other.m_values ? std::make_unique<std::vector<T>>(*other.m_values) : nullptr;
        return *this;
    }

    // The elements (an empty array while none were made).
    const std::vector<T>& read() const { return m_values ? *m_values : none(); }
    // The elements to change, made empty on the first call. Const for the
    // compact arrays' readers that write them out under their lock.
    std::vector<T>& edit() const
    {
        if (!m_values)
            m_values = std::make_unique<std::vector<T>>();
        return *m_values;
    }
    // Gives the elements' memory back.
    void drop() { m_values.reset(); }

private:
    static const std::vector<T>& none()
    {
        static const std::vector<T> empty;
        return empty;
    }

    mutable std::unique_ptr<std::vector<T>> m_values;
};
