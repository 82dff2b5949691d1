#pragma once
// The 3D relief generator: machines the selected models from above with the
// first cutter's record and the further cutters' records, each with its own
// allowance. Owned by the workspace, bound to its main scene; main thread
// only.
//
// The relief engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "ContourParam.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class ReliefGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    // The code of a run that cannot be made for the cutters given.
    static constexpr int kNotAvailable = -5;

    explicit ReliefGenerator(Scene* scene) : scene(scene) {}
    ReliefGenerator(const ReliefGenerator&) = delete;
    ReliefGenerator& operator=(const ReliefGenerator&) = delete;
    virtual ~ReliefGenerator() = default;

    // Runs the relief for `param` over the selected meshes after taking the
    // meshes of the kept preview map out of the scene; sets `result` and
    // returns the new preview map. The flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& result, bool unused);
    // Seconds of the last run's passes.
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    // The records of the operation's second and further cutters, in order.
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
