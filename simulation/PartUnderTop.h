#pragma once
// The part as a block of stock leaves it. Where the model stands above the
// stock's top there is no material to cut into: the tool passes there in
// air. So the model's triangles are cut off at the top plane, and the cut
// is closed by a lid on that plane wherever the model fills it, so that a
// tool coming down into the part through the top is still met.
//
// The lid is laid in square cells, each one only where its four corners
// lie inside the model: it keeps up to a cell inside the model's true
// outline on the plane, where the model's walls just below meet the tool.

#include <glm/vec3.hpp>

#include <vector>

namespace tridexel {

// Every three corners form a triangle, as PartSolid takes them; a closed
// model (or a surface with its material below) reads inside by the count
// of its faces above a point of the plane. `cell` is the lid's cell size
// (grown where the model's footprint above the top would take more than
// about four million cells).
std::vector<glm::dvec3> partUnderTop(const std::vector<glm::dvec3>& corners, double top,
                                     double cell = 0.25);

} // namespace tridexel
