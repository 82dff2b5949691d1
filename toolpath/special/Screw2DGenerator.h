#pragma once
// The 2D thread milling generator: cuts a helical thread at each selected
// circle outline of the 2D design, inside the hole (inner thread) or round
// the boss (outer thread). Owned by the workspace, bound to its main scene;
// main thread only, synchronous.
//
// The class is a facade: the passes are built in ThreadPasses.h, the
// outline read in OutlineReading.h, the preview and its time in
// SpecialPreview.h. The members are virtual so that the workspace's tests
// can record what a generation hands over.

#include "toolpath/special/ThreadParams.h"

#include "geometry/Polygon.h"
#include "toolpath/engine/PathVertex.h"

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

class Screw2DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;

    // Nothing uses the generator without a scene; it makes no helper.
    Screw2DGenerator();
    explicit Screw2DGenerator(Scene* scene);
    Screw2DGenerator(const Screw2DGenerator&) = delete;
    Screw2DGenerator& operator=(const Screw2DGenerator&) = delete;
    virtual ~Screw2DGenerator();

    // Takes the meshes of the kept map out of the scene, cuts the thread of
    // every selected circle and records its preview; 0, or the first
    // failing check's code (-12, -8, -7), or -9 when an inner circle was
    // smaller than the tool (the others are cut). Throws
    // std::invalid_argument, before anything changes, when the pitch is so
    // small for the depth that a layer's helix would need more than
    // 10 000 000 points.
    virtual int CreateThreadMesh(Screw2DPara& param);
    virtual void SetContourFParamList(Screw2DPara param) { threadParam = std::move(param); }
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return gcodeMeshesUuidMap; }

    int CreateThreadMesh_In(std::vector<Mesh*> meshes, const Screw2DPara& param, bool repeat);
    int CreateThreadMesh_Out(std::vector<Mesh*> meshes, const Screw2DPara& param, bool repeat);

    // The outline of the line mesh in the subtree of `mesh`, in the active
    // work coordinates when `toActiveFrame` is set.
    glm::polygon GetPolygonFromMesh(Mesh* mesh, bool toActiveFrame);
    // Publishes the helper's vertex list as a preview (see SpecialPreview.h).
    void GenGCodeGeometryToScene(ContourParam param);
    double getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                    ContourParam param) const;

    const std::vector<glm::polygon>& getOutlinePolygons() const { return outlinePolygons; }
    const std::shared_ptr<PathHelper>& getPathHelper() const { return pathHelper; }
    const Screw2DPara& getThreadParam() const { return threadParam; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    Screw2DPara threadParam;
    PreviewMap gcodeMeshesUuidMap;
    double processingTime = 3210.0;
    std::shared_ptr<PathHelper> pathHelper;
    std::vector<glm::polygon> outlinePolygons;
    std::shared_ptr<Utility::ClipperHelper> clipperHelper;

private:
    int buildThread(std::vector<Mesh*> meshes, const Screw2DPara& param, bool repeat, bool inner);
};
