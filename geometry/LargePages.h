#pragma once
// Room for the large arrays of a hierarchy. From 2 MB on they start on a
// 2 MB boundary, so that a system that backs memory with 2 MB pages on its
// own (transparent huge pages "always") can use them from the first byte:
// a query reads nodes and triangles all over such an array. Huge pages are
// not asked for with madvise: where free memory is short the kernel then
// compacts memory at every fault, and a build took seconds instead of a
// fraction of one.

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Whether the caller writes the whole array straight away.
enum class FirstUse {
    Sparse, // pages are mapped as they are first touched
    Whole,  // all pages are mapped in one call
};

constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Uninitialised room for count records; throws std::bad_alloc. Mapping an
// array that is written through at once in one call costs about two thirds
// of taking a fault on each of its 4 KB pages.
template <class T> LargeArray<T> allocateLarge(std::size_t count, FirstUse use = FirstUse::Sparse)
{
    static_assert(std::is_trivially_default_constructible_v<T> &&
                      std::is_trivially_destructible_v<T>,
                  "the records are never constructed or destroyed one by one");
    const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(T);
    const std::size_t align = bytes >= kLargePage ? kLargePage : 64;
    const std::size_t rounded = (bytes + align - 1) / align * align;
    void* raw = std::aligned_alloc(align, rounded);
    if (raw == nullptr)
        throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
    // Only a hint: an older kernel refuses it, and the pages then come one
    // fault at a time as before.
    if (use == FirstUse::Whole && align == kLargePage)
        madvise(raw, rounded, MADV_POPULATE_WRITE);
#else
    (void)use;
#endif
    return LargeArray<T>(static_cast<T*>(raw));
}

// Gives the whole pages of an array past its first usedBytes back to the
// system (they read as zeros if touched again); the array stays valid.
inline void releaseUnusedTail(void* array, std::size_t usedBytes, std::size_t totalBytes)
{
    constexpr std::size_t kPage = 4096;
    const auto start =
        (reinterpret_cast<std::uintptr_t>(array) + usedBytes + kPage - 1) / kPage * kPage;
    const auto end = (reinterpret_cast<std::uintptr_t>(array) + totalBytes) / kPage * kPage;
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

} // namespace BVHImp
