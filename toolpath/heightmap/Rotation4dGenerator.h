#pragma once
// The rotary relief generator: machines the selected models round the
// rotary axis with the first cutter's record and the further cutters'
// records. Owned by the workspace, bound to its main scene; main thread
// only.
//
// The rotary engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "ContourParam.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class Rotation4dGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit Rotation4dGenerator(Scene* scene) : scene(scene) {}
    Rotation4dGenerator(const Rotation4dGenerator&) = delete;
    Rotation4dGenerator& operator=(const Rotation4dGenerator&) = delete;
    virtual ~Rotation4dGenerator() = default;

    // Both take the meshes of the kept map out of the scene, plan the
    // records over the selected meshes, set `result` and return the new
    // map; the second with the newer path planning. The flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& result, bool unused);
    virtual PreviewMap generateToSceneForNew4d(ContourParam& param, int& result, bool unused);
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setContourParamList(std::vector<ContourParam> params)
    {
        contourParams = std::move(params);
    }
    virtual void setMapGcodeMeshesUuid(const PreviewMap& map) { previewMap = map; }
    virtual PreviewMap getMapGcodeMeshesUuid() const { return previewMap; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    std::vector<ContourParam> contourParams;
    PreviewMap previewMap;
    double processingTime = 0.0;
};
