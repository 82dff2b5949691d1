#pragma once
// The orders in which the 3D pocket machines its groups of outline meshes
// (a group: an outer outline first, then its holes), by ContourParam's
// pathOrder: 0 "Auto" (nearest the start point first, then a nearest-next
// chain), 1 "Selection" (as grouped), 2 "Inside Out" and 3 "Outside In"
// (by distance from the selection box's centre). A group whose first mesh
// has no vertex goes last. Ties come out in any order.

#include <vector>

class Mesh;
class Scene;
struct ContourParam;

namespace PocketGroupOrder {

void order(std::vector<std::vector<Mesh*>>& groups, const ContourParam& param, Scene* scene);

// Highest top of the meshes' world boxes first.
void byTopDescending(std::vector<std::vector<Mesh*>>& groups);

} // namespace PocketGroupOrder
