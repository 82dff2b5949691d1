#pragma once
// The 3D relief generator: turns one relief operation (flat stock, three
// axes) into toolpath previews. A generation removes the operation's earlier
// previews, runs the rest-machining, "Offset" or other pipeline over the
// selected models, stock or vectors, one tool stage after the other, and
// leaves one "gcode_polyline" preview per stage and region, with the
// estimated machining time of the generation.
//
// Owned by the workspace, bound to its main scene; main thread only. It owns
// its engine (kept from run to run) and no mesh: the previews belong to the
// scene, the generator keeps their uuids. Every way out of a generation,
// exceptions included, hides the progress, releases the engine's device
// resources and takes the residual-stock mesh out of the scene.
//
// The entry and the setters are virtual so that the workspace's tests can
// record what a generation hands over.

#include "geometry/Aabb.h"
#include "geometry/Polygon.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;
namespace fbvh {
class FBVH;
}

class ReliefGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;

    explicit ReliefGenerator(Scene* scene);
    ReliefGenerator(const ReliefGenerator&) = delete;
    ReliefGenerator& operator=(const ReliefGenerator&) = delete;
    virtual ~ReliefGenerator();

    // Runs one generation for the first cutter's record (not changed) and
    // returns the new preview map; `result` is 0. Rest machining that cannot
    // learn the remaining stock throws std::runtime_error after the closing
    // steps, with no preview left. The flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& result, bool unused);
    // Seconds of the generation's previews together; 3210.0 before any.
    virtual double getProcessingTime() const { return processingTime; }
    // Whether the last generation found a region its cutter fits in: some
    // stage had passes to drop onto the model. A run with passes but no
    // preview found nothing of the model under the stock's top.
    virtual bool foundPassesToCut() const { return stagesWithPasses > 0; }
    // The lowest point of the selected models' top as seen from above, in
    // the scene's active coordinate system; none without a model. Where it
    // lies under the stock's top and the passes found nothing, the cutter
    // was too wide to reach it.
    virtual std::optional<float> lowestModelTop() const;
    // The lowest point a relief of `meshes` within their own outlines cuts
    // to, in the scene's active coordinate system: the lowest top seen from
    // above, or, inside an opening of the region it carves, the floor it
    // stops at (passFloor: the last layer `lastLayerDepth` below the
    // origin where one is set, else the lowest corner of the model it
    // outlines); none without a model seen from above.
    std::optional<float> lowestReach(const std::vector<Mesh*>& meshes,
                                     std::optional<float> lastLayerDepth);
    // The height a pass stops at: its last layer's depth below the origin
    // where the record sets one, else the lowest corner of the model the
    // pass carves.
    static float passFloor(bool lastLayer, float lastLayerDepth, float modelMinZ)
    {
        return lastLayer ? -lastLayerDepth : modelMinZ;
    }
    // The gaps and notches an outline leaves open to its outside that are
    // narrower than this (mm), the spaces between a gear's teeth say: the
    // contour round the part runs across them with the shipped cutters,
    // so the relief carves them.
    static constexpr double kNarrowGap = 6.4;
    // The outlines (edge-pair form) with those gaps filled: closed by half
    // the width, outwards and back; the outlines themselves when nothing
    // closes.
    static std::vector<glm::polygon>
    closedOverNarrowGaps(const std::vector<glm::polygon>& outlines);
    // The lowest corner of the model's triangles in the scene's active
    // coordinate system (`fallback` without any): how deep a pass carving
    // it may go, in its bores and notches too.
    float modelFloor(Mesh* mesh, float fallback) const;
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    // The records of the operation's second and further cutters, in order.
    virtual void setContourParamList(std::vector<ContourParam> list)
    {
        contourParamList = std::move(list);
    }
    virtual void setMapGcodeMeshesUuid(const PreviewMap& map) { mapGcodeMeshesUuid = map; }
    virtual PreviewMap getMapGcodeMeshesUuid() const { return mapGcodeMeshesUuid; }
    std::vector<ContourParam> getContourParams() const { return contourParams; }
    void setMeshesUUIds(std::vector<std::string> uuids) { meshesUuids = std::move(uuids); }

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

    // Every visible or hidden model and STEP model mesh with a geometry under
    // the scene's coordinate systems, in layer and traversal order.
    std::vector<Mesh*> getAll3DMeshesFromScene();
    // The selection as the relief machines it: models and lines as they
    // are, a selected STEP face mesh as its model (not repeated right after
    // the same model), other kinds left out.
    std::vector<Mesh*> getUpdatedSceneSelectedMeshes();

    // --- pipelines: each returns 0 ------------------------------------------
    // Strategies other than "Offset": the offset road (boundary lines to
    // the engine's newer entry) unless the main record is a finishing one.
    int parseSelectedNewNew(const ContourParam& param);
    // The "Offset" strategy: always the PathVertex road.
    int parseSelectedNew(const ContourParam& param);
    // Rest machining: the preceding operations simulated first; the engine
    // cuts only where their stock remains. Throws std::runtime_error when
    // the remaining stock cannot be learnt.
    int parseSelectedNewNewResidualMaterials(const ContourParam& param);
    // One engine call, its preview and the progress around it.
    void parseNew(Mesh*, const ContourParam& p, bool);
    void parsesNew(std::vector<Mesh*>, const ContourParam& p, bool);
    void parseNew(Mesh*, const ContourParam& p, glm::polygon& boundary,
                  std::vector<std::vector<glm::dvec2>>& lines, bool, bool pairedLines);
    void parsesNew(std::vector<Mesh*>, const ContourParam& p, glm::polygon& boundary,
                   std::vector<std::vector<glm::dvec2>>& lines, bool = false);
    void parseNewResidualMaterials(Mesh*, const ContourParam& p, glm::polygon& boundary,
                                   std::vector<std::vector<glm::dvec2>>& lines, bool,
                                   bool pairedLines);

    // --- the preview of one stage -------------------------------------------
    // The engine's result path as one preview mesh, filed under
    // operationIndex; its time is added to processingTime. Nothing for a
    // path of fewer than two vertices.
    void genGCodeGeometryToScene(ContourParam param);
    void genGCodeGeometryToSceneNew(ContourParam, const std::vector<glm::vec4>&) {}
    static double getEstimatedProcessingTimeFromPathvertex(std::vector<glm::vec4> path,
                                                           ContourParam param);

    // --- the older raster pipeline and the outline probes ---------------------
    int parseSelected(const ContourParam& param);
    void parse(Mesh*, const ContourParam& p, bool useFinishing);
    void parses(std::vector<Mesh*>, const ContourParam& p, bool useFinishing);
    // Probes the outline of a line mesh along its normals over the length b
    // and returns per probe the first point at or below height a.
    std::vector<glm::vec4> calculateNormalsandPoints(Mesh* mesh, const ContourParam& param,
                                                     bool normalFlag, double a, double b);
    // The outline's points stepped out along their normals by b, at height
    // a, in the world.
    std::vector<glm::vec4> calculateNormalsandPoints(const glm::polygon& polygon,
                                                     const ContourParam& param, bool normalFlag,
                                                     double a, double b);

    // How long rest machining waits for its simulation.
    std::chrono::milliseconds residualWaitLimit{600000};

