#pragma once
// The upright walls of STEP models in the active frame: faces whose
// orientation is vertical, admitted by a filter record, merged with their
// edge-connected vertical neighbours into wall groups, each measured in Z
// (from the tessellation) and, for concave round walls, in diameter.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class Mesh;
struct StepFaceRecord;

namespace StepFaceSelection {

// Wall types: 0 planar (a plane, or an admitted other surface), 1 convex
// round (boss, outer fillet), 2 concave round (hole wall, inner fillet).
struct StepVerticalFaceFilterOptions
{
    bool includePlanarWalls = true;
    bool includeConvexWalls = true;
    bool includeConcaveWalls = true;
    bool includeClosedWalls = true;
    bool includeOpenWalls = true; // every planar wall counts as open
    // A cone below the cone angle threshold is tested as a cylinder; when
    // false, cones are never taken.
    bool treatShallowConesAsCylinders = true;
    bool includeOtherSurfaces = false; // as planar walls
    bool useTopShading = true;
    // Drops shaded faces; without a shading analysis nothing is found.
    bool requireTopVisible = true;
    bool filterByHeight = false;
    double minHeight = 0.0;
    double maxHeight = -1.0; // below 0: no upper bound
    bool filterConcaveByDiameter = true;
    double minConcaveDiameter = 3.2;
    // Drops planar and convex groups spanning the model's whole height.
    bool excludeFullHeightWalls = false;
    StepFaceSelectionMap excludedFaceIds;
    // Keeps a planar or convex group only when it touches an anchor face.
    bool requireAnchorContact = false;
    StepFaceSelectionMap anchorFaceIds;
    // Measures a planar or convex group spanning the model's whole height
    // (a step on the outline) only down to the lowest anchor face: what
    // cuts beside it from outside goes no lower than the faces it clears.
    bool fullHeightWallsDownToAnchors = false;
};

// One wall group of one mesh; type, kind and the flags after it are those
// of the face the group started from.
struct StepVerticalFace
{
    int32_t faceId = -1;          // the group's smallest face id
    std::vector<int32_t> faceIds; // ascending, each once
    int32_t wallType = 0;
    int32_t surfaceKind = -1; // a cone taken as a cylinder stays 3
    bool concaveWall = false;
    // Convex: a full circle; concave: part of a closed hole; planar: never.
    bool closed = false;
    bool coneAsCylinder = false;
    bool topVisible = true;
    bool topShaded = false; // some face's stored flag
    int32_t topShadingFaceId = -1;
    bool hasHeight = false;
    double height = 0.0;
    double zMin = 0.0; // frame Z of the group's tessellation
    double zMax = 0.0;
    bool hasDiameter = false; // concave walls only
    double diameter = 0.0;
};

// A wall group with the mesh it belongs to.
struct StepVerticalFaceGroup : StepVerticalFace
{
    StepVerticalFaceGroup() = default;
    StepVerticalFaceGroup(Mesh* m, std::string id, StepVerticalFace face)
        : StepVerticalFace(std::move(face)), mesh(m), meshUuid(std::move(id))
    {
    }

    Mesh* mesh = nullptr; // not owned
    std::string meshUuid;
};

// The vertical test of a current record read as surface kind `kind` with
// the angle `thetaDeg`: an axis (round faces and other surfaces) within the
// angle of Z, or a plane normal within it of the XY plane.
bool isVerticalStepFace(const StepFaceRecord& record, int32_t kind, double thetaDeg);

// The wall groups of one STEP model mesh, in the order of their first face.
std::vector<StepVerticalFace>
collectVerticalStepFaces(Mesh* mesh, const StepVerticalFaceFilterOptions& options);

// The face ids of those groups, group after group.
std::vector<int> collectVerticalStepFaceIds(Mesh* mesh,
                                            const StepVerticalFaceFilterOptions& options);

// The groups of every visible STEP model mesh under the objects (uuids),
// each mesh once.
std::vector<StepVerticalFaceGroup>
collectVerticalStepFaceGroupsFromObjects(const std::vector<std::string>& objectIds,
                                         const StepVerticalFaceFilterOptions& options);

// The groups formed from the selected faces of each visible STEP model of
// the selection; unselected faces never join a group.
std::vector<StepVerticalFaceGroup>
collectVerticalStepFaceGroupsFromFaceSelection(const StepFaceSelectionMap& selection,
                                               const StepVerticalFaceFilterOptions& options);

// The analysis itself; with a filter only its faces can be walls. Nothing
// for an empty filter.
std::vector<StepVerticalFace>
collectVerticalStepFacesImpl(Mesh* mesh, const StepVerticalFaceFilterOptions& options,
                             const std::unordered_set<int32_t>* faceFilter);

} // namespace StepFaceSelection
