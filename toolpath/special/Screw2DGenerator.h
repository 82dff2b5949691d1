#pragma once
// The 2D thread milling generator: cuts a thread at each selected hole drawn in 2D with
// the record's cutter and thread fields. Owned by the workspace, bound to
// its main scene; main thread only.
//
// The thread engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "ThreadParams.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class Screw2DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit Screw2DGenerator(Scene* scene) : scene(scene) {}
    Screw2DGenerator(const Screw2DGenerator&) = delete;
    Screw2DGenerator& operator=(const Screw2DGenerator&) = delete;
    virtual ~Screw2DGenerator() = default;

    // Replaces the meshes of the kept map with the thread's preview meshes
    // and fills the map; 0 or a negative code from the thread's checks.
    virtual int CreateThreadMesh(Screw2DPara& param);
    virtual void SetContourFParamList(Screw2DPara param) { threadParam = std::move(param); }
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { previewMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return previewMap; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    Screw2DPara threadParam;
    PreviewMap previewMap;
    double processingTime = 0.0;
};
