#pragma once
// A texture of one level as the only colour target of a framebuffer
// object: what the line batches' caches draw into and copy from.

#include <cstdint>

namespace texture_target {

// The texture's internal format and the format and type of its texels.
struct Format
{
    std::uint32_t internal = 0;
    std::uint32_t format = 0;
    std::uint32_t type = 0;
};

// Makes `framebuffer` and `texture` in the current context where they are
// 0, gives the texture `width` x `height` texels of `format`, sampled
// nearest, and attaches it. The bindings it changes are given back. False
// when the framebuffer is not complete.
bool resize(std::uint32_t& framebuffer, std::uint32_t& texture, int width, int height,
            const Format& format);

} // namespace texture_target
