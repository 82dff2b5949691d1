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

// The bound draw framebuffer and its one draw buffer, when a copy of its
// colour through an RGBA8 texture gives its pixels back exactly: a
// framebuffer object, not multisampled, drawing into one colour target of
// at most 8 bits a channel, unsigned normalised and linear, every channel
// written, neither discarded nor combined by a logic operation.
struct PlainColourTarget
{
    bool plain = false;
    int framebuffer = 0;
    std::uint32_t drawBuffer = 0;
};
PlainColourTarget boundPlainColourTarget();

} // namespace texture_target