protected:
    std::shared_ptr<fbvh::FBVH> fbvh;
    Scene* scene = nullptr; // borrowed
    std::vector<ContourParam> contourParamList;
    std::vector<Mesh*> selectedMeshes;
    std::vector<Mesh*> solidMeshes;
    std::vector<Mesh*> vectorMeshes;
    std::vector<std::string> meshesUuids;
    std::vector<ContourParam> contourParams;
    int progress = 0;
    std::vector<PathVertex> reliefPasses;
    PreviewMap mapGcodeMeshesUuid;
    int operationIndex = 0;
    double processingTime = 3210.0;
    int progressStep = 1;
    int stagesWithPasses = 0;
    // Counts a stage whose passes (the PathVertex road's or the lines) are
    // not empty.
    void notePasses(bool pathVertex, const std::vector<std::vector<glm::dvec2>>& lines);

    enum class Pipeline { Other, Offset, Residual };
    // The three pipelines share their preamble, branches and progress; they
    // differ in the road, the pass calls and the preview keys.
    int runSelection(const ContourParam& p, Pipeline pipeline);
    int modelBranch(const ContourParam& p, Pipeline pipeline, const std::vector<Mesh*>& sel);
    int regionBranch(const ContourParam& p, Pipeline pipeline, const std::vector<Mesh*>& sel,
                     const glm::polygon& region);

    // The engine, made on first use.
    fbvh::FBVH& engine();
    // Adds `by` to progress and sends it.
    void advance(int by = 1);

public:
    // The selected models' height range in the active coordinate system.
    float modelMinZ = 0.0f;
    float modelMaxZ = 0.0f;
};

// Writes the count and one "x y z w" line a point, fixed with six decimals
// in the C locale, through a temporary file; false when it cannot be
// written (the old file then stays).
bool saveVec4VectorText(const std::string& fileName, const std::vector<glm::vec4>& points);
