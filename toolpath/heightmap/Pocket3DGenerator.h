#pragma once
// The 3D pocket generator: clears the selected models' pockets level by
// level with the first cutter's record and the further cutters' records,
// and projects STEP faces to 2D region meshes. Owned by the workspace
// (the chamfer projections make short-lived ones), bound to a scene; main
// thread only.
//
// The pocket engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview, and the projections make nothing. The
// members are virtual so that the workspace's tests can record what is
// handed over.

#include "ContourParam.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class Pocket3DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    explicit Pocket3DGenerator(Scene* scene) : scene(scene) {}
    Pocket3DGenerator(const Pocket3DGenerator&) = delete;
    Pocket3DGenerator& operator=(const Pocket3DGenerator&) = delete;
    virtual ~Pocket3DGenerator() = default;

    // Takes the meshes of the kept map out of the scene, runs the pocket
    // over the selected meshes, sets `result` (0 or a negative code) and
    // returns the new map. The flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& result, bool unused);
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

    // The 3D model meshes under the scene's coordinate systems.
    virtual std::vector<Mesh*> getAll3DMeshesFromScene();
    // The outline of `mesh`'s selected faces in the active coordinate system
    // as region meshes left in the scene.
    virtual std::vector<Mesh*> getMeshesFromPolygonList_AllYK(std::vector<Mesh*> models,
                                                              Mesh* mesh);
    // The lowest outline of `mesh`'s selected faces as one region mesh left
    // in the scene, or null.
    virtual Mesh* getMeshesFromPolygonList_AllYK_Chamfer3D(Mesh* mesh);

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    std::vector<ContourParam> contourParams;
    PreviewMap previewMap;
    double processingTime = 0.0;
};
