#pragma once
// Point lists of arcs and obrounds (a rectangle with two half-circle ends),
// shared by the shape builder and the older reader's rendering.

#include <glm/vec2.hpp>

#include <vector>

// The arc around (cx, cy) of radius r from angle a0 to a1 (radians), in
// steps of one degree taken from pi cut to seven decimals, ending exactly at
// a1; every point is scaled by `scale`.
std::vector<glm::dvec2> arcPoints(bool counterClockwise, double cx, double cy, double r, double a0,
                                  double a1, double scale);
// The closed outline (last point on the first) of an obround of width w and
// height h centred on (cx, cy), scaled by `scale`; a circle when w == h.
std::vector<glm::dvec2> obroundOutline(double cx, double cy, double w, double h, double scale);
