#pragma once
// The 3D pocket generator: turns the faces (or whole models) chosen for a
// 3D pocket operation into toolpath previews. A run cuts the choice into
// processing units, finds each unit's floor outline, islands and bounding
// outlines (face by face on STEP models), has the 2.5D engine lay rings or
// lines into each region and the height-map engine lower them onto the
// model, and leaves one "gcode_polyline" preview per pocket group with its
// time estimate. The same class projects chosen faces into contour meshes
// for the contour and chamfer operations.
//
// Owned by the workspace (other code makes short-lived ones for the mesh
// and polygon members), bound to a scene; main thread only. It owns its
// engine (kept from run to run) and the temporary region meshes of a run;
// previews and the contour meshes it adds belong to the scene. Members that
// change a STEP model's face selection put it back on every way out,
// exceptions included. All heights, boxes and outlines are in the active
// coordinate system's frame (the world when the scene has none).
//
// The entry, the setters and the members the workspace calls are virtual
// so that the workspace's tests can record what is handed over. The work
// lives in the files beside this one, one topic each.

#include "geometry/Aabb.h"
#include "geometry/Polygon.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/heightmap/pocket/PocketUnitMeshes.h"
#include "toolpath/heightmap/pocket/PocketUnitRun.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;
namespace fbvh {
class FBVH;
}
namespace PocketOpenSides {
class Part;
}

