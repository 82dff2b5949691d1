#pragma once
// The 3D relief generator: machines the selected models from above with the
// first cutter's record and the further cutters' records, each with its own
// allowance. Owned by the workspace, bound to its main scene; main thread
// only.
//
// The relief engine is not built yet: a run changes nothing and reports
// kNotAvailable with no preview. The members are virtual so that the
// workspace's tests can record what a generation hands over.

#include "Aabb.h"
#include "ContourParam.h"
#include "Polygon.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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

    // --- Region outlines from the models' triangles ----------------------
    // All work in the scene's active coordinate system (the world without
    // one), take model and STEP model meshes (vector meshes never) from the
    // tree under `mesh`, and grow `box` by what they use.
    // Three (x, y) per triangle, in index order.
    std::vector<glm::dvec2> getTrianglesClipper(Mesh* mesh, glm::AABB& box,
                                                bool transformToCoordinate);
    std::vector<glm::dvec2> getTrianglesClipperPositive(Mesh* mesh, glm::AABB& box,
                                                        bool transformToCoordinate);
    // The boundary loops (x, y, 0; open, more than two points) of the
    // triangles that face `direction`; a STEP model with a face selection
    // gives only the selected faces' triangles.
    std::vector<std::vector<glm::dvec3>>
    getPositiveTriangleBoundaryPoints(Mesh* mesh, glm::AABB& box, const glm::vec3& direction,
                                      bool transformToCoordinate);
    // The outermost outlines of what the meshes show from above (or, for a
    // mesh seen only from below, from below), in edge-pair form.
    std::vector<glm::polygon> getSelectedMeshesPolygonNew(std::vector<Mesh*> meshes,
                                                          glm::AABB& box);
    // The same from the union of every triangle.
    std::vector<glm::polygon> getSelectedMeshesPolygon(std::vector<Mesh*> meshes, glm::AABB& box);

    // --- Region grouping and containment ---------------------------------
    // Groups of an outer outline and its holes, from the union's tree.
    std::vector<std::vector<glm::polygon>>
    groupMeshesForOffsetClipper(const std::vector<glm::polygon>& polygons);
    // Regrouped until nothing is nested: the outermost outlines.
    std::vector<glm::polygon> reduceToOutermost(std::vector<glm::polygon> polygons);
    // (1, ratio) when `second` lies in `first`, (2, ratio) the other way,
    // (-1, 0) when they cross, (0, 0) otherwise; the ratio is the smaller
    // area over the larger. Both in edge-pair form.
    std::pair<int, float> contain2D(glm::polygon first, glm::polygon second);
    // For each polygon the index of its tightest container, or -1; empty
    // when any two cross.
    std::vector<int> computeInsideOrNot(const std::vector<glm::polygon>& polygons);
    std::vector<std::vector<glm::polygon>>
    groupMeshesForOffset(const std::vector<glm::polygon>& polygons);
    std::vector<glm::polygon> reduceToOutermostByContainment(std::vector<glm::polygon> polygons);
    // True when the meshes' triangles leave no outline at all.
    bool IsSinglePolygon(std::vector<Mesh*> meshes);

    // --- Region sources ---------------------------------------------------
    // The stock rectangle from the "grid" mesh's world box; empty without it.
    glm::polygon getGridMeshPolygon();
    // The points of the last vector mesh of the tree, repeats dropped;
    // empty without one.
    glm::polygon getVectorMeshPolygon(Mesh* mesh, bool transformToCoordinate);
    // modelMinZ and modelMaxZ from the meshes' world boxes; an empty list
    // changes nothing.
    void getSelected3DMeshesBox(std::vector<Mesh*> meshes);

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    std::vector<ContourParam> contourParams;
    PreviewMap previewMap;
    double processingTime = 0.0;

public:
    // The selected models' height range in the active coordinate system.
    float modelMinZ = 0.0f;
    float modelMaxZ = 0.0f;
};
