#pragma once
// The steps of the outer-shell extraction: connected components of face
// patches, their boxes, which of them lie inside another, and pulling an
// internal component onto the outer one.

#include "cad/step/TriangleData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace ShellComponents {

using Component = std::vector<int32_t>;

std::vector<Component> findComponents(const std::vector<TriangleData>& patches);

struct Box
{
    glm::vec3 min{3.4028235e38f};
    glm::vec3 max{-3.4028235e38f};
    bool empty = true; // no vertex was added
};
Box boxOf(const std::vector<TriangleData>& patches, const Component& component);

// The component with the longest box diagonal (the first on a tie), or -1
// when no component has a vertex.
int outerComponent(const std::vector<Box>& boxes);

// One flag per component: its box lies within another component's box
// (bounds equal allowed) and the ray from its box centre along +X crosses
// that component an odd number of times.
std::vector<bool> internalFlags(const std::vector<TriangleData>& patches,
                                const std::vector<Component>& components,
                                const std::vector<Box>& boxes);

// Pulls the internal component onto the outer one: each of its vertices,
// with its own normal N (a vertex without a normal, or with a zero one, is
// no probe), looks along -N up to 1000 N for the nearest triangle of the
// outer component, and every vertex of the internal component within
// 0.0001 of it moves to that hit.
void fitOntoOuter(std::vector<TriangleData>& patches, const Component& internal,
                  const Component& outer);

// The standalone fitting of one patch onto a list of target patches.
void fitPatch(std::vector<TriangleData>& patches, int32_t patch, const Component& targets);

} // namespace ShellComponents
