#pragma once
// Vertex reduction of paths: SimplifyPath(s) with Clipper2's meaning.

#include "geometry/clipper2/Clipper2Core.h"

namespace Clipper2Lib {

// Removes, one at a time and nearest first, every vertex that lies within
// `epsilon` of the line through its current neighbours. For closed paths the
// first and last vertices take part (their neighbours wrap round); open
// paths keep both ends. Paths of fewer than 4 vertices are returned as they are.
PathD SimplifyPath(const PathD& path, double epsilon, bool isClosedPath = true);
Path64 SimplifyPath(const Path64& path, double epsilon, bool isClosedPath = true);
PathsD SimplifyPaths(const PathsD& paths, double epsilon, bool isClosedPaths = true);
Paths64 SimplifyPaths(const Paths64& paths, double epsilon, bool isClosedPaths = true);

} // namespace Clipper2Lib
