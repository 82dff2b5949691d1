#pragma once
// The driver of the 2D and 2.5D toolpath engine: it turns selected meshes
// and an operation's ContourParam into passes through its PathHelper. This
// header holds the state the offset engine relies on; the strategies and
// entry points are members added beside it.
//
// Main thread only, one generation at a time.

#include "PathHelper.h"
#include "Polygon.h"
#include "Support.h"

#include "ClipperHelper.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

class Mesh;
class Scene;

class PathGenerator
{
public:
    // The scene is borrowed: preview meshes go into it, and it outlives the
    // generator.
    explicit PathGenerator(Scene* scene);

    // Empties the result holder's vertices and G-code lines and deletes its
    // holding tabs; does nothing when there is no result holder.
    void clear();
    // Appends a point tab (a sphere) to the result holder's tabs; does
    // nothing when there is no result holder.
    void addSupport(const glm::vec3& position, float radius);

    // Tab records and their scene markers (PathGeneratorTabs.cpp). Every
    // record whose marker is in the scene takes the same shape, length
    // along the path (`support::length`) and height (`support::width`), and
    // its marker becomes a square of that length; a record whose marker is
    // gone is left as it is. The first form copies the template's shape as
    // it stands, the second stores 1 for any non-zero shape selection.
    void resetSupporttabs(support tab, std::vector<support>& tabs);
    void resetSupporttabs(int shape, float width, float height, std::vector<support>& tabs);
    // Deleting a marker leaves the records alone: they are dropped with
    // their operation.
    void deletesupporttab(std::string id);

    // The result holder of the current generation; empty until a pass
    // builder needs one.
    std::shared_ptr<PathHelper> pathHelper;
    Scene* scene = nullptr;
    std::vector<glm::polygon> polygons; // outlines of the selected meshes
    std::vector<std::string> meshesUuids;
    std::vector<Mesh*> selectedMeshes; // borrowed from the scene
    std::shared_ptr<Utility::ClipperHelper> clipperHelper;
};
