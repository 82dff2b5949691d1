#pragma once
// The 3D thread milling generator: cuts a thread at each selected STEP hole or boss with
// the record's cutter and thread fields. Owned by the workspace, bound to
// its main scene; main thread only.
//
// The placement of threads on cylindrical walls is not built yet: a run
// changes nothing and reports kNotAvailable with no preview. The frame it
// shares with the 2D thread (the outline of the selected faces, the preview
// and its time) is in place. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "ThreadParams.h"

#include "PathVertex.h"
#include "Polygon.h"

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class PathHelper;
class Scene;
namespace Utility {
class ClipperHelper;
}

class Thread3DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    static constexpr int kNotAvailable = -5;

    // Nothing uses the generator without a scene; it makes no helper.
    Thread3DGenerator();
    explicit Thread3DGenerator(Scene* scene);
    Thread3DGenerator(const Thread3DGenerator&) = delete;
    Thread3DGenerator& operator=(const Thread3DGenerator&) = delete;
    virtual ~Thread3DGenerator();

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

    // The vertices of the selected faces of the STEP model in the subtree
    // of `mesh` (see OutlineReading.h), in the active work coordinates when
    // `toActiveFrame` is set.
    glm::polygon GetPolygonFromMesh(Mesh* mesh, bool toActiveFrame);
    // The points of one picked wall in the active work coordinates (see
    // ThreadWallPoints.h); empty without a scene.
    std::vector<glm::vec3> GetPointsFromMesh(Mesh* mesh);
    // Publishes the helper's vertex list as a preview (see SpecialPreview.h).
    void GenGCodeGeometryToScene(ContourParam param);
    double getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                    ContourParam param) const;

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    Thread3DPara threadParam;
    PreviewMap gcodeMeshesUuidMap;
    double processingTime = 3210.0;
    std::shared_ptr<PathHelper> pathHelper;
    std::vector<glm::polygon> outlinePolygons;
    std::shared_ptr<Utility::ClipperHelper> clipperHelper;
};
