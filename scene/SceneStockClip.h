#pragma once
// Which meshes the stock clip passes draw, and how each lies against the
// stock solid.

#include "scene/StockBoundaryRenderState.h"

#include <vector>

class Mesh;
class Scene;

namespace SceneStockClip {

// Where a mesh's stock-classification box lies against the stock.
enum StockClass : int { Inside = 0, Outside = 1, Straddling = 2 };

// The topmost stock-flagged nodes of every layer (each once), in walk order.
std::vector<Mesh*> collectStockModelRoots(Scene* scene);

// Inside for a null mesh, an inactive record or an empty box. The box is
// widened by 1e-4 on both tests; the cylinder's inside test narrows its
// radius by the same.
int classifyStockMesh(Mesh* mesh, const StockBoundaryRenderState& state);

} // namespace SceneStockClip
