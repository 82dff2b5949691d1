#pragma once
// The laser generator: engraves the selected outlines (vector) or a picture
// (image) with the operation's laser record. Owned by the workspace, bound
// to its main scene; main thread only.
//
// The laser engines are not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "LaserParams.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class LaserPathGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit LaserPathGenerator(Scene* scene) : scene(scene) {}
    LaserPathGenerator(const LaserPathGenerator&) = delete;
    LaserPathGenerator& operator=(const LaserPathGenerator&) = delete;
    virtual ~LaserPathGenerator() = default;

    // Both take the meshes of the kept map out of the scene, engrave, set
    // `code` and return a copy of the new map: the vector paths of the
    // selected outlines, or the raster of the selected picture.
    virtual PreviewMap generateToScene(LaserVectorParam& param, int& code);
    virtual PreviewMap generateToScene1(LaserImageParam& param, int& code);
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return gcodeMeshesUuidMap; }

    // Outline grouping of closed line meshes (see OutlineGrouping.h).
    std::pair<int, float> contain2D(Mesh* first, Mesh* second) const;
    std::vector<int> computeInsideOrNot(const std::vector<Mesh*>& meshes) const;
    std::vector<std::vector<Mesh*>> groupMeshesForOffset(const std::vector<Mesh*>& meshes) const;

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    PreviewMap gcodeMeshesUuidMap;
};
