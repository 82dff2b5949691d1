#pragma once
// Measures how tight the rounded corners of a part are, so that a cutter
// can be chosen that still fits into them: corner radii of closed 2D
// contours and drawings, and the rounded vertical corners of 3D models.
// Holds no state; callers make one on the stack for each query. The work
// lives in free functions beside this file (ContourCorners, ArcFinder,
// VerticalFillets); the members are thin calls.

#include "clipper2/Clipper2Core.h"

#include "Polygon.h"

#include <vector>

class Mesh;

class RoundCornerDetector
{
public:
    RoundCornerDetector() = default;
    ~RoundCornerDetector() = default;
    RoundCornerDetector(const RoundCornerDetector&) = delete;
    RoundCornerDetector& operator=(const RoundCornerDetector&) = delete;

    // The smallest corner radius above 0.001 of the 2D drawings (kind 2,
    // three or more points) among `meshes`, read in world coordinates:
    // outer outlines and islands with `rightTurns`, their holes with the
    // other sense. -1 when no corner qualifies.
    float detect_2D(const std::vector<Mesh*>& meshes, bool rightTurns);
    // Radii (ascending) of the circles through three successive kept points
    // of the closed contour, at the corners that turn left (false) or right
    // (true); points closer than 0.1 to the last kept one are skipped.
    std::vector<float> detect(const Clipper2Lib::PathD& contour, bool rightTurns);
    // The same with a coarser straightness limit (0.005 instead of 1e-6).
    std::vector<float> detect(const glm::polygon& contour, bool rightTurns);

    // The inner corner radius of the 3D meshes; -1 when none is found.
    float detect_3D(const std::vector<Mesh*>& meshes);

    // The rounded vertical corners of each model, from its slices at the
    // heights of its vertical faces: with `largestAgainst` clear the
    // smallest radius of the arcs that turn with their outline's winding,
    // with it set the largest of those that turn against it; only radii
    // strictly above `lowerLimit`. -1 when none qualifies.
    float detectVerticalFace_3D(const std::vector<Mesh*>& meshes, float lowerLimit,
                                bool largestAgainst);
};
