#pragma once
// Flat regions of a triangle topology and their boundary loops, for the
// analysis of a model's faces. Faces and half-edges are compared by address:
// that order decides the order of faces in a region and of the loops.

#include "geometry/TvTopology.h"

#include <vector>

// Regions of neighbouring triangles whose normals are nearly parallel (or
// opposite: |n1 . n2| >= 0.999, each triangle against the one it was reached
// through), in the order they were started; each region's faces in ascending
// address order. The flood follows twin half-edges, so faces outside the
// list join when reached through it. Reads only.
std::vector<std::vector<TvTopoFace*>> groupTriangleFaces(const std::vector<TvTopoFace*>& faces);

// The boundary loops of each region, region by region: each half-edge
// followed by the next boundary half-edge of the region around their shared
// vertex. Reads only.
std::vector<std::vector<TvTopoHalfEdge*>>
reLinkTriFaces(const std::vector<std::vector<TvTopoFace*>>& regions);