class Pocket3DGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    // What a run reports (0: done, also when nothing was left to machine).
    enum Result : int {
        Done = 0,
        NoGroup = -1,        // the unit's regions form no group
        OpenOutline = -2,    // a region outline of the unit is not closed
        NoRegion = -7,       // the unit has no region meshes
        NoPass = -8,         // the unit's regions gave no pass
        FloorAboveStart = -9 // the unit's floor lies above the start depth
    };

    explicit Pocket3DGenerator(Scene* scene);
    Pocket3DGenerator(const Pocket3DGenerator&) = delete;
    Pocket3DGenerator& operator=(const Pocket3DGenerator&) = delete;
    virtual ~Pocket3DGenerator();

    // --- the operation's road (PocketRoad.cpp) ---------------------------
    // Takes the previews of the kept map out of the scene, runs the pocket
    // with the first cutter's record over the selected meshes, sets `result`
    // and returns the new map. With units to machine of which none gave a
    // pass, `result` is the last unit's failure. The flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& result, bool unused);
    // Seconds of the last run's previews together; 3210.0 before any run.
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    // The records of the operation's second and further cutters.
    virtual void setContourParamList(std::vector<ContourParam> params)
    {
        contourParams = std::move(params);
    }
    // The stock's box in the active frame. Roughing and finishing stay
    // where there is stock: the tool's centre inside the box in the plane
    // and no layer above its top. An empty box (the default) limits nothing.
    virtual void setStockBox(const glm::AABB& box) { stockBox = box; }
    virtual void setMapGcodeMeshesUuid(const PreviewMap& map) { previewMap = map; }
    virtual PreviewMap getMapGcodeMeshesUuid() const { return previewMap; }
    void setMeshesUUIds(std::vector<std::string> uuids) { meshesUuids = std::move(uuids); }
    // One stage record per preview of the last run, in creation order.
    std::vector<ContourParam> getContourParams() const { return generatedParams; }

    // The live road over processing units; returns a result code.
    int parseSelectedNew(const ContourParam& param);
    // One group's passes (passVertices) lowered by the engine and shown.
    void parses(std::vector<Mesh*> unused, const ContourParam& stage, bool unusedFlag);

    // --- meshes, boxes and levels (PocketMeshesLevels.cpp) ----------------
    // Every model and STEP model mesh with a geometry under the scene's
    // coordinate systems, in layer and traversal order.
    virtual std::vector<Mesh*> getAll3DMeshesFromScene();
    // The box of the mesh's subtree (only a STEP model's selected faces when
    // it has a selection); in the active frame with `toCoordinateFrame`.
    glm::AABB getMeshWorldBoundBox(Mesh* mesh, bool toCoordinateFrame);
    // The meshes' box bottoms and tops and the levels stepDown apart below
    // the start depth, down to `bottom`, highest first. Throws
    // std::invalid_argument for a step-down that is not a positive number.
    std::vector<float> getAll3DMeshesHeightList(std::vector<Mesh*> meshes, ContourParam param,
                                                float bottom);
    // The model meshes sliced at those levels, keyed by height.
    std::map<float, std::vector<glm::vec3>> getSlicerMeshesPolygon(ContourParam param,
                                                                   float bottom);
    std::map<float, std::vector<glm::vec3>> getSlicerMeshesPolygon(double unused);

    // --- preview and time (PocketPreviewTime.cpp) --------------------------
    // The engine's path as one preview under the active coordinate system,
    // recorded with the stage record; its time is added to the run's. A path
    // of fewer than two points makes nothing.
    void genGCodeGeometryToScene(ContourParam stage);
    static double getEstimatedProcessingTimeFromPathvertex(std::vector<glm::vec4> path,
                                                           ContourParam param);

    // --- selected-mesh polygons (SelectedMeshPolygons.cpp) ----------------
    // Three (x, y) per triangle of the subtree (a STEP model with a face
    // selection: its selected faces only); `box` grows by their corners.
    std::vector<glm::dvec2> getTrianglesClipper(Mesh* mesh, glm::AABB& box, bool toCoordinateFrame);
    std::vector<glm::dvec2> getTrianglesClipperPositive(Mesh* mesh, glm::AABB& box,
                                                        bool toCoordinateFrame);
    // Whether a STEP model's selected faces stand within about 6 degrees of
    // vertical (area-weighted normal).
    bool isNearVerticalStepFace(Mesh* mesh) const;
    // Floor polygons of the meshes, largest first, in segment-pair form; the
    // convex hull of a wall, or of any valid selected face unless
    // `keepSelectedFaces`. The last flag is not read.
    std::vector<glm::polygon> getSelectedMeshesPolygon(std::vector<Mesh*> meshes, glm::AABB& box,
                                                       bool keepSelectedFaces, bool unused);
    // The same unsorted, with the meshes' height range (minZ never above 0).
    std::vector<glm::polygon> getSelectedMeshesPolygon(std::vector<Mesh*> meshes, float& minZ,
                                                       float& maxZ);
    // The union of the meshes' triangles, rings above 0.005 in area, largest
    // first.
    std::vector<glm::polygon> getSelectedMeshesPolygonOutline(std::vector<Mesh*> meshes,
                                                              glm::AABB& box);
    // The mesh's vertices at its lowest height, each once, in vertex order
    // (not segment pairs); `box` becomes the mesh's world box.
    glm::polygon getSelectedMeshesPolygonOnlyMinZ(Mesh* mesh, glm::AABB& box);

    // --- what rises above a level (UpToLevelFaces.cpp, UpToLevelVariants.cpp)
    // The projections of what stands above the floor of `level` inside its
    // footprint; `outlines` is replaced by what bounds it from outside.
    // Face by face on a STEP model floor mesh (its selection restored).
    std::vector<glm::polygon> getSelectedMeshesUptoPolygon(std::vector<Mesh*> meshes,
                                                           Mesh* floorMesh,
                                                           std::vector<glm::polygon>& outlines,
                                                           glm::AABB level, bool keepSelectedFaces);
    // Whole meshes standing on the floor strictly inside the footprint.
    std::vector<glm::polygon> getSelectedMeshesUptoPolygon(std::vector<Mesh*> meshes,
                                                           glm::AABB level);
    // Whole meshes above the floor, the excluded ones left out; `outlines`
    // becomes the projections of those touching the footprint.
    std::vector<glm::polygon> getSelectedMeshesUptoPolygonNew(std::vector<Mesh*> meshes,
                                                              std::vector<Mesh*> excluded,
                                                              std::vector<glm::polygon>& outlines,
                                                              glm::AABB level);
    // Whole meshes standing on or above zLow (zHigh limits nothing).
    std::vector<glm::polygon> getSelectedMeshesUptoPolygon(std::vector<Mesh*> meshes, float zLow,
                                                           float zHigh);
    // Whether some triangle (of a STEP model's selected faces) lies wholly
    // above height z.
    bool isMeshRelativeConcaveOrConvex(Mesh* mesh, float z) const;

    // --- region meshes (PocketRegionMeshes.cpp) ---------------------------
    // "tempmesh" line meshes owned by the caller: the floor outline, then
    // one per island; `outlines` gets what bounds the level. All set
    // floorMinZ, floorMaxZ and floorIsFlat (1, -1 and false without floor).
    virtual std::vector<Mesh*> getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                        std::vector<glm::polygon>& outlines,
                                                        Mesh* floorMesh, bool unused);
    // The finishing form: one outline mesh per floor polygon, islands to
    // the outline list.
    virtual std::vector<Mesh*> getMeshesFromPolygonListFinshed(const std::vector<Mesh*>& meshes,
                                                               std::vector<glm::polygon>& outlines,
                                                               Mesh* floorMesh, bool unused);
    virtual std::vector<Mesh*> getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                        std::vector<glm::polygon>& outlines,
                                                        Mesh* floorMesh);
    std::vector<Mesh*> getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                std::vector<glm::polygon>& outlines,
                                                const std::vector<Mesh*>& floorMeshes, bool unused);
    std::vector<Mesh*> getMeshesFromPolygonListNew(const std::vector<Mesh*>& meshes,
                                                   std::vector<glm::polygon>& outlines,
                                                   const std::vector<Mesh*>& floorMeshes,
                                                   bool unused);
    std::vector<Mesh*> getMeshesFromPolygonList(const std::vector<Mesh*>& meshes, Mesh* floorMesh);
    // The union of the polygons' rings, in segment-pair form.
    std::vector<glm::polygon> unionPolygonClipper(std::vector<glm::polygon> polygons);

    // --- face projection outlines (FaceProjectionOutlines.cpp) ------------
    // "tempMeshFaceContour_" meshes: the floor polygons of the mesh's
    // selected faces (added to the scene), then the outlines of what stands
    // on that floor (the caller's).
    virtual std::vector<Mesh*> getMeshesFromPolygonList_AllYK(std::vector<Mesh*> meshes,
                                                              Mesh* floorMesh);
    // The first floor polygon only, then the same.
    std::vector<Mesh*> getMeshesFromPolygonList_OutYK(std::vector<Mesh*> meshes, Mesh* floorMesh);
    // One open contour through the mesh's bottom vertices, not in the
    // scene; never null. Its faces' width across from it goes to
    // chamferWidth.
    virtual Mesh* getMeshesFromPolygonList_AllYK_Chamfer3D(Mesh* floorMesh);

    // --- further entries (PocketEntriesFurther.cpp) ------------------------
    // The earlier road, one selected mesh at a time.
    int parseSelected(const ContourParam& param);
    // The live road over groups of linked meshes.
    int parseSelectedNew2(const ContourParam& param);
    // Groups of meshes joined through their linked uuids (the uuids a mesh
    // lists in traceMeshIds), an earlier mesh listing a later one.
    std::vector<std::vector<Mesh*>> getProcessSelectedMeshesResult(std::vector<Mesh*> meshes);
    // The line polygons of the meshes into clipperPolygons.
    void parseClipper(std::vector<Mesh*> meshes, const ContourParam& unused, float unusedValue);
    void parse(Mesh*, const ContourParam&, bool) {}

    // The floor of the unit being processed.
    float floorMinZ = 0.0f;
    float floorMaxZ = 0.0f;
    bool floorIsFlat = false;
    // The chamfer faces' width across from their lower edge, last measured.
    float chamferWidth = 0.0f;
    bool containmentOutside = false;
    std::vector<glm::polygon> clipperPolygons;
    std::vector<PathVertex> passVertices;

