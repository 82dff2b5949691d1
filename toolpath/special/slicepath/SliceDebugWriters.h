#pragma once
// Inspection helpers beside the slice-path generator: printf-style text,
// an ASCII STL dump of a scene mesh and the test of a triangle against a
// region with holes.

#include "toolpath/special/slicepath/TriangleFace.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <string>

class Mesh;

// The formatted text; empty for a null or empty format. Literal formats
// only: the compiler checks them against the arguments.
std::string globalFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The mesh's index triples as ASCII STL in its own coordinates, each facet
// with the normal of its first vertex ("Solid start" ... "EndSolid"),
// numbers with six decimals whatever the locale. The file is replaced only
// when complete. False, with the file untouched, for a null mesh, a mesh
// without geometry, an index past the positions, or a failed write. An
// incomplete last triple is left out; a vertex without a normal gets 0 0 0.
bool writeStlFile(const Mesh* mesh, std::string path);

// Whether all three vertices lie in the region: path 0 is the outer
// boundary (its boundary counts as in), every further path a hole (its
// boundary counts as in too). An empty region holds nothing.
bool isTriangleInPath(const Clipper2Lib::PathsD& region, const TriangleFace& triangle);
