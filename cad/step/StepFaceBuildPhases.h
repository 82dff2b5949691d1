#pragma once
// The classification passes of the face data build over records already
// analysed: blend roles, fillet and chamfer carriers and logical closed holes. Includes
// OpenCASCADE: only for sources inside cad/step.

#include "cad/step/StepFaceCache.h"

#include <TopTools_IndexedMapOfShape.hxx>

#include <cstdint>
#include <vector>

namespace StepFaceSelection {

// Per edge of the edge map (index 0 unused), the ascending indices of the
// faces that contain it.
using EdgeFaceLists = std::vector<std::vector<int32_t>>;

// Marks concave torus faces as toroidal blends, and partial cylinders and
// small planes set between two walls that are not parallel as edge blends.
// A face whose neighbour has no usable reference normal keeps no role.
void assignBlendRoles(const TopTools_IndexedMapOfShape& faceMap,
                      const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                      std::vector<StepFaceRecord>& faces);

// Finds the fillet and chamfer carrier groups, proves their strip shape,
// measures their width and joins fillet groups through spherical corners;
// rewrites the carrier fields of every record (nothing at all for an empty
// face map or fewer records than faces).
void classifyCarrierFaces(const TopTools_IndexedMapOfShape& faceMap,
                          const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                          std::vector<StepFaceRecord>& faces);

// Groups the vertical bore walls into logical closed holes, numbered 1, 2,
// ... by their smallest face index, and fills the closed-hole fields.
void assignClosedHoles(const TopTools_IndexedMapOfShape& faceMap,
                       const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                       const std::vector<std::vector<int32_t>>& faceNeighbours,
                       std::vector<StepFaceRecord>& faces);

} // namespace StepFaceSelection
