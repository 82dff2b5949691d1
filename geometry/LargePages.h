#pragma once
// Room for the large arrays of a hierarchy. From 2 MB on they start on a
// 2 MB boundary, so that a system that backs memory with 2 MB pages on its
// own (transparent huge pages "always") can use them from the first byte:
// a query reads nodes and triangles all over such an array. They are not
// asked for with madvise: where free memory is short the kernel then
// compacts memory at every fault, and a build took seconds instead of a
// fraction of one.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace BVHImp {

struct LargePagesFree
{
    void operator()(void* p) const { std::free(p); }
};

template <class T> using LargeArray = std::unique_ptr<T[], LargePagesFree>;

// Uninitialised room for count records; throws std::bad_alloc.
template <class T> LargeArray<T> allocateLarge(std::size_t count)
{
    static_assert(std::is_trivially_default_constructible_v<T> &&
                      std::is_trivially_destructible_v<T>,
                  "the records are never constructed or destroyed one by one");
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(T);
    const std::size_t align = bytes >= kLargePage ? kLargePage : 64;
    const std::size_t rounded = (bytes + align - 1) / align * align;
    void* raw = std::aligned_alloc(align, rounded);
    if (raw == nullptr)
        throw std::bad_alloc();
    return LargeArray<T>(static_cast<T*>(raw));
}

} // namespace BVHImp
