#pragma once
// Coordinate systems, layer nodes and the stock boundary as the facade sets
// them from the project: which meshes show the stock boundary, how the
// stock record becomes the boundary's shape and size, how a layer gets its
// node and how layer order reaches the scene. Each takes the scene (and the
// records) it works on; a null scene does nothing.

#include <QColor>

#include <glm/vec3.hpp>

class Coordinates;
class Graphics;
class Scene;
struct ProjectInfo;
struct StockInfo;

// The boundary's shape, half size and radius from the stock record, placed
// by the inverse of the grid's world matrix (identity without a grid).
void applyStockBoundary(Scene* scene, const StockInfo& stock);
// Only the meshes of the project's 3D-model layers keep the boundary effect.
void syncStockBoundaryMembers(Scene* scene, const ProjectInfo& project);
// A group node named after the layer under the active coordinate system;
// the layer then holds its uuid alone. False, and the layer unchanged,
// without an active coordinate system.
bool addLayerNode(Scene* scene, Graphics& layer);
// Makes the layer of `system` with this id the scene's current layer.
void activateSystemLayer(Scene* scene, const Coordinates* system, int id, const QColor& colour);
// Orders the active coordinate system's children like the system's layers,
// only when they are exactly the layers' nodes.
void orderLayerNodes(Scene* scene, const Coordinates* system);
