#pragma once
// A count of the edits that can change what a frame draws of the scene's
// nodes: a node's visibility, kind, stock clipping, material or geometry
// object, children, bounds node or matrix; a geometry's draw mode, its
// point or index arrays changing size or place, and each fill
// (`Geometry::generate`). A frame that keeps what it made of a board layer
// (which of its hundreds of thousands of outlines went into its line
// batch) compares the count with the one it saw then, instead of reading
// every outline again. It is the scene's one count of changes: a node's
// bounds marked stale (`Mesh::markBoundsDirty`) counts too, and a click
// reuses the hover pick's result only while the count is the one its
// pixels were drawn at.
//
// An edit counts only when nobody has seen the count since the last one
// that counted, so the bulk edits of an import on several threads only
// read the count. An edit on another thread reaches a frame through
// whatever hands its result to the frame's thread, and that orders the
// count as well.

#include <atomic>
#include <cstdint>

namespace drawn_edits {

namespace detail {
extern std::atomic<std::uint64_t> count;
extern std::atomic<std::uint64_t> seen;
} // namespace detail

// The count now, marked seen: an edit after this call changes it.
inline std::uint64_t see()
{
    const std::uint64_t now = detail::count.load(std::memory_order_relaxed);
    detail::seen.store(now, std::memory_order_relaxed);
    return now;
}

// The count now, not marked seen: equal to what an earlier `see` returned
// exactly when nothing was edited since.
inline std::uint64_t now()
{
    return detail::count.load(std::memory_order_relaxed);
}

inline void edited()
{
    if (detail::seen.load(std::memory_order_relaxed) ==
        detail::count.load(std::memory_order_relaxed))
        detail::count.fetch_add(1, std::memory_order_relaxed);
}

} // namespace drawn_edits
