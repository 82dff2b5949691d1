#pragma once
// The 3D thread milling generator: cuts a thread at each selected STEP hole or boss with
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

class Thread3DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit Thread3DGenerator(Scene* scene) : scene(scene) {}
    Thread3DGenerator(const Thread3DGenerator&) = delete;
    Thread3DGenerator& operator=(const Thread3DGenerator&) = delete;
    virtual ~Thread3DGenerator() = default;

    // Replaces the meshes of the kept map with the thread's preview meshes
    // and fills the map; 0 or a negative code from the thread's checks.
    virtual int CreateThreadMesh(Thread3DPara& param);
    virtual void SetContourFParamList(Thread3DPara param) { threadParam = std::move(param); }
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return gcodeMeshesUuidMap; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    Thread3DPara threadParam;
    PreviewMap gcodeMeshesUuidMap;
    double processingTime = 3210.0;
};
