#pragma once
// Copies of what the scene holds: arrays and mirrors of the selection (each
// one undo step), clones of a layer's meshes or of meshes by uuid, and mesh
// groups, in the scene it is handed. The facade's arrangement and
// clone members forward here; it measures the selection, the stock and the
// work frame and hands ready copies or world matrices to the undo commands.

#include "geometry/Aabb.h"
#include "workspace/WorkspaceReach.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Graphics;
class Scene;

class SceneArrays
{
public:
    // The world box of the scene's floor grid, empty without one: a filling
    // array and a mirror about the stock measure it.
    using GridBox = std::function<glm::AABB()>;

    SceneArrays(Reach<Scene> mainScene, GridBox gridBox)
        : mainScene(std::move(mainScene)), gridBox(std::move(gridBox))
    {
    }

    // False, with nothing made, for a step that is not a positive number or
    // more copies than an array may make.
    bool array(float spacingX, float spacingY, int countY, int countX, bool fillStock);
    void mirror(bool horizontal, bool aboutObjectCentre, bool createCopy);
    void cloneLayerMeshes(Graphics* from, Graphics* to);
    std::map<std::string, std::string> cloneByUuids(const std::vector<std::string>& uuids);
    int makeGroup(const std::vector<std::string>& uuids);

private:
    glm::AABB grid() const { return gridBox ? gridBox() : glm::AABB(); }

    Reach<Scene> mainScene;
    GridBox gridBox;
};
