#pragma once
// Measures how tight the rounded corners of a part are, so that a cutter
// can be chosen that still fits into them: corner radii of closed 2D
// contours and drawings, and the rounded vertical corners of 3D models.
// Holds no state; callers make one on the stack for each query. The work
// lives in files beside this one (ContourCorners, ArcFinder,
// VerticalFillets, VertexCurvature, CurvatureOpenCL); the members are thin.

#include "geometry/clipper2/Clipper2Core.h"

#include "geometry/Polygon.h"
#include "recommend/detect/TriangleTopology.h"
#include "toolpath/slicing/SlicingTypes.h"

#include <cstdint>
#include <vector>

class Mesh;

// The weld of a point list: every index mapped to the first point with the
// same position (TriangleTopology's weld rule), and the distinct positions
// in weld order. A point that is not finite keeps its own index and is not
// among the positions.
struct WeldedPoints
{
    std::vector<int32_t> indices;
    std::vector<glm::vec3> positions;
};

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

    // --- surfaces ---
    // Welds the triangles into points, half-edges and faces; a triangle with
    // a corner that is not finite is left out.
    TopoTriangleMap createTopoTriangleMap(const std::vector<Triangle>& triangles);
    // The mean of the point's distinct faces' unit normals weighted by
    // their |weight|; not finite when every face is vertical.
    glm::vec3 calcVertexNormal(const TvTopoPoint* point);
    // Fits h = c1 x² + c2 xy + c3 y² to the point and the ends of its
    // outgoing half-edges in its tangent frame: H = (c1 + c3) / 2,
    // K = c1 c3 - c2² / 4. False (H and K untouched) with two neighbourhood
    // entries or fewer, an undefined normal or a singular fit.
    bool calcVertexCurvature(const TvTopoPoint* point, float& H, float& K);
    // Least squares over n rows by the normal equations and Cramer's rule;
    // false (nothing written) when their determinant is below 1e-12, a
    // limit that shrinks with the cube of their trace below a trace of 1.
    static bool solveLS(const double (*rows)[3], const double* rhs, int32_t n, double solution[3]);
    // The smaller radius of the principal curvatures from the spread of the
    // face normals around the point; 0 unless both are positive.
    float TaubinComputeCurvature(const TvTopoPoint* point);
    // Appends the faces across the face's edges not yet listed, then
    // searches each of them to depth - 1.
    void findNearFace(const TvTopoFace* face, int32_t depth, std::vector<TvTopoFace*>& near);
    // The weld of a point list and its index list rewritten through it.
    WeldedPoints removeRepeatPoints(const std::vector<glm::vec3>& points,
                                    const std::vector<int32_t>& indices);
    // 1 / H of every point with 0.01 < H < 10, ascending.
    std::vector<float> detect(const std::vector<Triangle>& triangles);
    // The smallest such radius of the meshes and their descendants (their
    // own coordinates): 0.1 when there is none, 0 when it is 20 or more.
    float detect_3D(const std::vector<Mesh*>& meshes);
    // 1 / mean curvature of every point of the triangles' topology, in map
    // order, from the kernel's fit of each point's first 20 neighbours
    // (NaN where that fit is singular); on an OpenCL device when one works.
    std::vector<float> detect_gpu(const std::vector<Triangle>& triangles);

    // The rounded vertical corners of each model, from its slices at the
    // heights of its vertical faces: with `largestAgainst` clear the
    // smallest radius of the arcs that turn with their outline's winding,
    // with it set the largest of those that turn against it; only radii
    // strictly above `lowerLimit`. -1 when none qualifies.
    float detectVerticalFace_3D(const std::vector<Mesh*>& meshes, float lowerLimit,
                                bool largestAgainst);
};

// For each corner point of the triangles (three per triangle, in order),
// the triangles whose box meets the cube of half-width 1 around it; on an
// OpenCL device when one works.
std::vector<std::vector<int32_t>> searchTriangleMap_gpu(const std::vector<Triangle>& triangles);
