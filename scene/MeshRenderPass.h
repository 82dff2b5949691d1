#pragma once
// The render pass number the scene hands to each node's draw operations:
// 0 everything, 1 opaque without stock clipping, 2 transparent images,
// 3 stock-clipped, 4 inside the stock, 5 see-through outside the stock.

using MeshRenderPass = int;
