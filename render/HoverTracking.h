#pragma once
// The frame's hover tracking and the 3D point under the cursor. The hover
// pick's pixels arrive frames after they were requested; a result is used
// only while the camera and the cursor still match the request (and, for a
// click, while the scene's geometry is as it was drawn). Meshes are
// remembered by uuid and looked up when used, so a mesh deleted between
// frames is simply not found.

#include "scene/HoverPickReadback.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include <string>
#include <vector>

class Camera;
class Mesh;
class Scene;

struct HoverTracking
{
    // Window position (logical pixels, top-left origin) of the current
    // result, and the meshes found there in pick order.
    glm::vec2 hoverPixel{-1.0f, -1.0f};
    std::vector<std::string> hoveredMeshIds;
    bool hoverValid = false;
    // The drawn-edits count (DrawnEdits) when the result's pixels were
    // drawn: a click after the scene changed picks afresh.
    std::uint64_t drawnEdits = 0;
    // The meshes that received the hover highlight from the last accepted
    // result.
    std::vector<std::string> previousHoverIds;
};

// Whether a read-back still belongs to the current view: view and projection
// matrices within 0.001 in every element and the cursor within 8 pixels of
// the requested pixel.
bool hoverReadbackFresh(const Camera& camera, const HoverPickReadback& readback,
                        const glm::vec2& mousePosition);

// Applies the hover pick of this frame (its meshes, in pick order) once its
// read-back arrived (`readback.valid`). A stale result clears that flag, so
// the mouse point is not taken from it, and drops the hover result.
void resolveHover(Scene& scene, HoverTracking& hover, const std::vector<Mesh*>& picked,
                  HoverPickReadback& readback, const Camera& camera,
                  const glm::vec2& mousePosition);

// The point under the cursor from the read-back's depth samples: the first
// sample with a linear depth between the near plane and 10 short of the far
// plane, unprojected at the requested pixel. Moves the "mousepoint" sphere
// there when `showMousePoint`, hides it when no sample qualifies. Returns
// whether `pointInFrame` (the point in the active work frame) was set.
bool updateMousePoint(Scene& scene, const Camera& camera, const HoverPickReadback& readback,
                      bool showMousePoint, glm::vec3& pointInFrame);

// The meshes of a uuid list that still exist in the scene, in list order.
std::vector<Mesh*> resolveMeshIds(Scene& scene, const std::vector<std::string>& ids);
