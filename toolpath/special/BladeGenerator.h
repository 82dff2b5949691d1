#pragma once
// The tangential knife generator: cuts along the selected outlines with the
// knife turned to the direction of travel. Owned by the workspace, bound to
// its main scene; main thread only.
//
// The knife engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "ContourParam.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class BladeGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit BladeGenerator(Scene* scene) : scene(scene) {}
    BladeGenerator(const BladeGenerator&) = delete;
    BladeGenerator& operator=(const BladeGenerator&) = delete;
    virtual ~BladeGenerator() = default;

    // Takes the meshes of the kept map out of the scene, builds the knife
    // paths for `param`, sets `index` and returns a copy of the new map.
    // The flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& index, bool unused);
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setMapGcodeMeshesUuid(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getMapGcodeMeshesUuid() const { return gcodeMeshesUuidMap; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    PreviewMap gcodeMeshesUuidMap;
    double processingTime = 3210.0;
};
