#pragma once
// Which node draws its own geometry in which render pass (MeshRenderPass):
// one rule for the node's own draw and for the line batch that draws its
// children for them.

#include "scene/StockBoundaryRenderState.h"

namespace mesh_pass {

// Whether the node's stock clipping takes part in this frame.
inline bool stockActive(bool stockBoundaryEffect, const StockBoundaryRenderState* state)
{
    return stockBoundaryEffect && state && state->active;
}

// Whether a normal pass draws the node's own geometry.
inline bool drawsSelf(int pass, bool image, bool stock)
{
    switch (pass) {
    case 0:
        return true;
    case 1:
        return !image && !stock;
    case 2:
        return image;
    case 3:
    case 4:
    case 5:
        return stock && !image;
    default:
        return false;
    }
}

} // namespace mesh_pass
