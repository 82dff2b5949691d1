#pragma once
// Picking equal 2D shapes together: the scene-wide same-shape searches
// measured in the active coordinate system, the single-shape tests, and
// the same-2D group cache a choosing session builds from them and reads by
// id. The cache's records are the facade's own fields (the Thread card
// reads the circle groups), handed in by reference; this class fills,
// clears and reads them. The facade's same-shape and group-cache members
// forward here.

#include "workspace/Same2DGroupCache.h"
#include "workspace/SameShape2D.h"
#include "workspace/WorkspaceReach.h"

#include <glm/mat4x4.hpp>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class SameShapeGroups
{
public:
    // The cache: member uuids per group, the group index by uuid, and the
    // circle groups with their diameters; the scene whose shapes it groups.
    SameShapeGroups(std::vector<std::vector<std::string>>& groups,
                    std::unordered_map<std::string, int>& groupIndex,
                    std::vector<Same2DCircleGroup>& circleGroups, Reach<Scene> mainScene)
        : groups(groups), groupIndex(groupIndex), circleGroups(circleGroups),
          mainScene(std::move(mainScene))
    {
    }

    // --- Searches and single-shape tests (SameShapeGroups.cpp) ---
    std::vector<SameSizeGroup2D> findSameBoxes() const;
    std::vector<SameSizeGroup2D> findSameRectangles() const;
    std::vector<SameCircleGroup2D> findSameCircles() const;
    SameGeometry2DMatch findSameGeometry(Mesh* mesh) const;
    // 0 circle, 1 rectangle, 2 anything else.
    int classify(Mesh* mesh) const;
    CircleTest circleTest(Mesh* mesh) const;
    RectangleTest rectangleTest(Mesh* mesh) const;

    // --- The group cache (SameShapeGroupCache.cpp) ---
    void build(Choose2DSameGroupMode mode);
    void clear();
    std::vector<Mesh*> groupOf(Mesh* mesh) const;
    std::vector<Mesh*> applyPick(const std::vector<Mesh*>& picked,
                                 const std::vector<Mesh*>& current, bool toggle) const;

private:
    // One step of build per mode.
    void buildCircleGroups();
    void buildShapeGroups();

    std::vector<std::vector<std::string>>& groups;
    std::unordered_map<std::string, int>& groupIndex;
    std::vector<Same2DCircleGroup>& circleGroups;
    Reach<Scene> mainScene;
};
