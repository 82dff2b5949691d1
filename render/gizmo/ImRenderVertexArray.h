#pragma once
// The vertex-array name of one immediate-mode batch; 0 until the first flush
// makes it in the drawing context.

#include <cstdint>

namespace ImRender {

struct VertexArray
{
    uint32_t id = 0;

    // Binds `id`; the caller has the batch's context current.
    void Bind() const;
};

} // namespace ImRender
