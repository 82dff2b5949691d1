#pragma once
// FNV-1a over bytes: the fingerprint a benchmark prints of its results, so
// a faster build or change can be checked to give the same bits.

#include <cstddef>
#include <cstdint>

namespace benchfingerprint {

constexpr std::uint64_t kStart = 14695981039346656037ull;

// Folds `size` bytes at `data` into `hash`.
inline void foldBytes(std::uint64_t& hash, const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t b = 0; b < size; ++b) {
        hash ^= bytes[b];
        hash *= 1099511628211ull;
    }
}

} // namespace benchfingerprint
