#include "simulation/DexelIntervalList.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace tridexel {

void DexelIntervalList::grow(std::size_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max() / 2) {
        throw std::bad_alloc();
    }
    // Doubling, as a vector grows: a dexel cut into many pieces one at a
    // time moves its intervals a logarithmic number of times. The first
    // block has room for four: a dexel across a pocket's walls soon holds
    // three or four intervals, and four take one cache line (on the plate
    // job this spares 44% of the blocks made, with no more memory at peak).
    std::size_t room = m_capacity < 2 ? 4 : 2 * static_cast<std::size_t>(m_capacity);
    if (room < count) {
        room = count;
    }
    auto* const block = static_cast<DexelInterval*>(std::malloc(room * sizeof(DexelInterval)));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (m_size > 0) {
        std::memcpy(static_cast<void*>(block), data(), m_size * sizeof(DexelInterval));
    }
    release();
    m_store.heap = block;
    m_capacity = static_cast<std::uint32_t>(room);
}

void DexelIntervalList::release() noexcept
{
    if (onHeap()) {
        std::free(m_store.heap);
        m_store.one = DexelInterval{};
        m_capacity = 1;
    }
}

DexelIntervalList::iterator DexelIntervalList::insert(const_iterator at,
                                                      const DexelInterval& interval)
{
    const std::size_t offset = static_cast<std::size_t>(at - begin());
    const DexelInterval copy = interval; // it may lie in this list
    if (m_size == m_capacity) {
        grow(m_size + 1);
    }
    DexelInterval* const base = data();
    std::memmove(static_cast<void*>(base + offset + 1), base + offset,
                 (m_size - offset) * sizeof(DexelInterval));
    base[offset] = copy;
    ++m_size;
    return base + offset;
}

DexelIntervalList::iterator DexelIntervalList::erase(const_iterator first,
                                                     const_iterator last) noexcept
{
    DexelInterval* const base = data();
    const std::size_t from = static_cast<std::size_t>(first - base);
    const std::size_t to = static_cast<std::size_t>(last - base);
    if (from < to) {
        std::memmove(static_cast<void*>(base + from), base + to,
                     (m_size - to) * sizeof(DexelInterval));
        m_size -= static_cast<std::uint32_t>(to - from);
    }
    return base + from;
}

bool operator==(const DexelIntervalList& a, const DexelIntervalList& b) noexcept
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].begin != b[i].begin || a[i].end != b[i].end) {
            return false;
        }
    }
    return true;
}

} // namespace tridexel
