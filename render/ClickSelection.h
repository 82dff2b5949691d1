#pragma once
// What a click on the 3D view does once the meshes under it are known: axis
// markers, holding tabs (removed, or placed in tab placement), groups, the
// centre-to-centre move picking, plain and Shift selection with STEP faces.
// The workspace owner finds the candidates (hover result, rectangle and
// frustum picks) and hands them here with the state the click acts on.
// Results leave through the Sigs hub: 4 the new selection, 5 an empty
// selection in force, 12 and 13 the centre-move source and target, 14 the
// uuid of a removed holding tab.

#include "geometry/MathHelper.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

class Camera;
class Mesh;
class Scene;

using ClosestSegmentInfo = Utility::ClosetSegInfo;

// The callable of tab placement: the snapped point (work frame), the nearest
// outline segment, then the tab width and thickness.
using SupportPlacementCallback = std::function<void(
    float x, float y, float z, const Utility::ClosetSegInfo& segment, float width, float height)>;

struct ClickSelectionContext
{
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    bool shift = false;
    int placementMode = 0;
    // 0 off, 1 pick the source, 2 pick the target, 3 every click a target;
    // set back to 0 after a target picked in state 2.
    int* centerToCenterMode = nullptr;
    // The surface point under the cursor in the active work frame; snapped
    // to the nearest outline point by a tab click.
    glm::vec3* mouseCoordinatePoint = nullptr;
    bool mousePointValid = false;
    const std::vector<SupportPlacementCallback>* supportPlacementCallbacks = nullptr;
    float tabWidth = 0.0f;
    float tabHeight = 0.0f;
    // The transform gizmo and the axis markers; each may be empty.
    std::function<void(const std::vector<Mesh*>&)> bindGizmo;
    std::function<void()> hideGizmo;
    std::function<void(const glm::vec3&)> selectAxis;
};

// A point click that reuses the hover result: STEP model meshes among the
// candidates drop their face choice when whole objects are picked, and take
// the hovered face as picked face otherwise.
void prepareHoverCandidates(Scene& scene, const std::vector<Mesh*>& candidates);

// Applies a click whose candidate meshes are known, in pick order.
void applyClickedMeshes(ClickSelectionContext& context, const std::vector<Mesh*>& candidates,
                        bool pointClick);

// The segment of the mesh's outline (its positions read as a closed loop)
// nearest to a world point in x and y, with start, end, closest point and
// direction in the frame of `coordinateNode` (null: the active coordinate
// system). An empty mesh id without a mesh or geometry; with no usable
// segment the three points are the given point and the direction is zero.
ClosestSegmentInfo closestSegmentInMesh(Scene& scene, Mesh* mesh, const glm::vec3& worldPoint,
                                        Mesh* coordinateNode);
