#pragma once
// The 3D thread milling generator: cuts a thread into each wall picked on
// the selected STEP models (or whole models), inside a hole or round a
// boss, with the record's cutter and thread fields. Owned by the workspace,
// bound to its main scene; main thread only, synchronous.
//
// The class is a facade: the walls are split into units by the STEP face
// selection, placed in ThreadWallPlan.h (side, order, centre, diameter,
// depths) and cut with the passes of ThreadPasses.h, shared with the 2D
// thread. The members are virtual so that the workspace's tests can record
// what a generation hands over.

#include "toolpath/special/ThreadParams.h"

#include "geometry/Polygon.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class PathHelper;
class Scene;
namespace SpecialPaths {
struct ThreadWallPlan;
}
namespace Utility {
class ClipperHelper;
}

class Thread3DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;

    // Nothing uses the generator without a scene; it makes no helper.
    Thread3DGenerator();
    explicit Thread3DGenerator(Scene* scene);
    Thread3DGenerator(const Thread3DGenerator&) = delete;
    Thread3DGenerator& operator=(const Thread3DGenerator&) = delete;
    virtual ~Thread3DGenerator();

    // Takes the meshes of the kept map out of the scene and threads the
    // selected walls (see CreateThreadMesh_Auto). Throws, before anything
    // changes: std::invalid_argument, before any fit, when a picked wall is
    // the part's outside (ThreadPartOutline.h); SpecialPaths::ThreadMisfit
    // when the thread does not fit a wall; std::invalid_argument when the pitch is so small for a
    // wall's depth that a layer's helix would need more than 10 000 000 points, when the mill is
    // wider than a hole or its holder would meet the part, and when an inner thread's lowest turn
    // lies below the full diameter of the hole the program makes for it (the record's holeReaches).
    virtual int CreateThreadMesh(Thread3DPara& param);
    virtual void SetContourFParamList(Thread3DPara param) { threadParam = std::move(param); }
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return gcodeMeshesUuidMap; }

    // One whole generation over the walls of `meshes`: 0, or -8 / -7 from the
    // record's drill and tool checks, -10 when the scene holds no 3D model
    // to cast rays at, -14 when a wall lies outside the thread's radial
    // limits (nothing is made), else the last of -9 (an inner wall narrower
    // than the tool), -12 (a wall with no depth) and -13 (a flat wall), those
    // walls dropped and the others threaded. `para`'s depths become those
    // of the last wall measured; the meshes' face selections are as they
    // were, on every way out. Throws as CreateThreadMesh does, before any
    // pass is made.
    int CreateThreadMesh_Auto(std::vector<Mesh*> meshes, Thread3DPara& para, bool repeatLastLayer);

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

    const std::vector<glm::polygon>& getOutlinePolygons() const { return outlinePolygons; }
    const std::shared_ptr<PathHelper>& getPathHelper() const { return pathHelper; }
    const Thread3DPara& getThreadParam() const { return threadParam; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    Thread3DPara threadParam;
    PreviewMap gcodeMeshesUuidMap;
    double processingTime = 3210.0;
    std::shared_ptr<PathHelper> pathHelper;
    std::vector<glm::polygon> outlinePolygons;
    std::shared_ptr<Utility::ClipperHelper> clipperHelper;

private:
    // The record checks and the placement of every wall, without passes.
    SpecialPaths::ThreadWallPlan planThread(const std::vector<Mesh*>& meshes,
                                            const Thread3DPara& para);
    // The passes, outlines and preview of a plan; its code.
    int threadFromPlan(const SpecialPaths::ThreadWallPlan& plan, Thread3DPara& para, bool repeat);
};
