#pragma once
// Mends what the mesh library reads wrong in an STL file, before it reads
// it: an ASCII facet of more than three vertices (the library keeps the
// first three) becomes a fan of triangles when it lies in one plane; a
// facet normal of zero length, not finite or pointing against the way the
// vertices turn is worked out from the vertices, in ASCII and binary files
// alike; and keywords in capitals ("SOLID", "FACET NORMAL"), which the
// library does not know, are read as their lower-case words.

#include <optional>
#include <string>

// The mended file, or nothing when it needs no mending (or is not read by
// this scan, which leaves it to the library as it was). Throws
// std::runtime_error naming the facet when one of more than three vertices
// does not lie in one plane.
std::optional<std::string> mendStlFacets(const std::string& bytes);
