#pragma once
// Plain G-code lines for the vertices of the offset engine's passes, one
// vertex at a time: rapids lift to PathContant::safe_height, cuts run at the
// vertex's height. Each builder remembers the vertex before, so builders on
// different threads never see each other's vertices; a caller flags the
// first vertex of its list, which does not look back.

#include "PathVertex.h"

#include <string>
#include <vector>

class GCodeGenerateHelper
{
public:
    // Appends zero to three lines for the vertex (see addVertex in the .cpp).
    void addVertex(const PathVertex& vertex, bool first, bool last);

    double factor = 1.0; // carried for its users; the line writer never reads it
    std::vector<std::string> lines;

private:
    PathVertex previous{0.0, 0.0, 0.0, 0};
};
