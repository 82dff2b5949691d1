#pragma once
// The STL formats read from memory: what the model's file readers parse
// and the fuzz target feeds. Each appends to `out` only when the whole
// input is well formed, and reads nothing past its end.

#include "geometry/Triangle_T.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace StlFiles {

// The keyword of one ASCII line ("normal", or else "vertex": the word from
// there to the next space, at most 19 characters) and the three numbers
// after it; "none", the numbers untouched, when the line has neither.
std::string_view lineKeyword(std::string_view line, double& x, double& y, double& z);

// Whether the bytes have the exact size of a binary STL file of their count.
bool looksBinary(std::string_view bytes);
// 80-byte header, count, 50 bytes a facet; a zero normal is computed.
bool parseBinary(std::string_view bytes, std::vector<Triangle_T>& out);
// "normal", "vertex" and "endfacet" lines, lower case; a facet with fewer
// than three vertices is skipped, one with more takes the first three;
// reading stops at a line above 255 characters. False without a facet.
bool parseAscii(std::string_view text, std::vector<Triangle_T>& out);
// Vertex and triangle counts, vertices, zero-based indices; an index
// outside the vertices refuses the whole input.
bool parseLight(std::string_view bytes, std::vector<Triangle_T>& out);

} // namespace StlFiles
