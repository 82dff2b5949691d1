#pragma once
// Measures the inner corner radii of chosen shapes, for the cutter
// recommendation: 2D vector outlines, 3D meshes and their rounded vertical
// corners. A detector is made and dropped around one query.
//
// The measuring itself is not built yet: every query answers -1, the
// "no corner found" of its callers, who then keep their own defaults.

#include <vector>

class Mesh;

class RoundCornerDetector
{
public:
    RoundCornerDetector() = default;
    ~RoundCornerDetector() = default;
    RoundCornerDetector(const RoundCornerDetector&) = delete;
    RoundCornerDetector& operator=(const RoundCornerDetector&) = delete;

    // The smallest inner corner radius above 0.001 of the 2D outlines among
    // `meshes`; -1 for an empty list or when no corner is found.
    float detect_2D(const std::vector<Mesh*>& meshes, bool option);
    // The inner corner radius of the 3D meshes; -1 when none is found.
    float detect_3D(const std::vector<Mesh*>& meshes);
    // The radius of the rounded vertical corners; -1 when none is found.
    float detectVerticalFace_3D(const std::vector<Mesh*>& meshes, float value, bool option);
};
