#pragma once
// Plain G-code lines for the vertices of the offset engine's passes, one
// vertex at a time: rapids lift to PathContant::safe_height, cuts run at the
// vertex's height, and the tool goes down into the stock only by a feed
// move, never writing the same cutting point twice. Each builder remembers
// the vertex before, so builders on different threads never see each
// other's vertices; a caller flags the first vertex of its list, which does
// not look back.

#include "toolpath/engine/PathVertex.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

struct FitArc;

class GCodeGenerateHelper
{
public:
    // Appends zero to three lines for the vertex (see addVertex in the .cpp).
    void addVertex(const PathVertex& vertex, bool first, bool last);

    // The segment fitter's writers; each updates `lastPosition`.
    // "G0 X Y Z".
    void addRapid(double x, double y, double z);
    // "G1 X Y Z": the way down into the stock, at the feed.
    void addPlunge(double x, double y, double z);
    // "G1 X Y" at the current height.
    void addLine(const glm::dvec2& point);
    // A G1 to the arc's start when the tool is elsewhere, then "G2" (clockwise)
    // or "G3" with the end point and the centre relative to the start as I, J.
    void addArc(const FitArc& arc);

    double factor = 1.0; // carried for its users; the line writer never reads it
    std::vector<std::string> lines;
    glm::dvec3 lastPosition{0.0}; // where the fitter's writers left the tool

private:
    PathVertex previous{0.0, 0.0, 0.0, 0};
};
