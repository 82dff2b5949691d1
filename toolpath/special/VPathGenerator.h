#pragma once
// The V-bit carving generator: carves the selected outlines with one record
// per cutter, in cutter order. Owned by the workspace, bound to its main
// scene; main thread only.
//
// The carving engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "ContourParam.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class VPathGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit VPathGenerator(Scene* scene) : scene(scene) {}
    VPathGenerator(const VPathGenerator&) = delete;
    VPathGenerator& operator=(const VPathGenerator&) = delete;
    virtual ~VPathGenerator() = default;

    // Carves with the record list over the selected meshes; sets `result`
    // and returns a copy of the new map.
    virtual PreviewMap generateToScene(int& result);
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { previewMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return previewMap; }
    // Every cutter's record, the first included.
    virtual void setContourParamList(std::vector<ContourParam>& params) { contourParams = params; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    std::vector<ContourParam> contourParams;
    PreviewMap previewMap;
    double processingTime = 0.0;
};
