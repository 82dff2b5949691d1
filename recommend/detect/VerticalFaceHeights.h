#pragma once
// The slice heights at which a model's rounded vertical corners are looked
// for: every vertical triangle (|normal z| below 0.001, in world
// coordinates) of the mesh and its descendants adds its lowest z and each
// whole millimetre above it up to its highest z; a height within 0.1 of
// one already present is not added.

#include <vector>

class Mesh;

namespace detect {

// Ascending.
std::vector<float> verticalFaceHeights(const Mesh& mesh);

// The set rule alone: inserts `height` unless one within 0.1 is present,
// keeping `heights` ascending.
void insertHeight(std::vector<float>& heights, float height);

} // namespace detect
