#pragma once
// The meshes a 3D pocket unit's passes run on, shared by the live road and
// the further entries: region meshes the road owns, and each group either
// widened by the engine (the cutter may leave the region) or taken as it is.

#include "geometry/Polygon.h"

#include <memory>
#include <vector>

class Mesh;
class PathGenerator;
struct ContourParam;

using OwnedPocketMeshes = std::vector<std::unique_ptr<Mesh>>;

std::vector<Mesh*> rawPocketMeshes(const OwnedPocketMeshes& owned);

// Whether any of the region outlines is open.
bool anyOpenOutline(const OwnedPocketMeshes& regions);

// With the cutter allowed outside, every group widened by the engine against
// the outlines (the widened meshes are kept in `widened`); otherwise the
// groups' own meshes. In group order.
std::vector<Mesh*> unitPassMeshes(PathGenerator& generator,
                                  const std::vector<std::vector<Mesh*>>& groups,
                                  const std::vector<glm::polygon>& outlines, const ContourParam& q,
                                  bool containmentOutside, bool floorIsFlat,
                                  OwnedPocketMeshes& widened);
