#pragma once
// The outer shell of a STEP model's face patches: the patches grouped into
// connected components (through their `neighbors`), the component with the
// longest box diagonal taken as the outer shell, and every component that
// lies inside another one pulled onto the outer shell, so that cavities
// and enclosed parts never become walls of their own for the slicer. The
// inside tests count ray crossings; nothing is indexed, every query walks
// the triangles concerned. The work lives in ShellRays and ShellComponents
// beside this file.

#include "cad/step/TriangleData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class ShellProcessor
{
public:
    // Patch positions of one component, in breadth-first order.
    using Component = std::vector<int32_t>;

    // Copies of all patches, component by component; the vertices of the
    // internal components are first moved onto the outer shell in `patches`
    // (normals are not recomputed). `neighbors` are carried over as they are.
    static std::vector<TriangleData> ExtractOuterShell(std::vector<TriangleData>& patches);
    // Components in the order of their lowest patch position; a neighbour
    // position outside the list is ignored.
    static std::vector<Component> FindComponents(const std::vector<TriangleData>& patches);
    // Odd crossings along +X. A pass through an edge the ray meets on two
    // triangles facing the same way is one crossing, not two.
    static bool IsInside(const glm::vec3& point, const std::vector<TriangleData>& patches,
                         const Component& component);
    // Odd crossings along at least three of five fixed skew directions.
    static bool IsInsideRobust(const glm::vec3& point, const std::vector<TriangleData>& patches,
                               const Component& component);
    // Moller-Trumbore with inclusive edges (a ray through a shared edge hits
    // both triangles); `t` is written whenever the ray is not parallel, and
    // a hit needs t > 0.
    static bool RayTriangleIntersect(const glm::vec3& origin, const glm::vec3& direction,
                                     const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                     float& t);
    // Moves the vertices of patch `c` along their inward normals onto the
    // patches of components[c], recomputing that patch's normals before and
    // after. An index outside either list does nothing.
    static void FitInternalComponents(std::vector<TriangleData>& patches,
                                      const std::vector<Component>& components, int32_t c);
};
