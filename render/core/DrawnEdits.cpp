#include "render/core/DrawnEdits.h"

// The count starts one past the seen value, so that a frame that saw
// nothing yet never matches.
std::atomic<std::uint64_t> drawn_edits::detail::count{1};
std::atomic<std::uint64_t> drawn_edits::detail::seen{0};
