#pragma once
// The bounds of a triangle list computed in twelfths on a pool of eleven
// workers; equal to StlModel::getBndBox for the same triangles.

#include "geometry/StlModel.h"

namespace GetBndBox {

struct BoundingBox forTriangles(const std::vector<Triangle_T>& triangles);
// The model's bounds are not touched.
struct BoundingBox forStlModel(const StlModel& model);

} // namespace GetBndBox
