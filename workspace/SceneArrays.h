#pragma once
// Copies of what the scene holds: arrays and mirrors of the selection (each
// one undo step), clones of a layer's meshes or of meshes by uuid, and mesh
// groups, in the bound workspace's scene. The facade's arrangement and
// clone members forward here; it measures the selection, the stock and the
// work frame and hands ready copies or world matrices to the undo commands.

#include <map>
#include <string>
#include <vector>

class Graphics;

class SceneArrays
{
public:
    // False, with nothing made, for a step that is not a positive number or
    // more copies than an array may make.
    bool array(float spacingX, float spacingY, int countY, int countX, bool fillStock);
    void mirror(bool horizontal, bool aboutObjectCentre, bool createCopy);
    void cloneLayerMeshes(Graphics* from, Graphics* to);
    std::map<std::string, std::string> cloneByUuids(const std::vector<std::string>& uuids);
    int makeGroup(const std::vector<std::string>& uuids);
};