protected:
    // The engine, made on first use.
    fbvh::FBVH& engine();
    // Sets the engine for a stage and builds its footprint, with the
    // progress opened at "1/<units>" of `maximum` steps.
    void prepareEngine(const ContourParam& p, const std::vector<Mesh*>& models, int units,
                       int maximum);
    // Adds one to progressStep and sends it.
    void advance();
    // A unit's regions to the groups its passes follow, as both roads take
    // them (PocketUnitGroups.cpp): closed outlines grouped for offsetting
    // (`world` as groupMeshesForOffset takes it; no group keeps the first
    // region), widened or taken as they are (unitPassMeshes, kept in
    // `widened`), grouped again and put in cutting order by `p`, the
    // progress advancing after each stage. Done, or NoRegion, OpenOutline
    // or NoGroup (nothing collected); Done with `ordered` empty when the
    // collected meshes form no group.
    int orderedUnitGroups(PathGenerator& generator, const OwnedPocketMeshes& regions,
                          const std::vector<glm::polygon>& outlines, const ContourParam& p,
                          const ContourParam& q, bool world, OwnedPocketMeshes& widened,
                          std::vector<std::vector<Mesh*>>& ordered);
    // orderedUnitGroups for unit `unit` (from 1) of `run`: true with
    // `ordered` to cut. False when the unit has no group to cut, its
    // failure taken by the run; meshes that form no group end the run at
    // its last unit too (`run.end`).
    bool unitGroupsInRun(PocketUnitRun& run, int unit, PathGenerator& generator,
                         const OwnedPocketMeshes& regions,
                         const std::vector<glm::polygon>& outlines, const ContourParam& p,
                         const ContourParam& q, bool world, OwnedPocketMeshes& widened,
                         std::vector<std::vector<Mesh*>>& ordered);

    std::shared_ptr<fbvh::FBVH> fbvh;
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    std::vector<ContourParam> contourParams;
    glm::AABB stockBox;
    // How far past the stock's edge a floor open to the part's outside is
    // carried, so that the cutter's centre reaches the edge: the run's
    // widest cutter and its wall stock, with a millimetre to spare.
    double openSideRoom = 1.0;
    // The part as the run's open floor sides are judged by, made on first
    // use in a run.
    std::shared_ptr<const PocketOpenSides::Part> openSidePart;
    std::vector<std::string> meshesUuids;
    PreviewMap previewMap;
    // Key of the run's previews in previewMap; never changed.
    int toolpathIndex = 0;
    std::vector<ContourParam> generatedParams;
    int progressStep = 0;
    double processingTime = 3210.0;
};

// Polygons in segment-pair form from a triangle list (three corners each):
// the cleaned union of the triangles, or their convex hull with `convexHull`
// or when the union is empty; with `sortByArea` largest first.
std::vector<glm::polygon> getPolygonsFromTriangles(const std::vector<glm::dvec2>& triangles,
                                                   bool convexHull, bool sortByArea);

// The contours as one closed-line mesh named `name` in the scene at height
// z; nothing without a scene or a contour of two points.
void debugRenderCLinesToScene(Scene* scene, const std::vector<std::vector<glm::dvec2>>& contours,
                              const glm::vec3& colour, const std::string& name, float z);
