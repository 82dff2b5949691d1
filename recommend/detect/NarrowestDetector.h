#pragma once
// Measures the narrowest gap of 2D drawings (the smallest distance between
// two different straight stretches of their outlines, per group of an
// outline with its holes) and which clearing-tool diameters fit a model.
// Callers make one on the stack for each query; it holds only where the
// pairwise distances run: by default on an OpenCL device when one works
// and is not itself a processor, and on the processor otherwise (the same
// values, NarrowGapSearch), or on a device or the processor alone when
// asked. The work
// lives in free functions beside this file; the members are thin calls.

#include "recommend/detect/NarrowGapSearch.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

class Mesh;
class Scene;

class NarrowestDetector
{
public:
    explicit NarrowestDetector(detect::GapDevice device = detect::GapDevice::Automatic)
        : device(device)
    {
    }
    ~NarrowestDetector() = default;
    NarrowestDetector(const NarrowestDetector&) = delete;
    NarrowestDetector& operator=(const NarrowestDetector&) = delete;

    // The gap of the drawings (kind 2, three or more points) among
    // `meshes`, read in world coordinates: the largest of the group values
    // of the outer outlines and islands with their holes, or with `outside`
    // of the holes with what they hold and of all outermost outlines
    // together. -1 when nothing is measured.
    float detect(const std::vector<Mesh*>& meshes, bool outside);
    // The narrowest gap among the closed paths; 0 when none is measured.
    float detect(const std::vector<Clipper2Lib::PathD>& paths);
    // The narrowest gap among 3D segments; 0 when none is measured.
    float detect(const std::vector<std::pair<glm::vec3, glm::vec3>>& segments);

    // Probe points every 0.05 along each edge of 2 or more (with its own
    // index) and at both ends of shorter edges (a run of them shares one
    // index), and one segment per long edge, over the paths simplified at
    // 0.05. A run that wraps round a path's first point is visited whole,
    // from its first edge. The index counter runs across the paths, and a
    // run that ends a path keeps its index to itself; a path with a point
    // that is not finite is left out.
    void setPointLineIndex(const std::vector<Clipper2Lib::PathD>& paths,
                           std::vector<Point_LineIndex_CL>& points,
                           std::vector<LineData_CL>& segments);

    // --- clearing-tool fit ---
    // A tool of radius r fits the outlines when offsetting them by r (grown
    // first) or by -r (shrunk first), uniting, and offsetting back keeps
    // the outline count and changes the summed signed area by at most a
    // tenth; clockwise outlines (negative area) fit no tool.
    bool detectSingleKniefClear(const std::vector<Clipper2Lib::PathD>& paths, float radius,
                                bool growFirst);
    // The candidate diameters (in their order) that fit every 1 mm slice of
    // the mesh as a tool clearing from above meets it: the united outer
    // outlines of the slice and of every slice over it are closed (or, with
    // `outside`, opened) by half the diameter. Empty for a null mesh, a mesh without
    // geometry or no candidates; `unused` and the scene are not read.
    std::vector<float> detectSuitableClearKnief(Scene* scene, Mesh* mesh,
                                                const std::vector<float>& unused,
                                                const std::vector<float>& candidates, bool outside);
    // The candidates (in their order) that fit the union of the mesh's
    // chosen faces, in the scene's current coordinate system: corners whose
    // face id is one of `faceIds`, one ring per face; the radius is the
    // candidate itself and the region is opened with `outside` clear.
    // Empty without a scene, mesh, geometry, face ids or either list.
    std::vector<float> detectSuitableClearKnief2(Scene* scene, Mesh* mesh,
                                                 const std::vector<float>& faceIds,
                                                 const std::vector<float>& candidates,
                                                 bool outside);
    // The summed change of area when each group (the largest outline and
    // the outlines whose first point lies inside it, turned round) is
    // offset by -r and back (or, with `outside`, by r and back), with
    // square joins; meshes read in world coordinates.
    float detectKniefClearArea(const std::vector<Mesh*>& meshes, float radius, bool outside);

private:
    detect::GapDevice device;
};

// Points from a toward b every `step`, while short of b; empty when the two
// coincide.
std::vector<glm::vec3> sampleLine(glm::vec3 a, glm::vec3 b, float step);
