#pragma once
// The roughing pocket's preparation for a guided 3D scheme: the outline of
// the material above the chosen bodies that a top-clearance pocket clears,
// and the outlines of through holes. The analyses are not built yet: every
// answer is empty (no contour, no root, nothing built), and an analysis is
// invalid. Callers that must be testable go through a services table.

#include <string>
#include <vector>

class Mesh;

struct PocketRoughTopClearanceContour
{
    std::string bodyId;
    int contourCount = 0;
};

struct PocketRoughTopClearanceAnalysis
{
    bool valid = false;
    double depth = 0.0;
    std::vector<PocketRoughTopClearanceContour> contours;
};

struct PocketRoughThroughContours
{
    std::vector<Mesh*> large;
    std::vector<Mesh*> small;
};

class PocketRoughBuilder
{
public:
    static PocketRoughTopClearanceAnalysis
    analyzeTopClearanceContours(const std::vector<std::string>& modelMeshIds);
    // The contour meshes ("pocket_rough_top_clearance_contour_") in the scene.
    static std::vector<Mesh*>
    buildTopClearanceContours(const PocketRoughTopClearanceAnalysis& analysis);
    // The root bodies of the meshes; false when they cannot be resolved.
    static bool resolveTopClearanceRootMeshIds(const std::vector<std::string>& ids,
                                               std::vector<std::string>& roots);
    static PocketRoughThroughContours buildPreparedThroughContours(const std::vector<Mesh*>& models,
                                                                   bool large, bool small);
};
