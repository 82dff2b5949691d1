#pragma once
// The driver of the 2D and 2.5D toolpath engine: it turns selected meshes
// and an operation's ContourParam into passes through its PathHelper. This
// header holds the state the offset engine relies on; the strategies and
// entry points are members added beside it.
//
// Main thread only, one generation at a time.

#include "geometry/Polygon.h"
#include "model/Support.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathHelper.h"

#include "geometry/ClipperHelper.h"
#include "toolpath/engine/DevProbeHooks.h"

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GroupTabs {
struct Rules;
}

class GCodeHelper;
class QString;
class Mesh;
class Scene;

class PathGenerator
{
public:
    // The scene is borrowed: preview meshes go into it, and it outlives the
    // generator.
    explicit PathGenerator(Scene* scene);
    PathGenerator(const PathGenerator&) = delete;
    PathGenerator& operator=(const PathGenerator&) = delete;
    // Deletes the meshes it owns (firstRingMeshes, tempMeshes); no scene
    // mesh.
    virtual ~PathGenerator();

    // Empties the result holder's vertices and G-code lines and deletes its
    // holding tabs; does nothing when there is no result holder.
    void clear();
    // Appends a point tab (a sphere) to the result holder's tabs; does
    // nothing when there is no result holder.
    void addSupport(const glm::vec3& position, float radius);

    // Tab records and their scene markers (PathGeneratorTabs.cpp). Every
    // record whose marker is in the scene takes the same shape, length
    // along the path (`support::length`) and height (`support::width`), and
    // its marker becomes a square of that length; a record whose marker is
    // gone is left as it is. The first form copies the template's shape as
    // it stands, the second stores 1 for any non-zero shape selection.
    void resetSupporttabs(support tab, std::vector<support>& tabs);
    void resetSupporttabs(int shape, float width, float height, std::vector<support>& tabs);
    // Deleting a marker leaves the records alone: they are dropped with
    // their operation.
    void deletesupporttab(std::string id);

    // --- Mesh contours: models seen from above become 2D outline meshes ---
    // Which rings of a projection survive. Any other value keeps all.
    enum ProjectContourFilter : int {
        AllContours = 0,
        LargestContour = 1, // the ring of largest area (the first of equals)
        InnerContours = 2,  // holes whose box is at least 3.2 on its shorter side
        All = AllContours,
        LargestOnly = LargestContour,
        HolesOnly = InnerContours,
    };

    // How the through holes of a visible model are reported. Empty
    // callbacks are absent; all run synchronously inside the call.
    struct VisibleModelContourOptions
    {
        bool createMeshes = false;
        std::function<bool(int, const std::vector<glm::dvec2>&)> acceptHole;
        std::function<bool(int, const std::vector<glm::dvec2>&, double&)> holeZ;
        std::function<void(int, const std::vector<glm::dvec2>&, Mesh*, bool)> onHole;
    };

    // Boundary loops of the subtree's triangles facing `direction`, as points
    // (x, y, 0); see FacingLoops.h. Changes nothing but `box`.
    std::vector<std::vector<glm::dvec3>>
    getPositiveTriangleBoundaryPoints(Mesh* mesh, glm::AABB& box, const glm::vec3& direction,
                                      bool toCoordinate);

    // The union of the meshes' triangles seen along the active system's z,
    // each ring a line mesh "project_contour<i>" under the active node. The
    // first two place the rings at the floor grid's top or bottom and make
    // nothing without the grid "grid"; the last at the meshes' own top or
    // bottom. All make nothing without an active coordinate system. The
    // returned meshes belong to the scene.
    std::vector<Mesh*> generateContour2DByProjectMesh(const std::vector<Mesh*>& meshes,
                                                      const glm::vec3& colour);
    std::vector<Mesh*> generateContour2DByProjectMeshYK_Coordinate(const std::vector<Mesh*>& meshes,
                                                                   const glm::vec3& colour,
                                                                   bool top);
    std::vector<Mesh*> generateContour2DByProjectMeshYK_DozIr(const std::vector<Mesh*>& meshes,
                                                              const glm::vec3& colour, bool top,
                                                              ProjectContourFilter filter);

    // The union of the upward-facing boundary loops (downward-facing for a
    // mesh with none facing up). The first draws "debug_path<i>" toolpath
    // meshes at z 0 and returns nothing; the second returns line meshes
    // "project_contour<i>" at the floor grid's top or bottom.
    std::vector<Mesh*> generateContour2DByBoundaryMesh(const std::vector<Mesh*>& meshes,
                                                       const glm::vec3& colour);
    std::vector<Mesh*> generateContour2DByBoundaryMesh_Coordinate(const std::vector<Mesh*>& meshes,
                                                                  const glm::vec3& colour,
                                                                  bool top);

    // The facing-loop projection, filtered; at the lowest (or with `top`
    // the highest) z of the facing triangles.
    std::vector<Mesh*> generateContour2DByProjectMesh_DozIr(const std::vector<Mesh*>& meshes,
                                                            const glm::vec3& colour, bool top,
                                                            ProjectContourFilter filter);
    // The same projections restricted to faces of one STEP model mesh; its
    // face selection is the same afterwards, also when the projection throws.
    std::vector<Mesh*> generateContour2DByProjectMeshFaces_DozIr(Mesh* mesh,
                                                                 const std::vector<int>& faceIds,
                                                                 const glm::vec3& colour, bool top,
                                                                 ProjectContourFilter filter);
    std::vector<Mesh*> generateContour2DByProjectMeshFacesYK_DozIr(Mesh* mesh,
                                                                   const std::vector<int>& faceIds,
                                                                   const glm::vec3& colour,
                                                                   bool top,
                                                                   ProjectContourFilter filter);
    // The holes of the visible model under `mesh`, seen from above.
    std::vector<Mesh*>
    generateThroughHoleContoursByProjectVisibleModel(Mesh* mesh,
                                                     const VisibleModelContourOptions& options);

    // --- Outline nesting and booleans (line meshes, kind 2) ---
    // One direct container index per outline (-1 for none); empty when the
    // list is empty or two outlines cross. Refreshes the meshes' bounds.
    std::vector<int> computeInsideOrNot(const std::vector<Mesh*>& outlines, bool world);
    // Outer boundaries with their direct holes, the members standing for the
    // outlines index by index.
    std::vector<std::vector<Mesh*>> groupMeshesForOffsetNew(const std::vector<Mesh*>& outlines,
                                                            const std::vector<Mesh*>& members);
    // Recolours the second list's meshes at random; returns an empty list.
    std::vector<Mesh*> meshesClipping(const std::vector<Mesh*>& first,
                                      const std::vector<Mesh*>& second);

    // New line meshes (not in the scene; the caller owns them).
    std::vector<Mesh*> unionTheseInteresectedMeshes(const std::vector<Mesh*>& meshes);
    std::vector<Mesh*> subtractMesh(const std::vector<Mesh*>& kept, const std::vector<Mesh*>& cut);
    std::vector<Mesh*> meshesUnionAll(const std::vector<Mesh*>& first,
                                      const std::vector<Mesh*>& second);
    // Replaces every group of crossing outlines by its union; with `destroy`
    // the group's meshes after the first are taken out of the scene and
    // deleted. Returns the merged meshes (the caller's) and the untouched
    // inputs, in order.
    std::vector<Mesh*> meshesUnion(const std::vector<Mesh*>& meshes, bool destroy);
    // One "gcode_test" polyline of the union (0: every ring positive) under
    // the active node.
    void mesh_union(const std::vector<Mesh*>& meshes, int positiveCount);

    // --- Developer probes (the panel installs the hooks) ---
    // The points as one "debug_path" polyline in the installed view's main
    // scene; null for fewer than 2 points or without an installed view.
    static Mesh* debugPath(const std::vector<glm::vec3>& points, const glm::mat4& transform,
                           const glm::vec3& colour, bool closed);
    static void debugPath(const Clipper2Lib::PathsD& paths, const glm::mat4& transform,
                          const glm::vec3& colour, bool closed);
    void testSliceSinglePath(const std::vector<Mesh*>& meshes, int slice);
    void testSlicePath(const std::vector<Mesh*>& meshes, int unused);
    void testSuitableRadius(const std::vector<Mesh*>& meshes);
    std::optional<float> testNarrowDist(const std::vector<Mesh*>& meshes);
    std::optional<float> testRoundCorner(const std::vector<Mesh*>& meshes);
    std::optional<float> testRoundCorner_3d(const std::vector<Mesh*>& meshes);
    std::optional<float> testVerticalRoundCorner_3d(const std::vector<Mesh*>& meshes);
    void testCuttingSimulation(const std::vector<Mesh*>& meshes, int unused);
    std::vector<Mesh*> meshesSimplify(const std::vector<Mesh*>& meshes, bool unused);

    // --- G-code lines, files and time estimate (GeneratorGCode.cpp) ---
    // A copy of the result holder's G-code lines; empty without one.
    std::vector<std::string> getGCode() const;
    // Writes the G-code lines, each ended by "\n", replacing the file at
    // `path` through a temporary file. False, and the old file untouched,
    // when it cannot be written.
    bool saveGCode(const std::string& path) const;
    // Seconds to machine the passes with the record's feeds.
    double getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                    ContourParam param) const;
    // Laser objects for the result holder's vertices: laser on for a cut,
    // a travel for any other move, all at z 0. Null without vertices.
    std::unique_ptr<GCodeHelper> getGcodeHelper() const;

    // --- Single-mesh outline passes (GeneratorSingleMesh.cpp) ---
    // Replaces `polygons` and `bounds` with the outlines of the line meshes
    // in the subtrees, in the active work coordinate system.
    void getPolys(const std::vector<Mesh*>& meshes);
    // The layered passes of one outline mesh (contour, pocket or drill, by
    // contourType) into a reset result holder, published as a preview; a
    // drill also gets its symbol. Nothing happens for a mesh without an
    // outline; a step-down of 0 only resets. Throws std::invalid_argument,
    // with the last result kept, for a record whose layers or line spacing
    // cannot make passes.
    void parse(Mesh* mesh, const ContourParam& param);
    // The same for the newest pipeline, recorded into the caller's lists
    // under `iteration`. The polylines and the polygon are not read.
    void parseNew(Mesh* mesh, const ContourParam& param, std::vector<std::string>& uuids,
                  std::vector<ContourParam>& params,
                  std::map<int, std::vector<std::string>>& uuidMap,
                  std::vector<std::vector<glm::vec4>>& polylines, glm::polygon* polygon);
    // The older entry over several meshes: a job header and the passes are
    // added to the result holder without a reset, written to
    // "gcode_debug.txt" and shown in the oldest preview form.
    void parse(std::vector<Mesh*> meshes, const ContourParam& param);

    // --- Mesh outlines as polygon paths (GeneratorMeshOutlines.cpp) ---
    // Points are taken into the active work coordinate system (`toCoordinate`
    // false: the raw vertices); a scene without one counts as the world.
    // The outline of the last line mesh of the subtree, depth first (a line
    // mesh's children are not read); extends `bounds`.
    glm::polygon getLineClipper(Mesh* mesh, bool toCoordinate);
    // Replaces `polygons` and `bounds` with the outlines of every line mesh
    // of the subtrees, nested ones included.
    void getLinesClipper(const std::vector<Mesh*>& meshes);
    // The corners named by the index lists of the model meshes of the
    // subtree, in order (not grouped into triangles).
    std::vector<glm::dvec2> getTrianglesClipper(Mesh* mesh, bool toCoordinate);
    // The triangles of the model meshes of the subtree, three corners each;
    // of a STEP model with a face selection only those whose three corners
    // belong to selected faces. Extends `box` by each triangle kept. Throws
    // std::out_of_range for an index list that ends inside a triangle.
    std::vector<glm::dvec2> getTrianglesClipperPositive(Mesh* mesh, glm::AABB& box,
                                                        bool toCoordinate);
    // Every triangle of the visible model meshes of the subtree; nothing
    // when the mesh or one of its ancestors is hidden.
    std::vector<glm::dvec2> getTrianglesClipperPositiveVisibleModel(Mesh* mesh, glm::AABB& box);
    // One red line mesh "tempmesh" per first offset ring of the result
    // holder, drawn in the active system, into firstRingMeshes.
    void genFirstClinestoMeshes();

    // --- Planar tests and filled meshes (GeneratorPlanar.cpp) ---
    // -1 when the world boxes of two line meshes (three vertices or more)
    // overlap without the second inside the first, else 0.
    int boxIntersect(Mesh* a, Mesh* b);
    // The shoelace area of a ring (counter-clockwise positive); 0 below
    // three points.
    static double signedArea(const std::vector<std::array<double, 2>>& points);
    // The even-odd test of a point against a ring.
    bool pointInPoly(const std::array<double, 2>& point,
                     const std::vector<std::array<double, 2>>& points);
    // Whether one closed line-mesh outline lies inside the other, in the
    // world XY plane or in local coordinates: (1, ratio) when a encloses b,
    // (2, ratio) when containment is found but a's box does not enclose b's,
    // (-1, 0) when the outlines cross, (0, 0) otherwise; the ratio is the
    // smaller area over the larger.
    std::pair<int, float> contain2D(Mesh* a, Mesh* b, bool world);
    // The even-odd union of the shapes as a new "filled_region" group of
    // translucent region meshes, coloured by how many shapes cover each
    // region (see FilledRegions.h); owned by the caller. `flag` has no
    // effect. Throws std::invalid_argument for a parityModulus below 1.
    Mesh* buildFilledMeshesFromShapes(const std::vector<std::vector<glm::vec3>>& shapes,
                                      int precision, bool flag, int parityModulus);

    // --- Preview meshes (GeneratorPreview.cpp) ---
    // The result holder's passes as a "gcode_polyline" mesh under the active
    // work coordinate system (the scene root without one): moves to a cut
    // blue, all others red. Records the mesh id under `iteration`, a copy of
    // the record and the time estimate. Without passes nothing is published
    // ("no valid vertices generated!" on the standard output).
    void genGCodeGeometryToScene(ContourParam param);
    // The same for the newest pipeline, recorded into the caller's lists;
    // no time estimate. The polylines are not read.
    void genGCodeGeometryToSceneNew(ContourParam param, std::vector<std::string>& uuids,
                                    std::vector<ContourParam>& params,
                                    std::map<int, std::vector<std::string>>& uuidMap,
                                    std::vector<std::vector<glm::vec4>>& polylines);
    // The oldest form: cuts cyan, runs of rapids kept as their last one, no
    // markers, and a mesh even for a single vertex; records only the id.
    void genGCodeGeometryToScene();
    // A colour text such as "#FF00D9" as components 0 to 1; white when it is
    // no colour.
    static glm::vec3 colorHexToVec3(const char* text);

    // --- Layered passes of one group (GeneratorLayers.cpp, LayerRules.h) ---
    // The passes of one group (an outer outline with its holes, a closed
    // outline or an open line) in a reset result holder, published as one
    // "gcode_polyline" preview. `nextToolRadius` is the effective radius of
    // the next tool of a rest-machined pocket (0 for none). Nothing happens
    // for an empty group, a group without outlines, or a step-down below
    // 1e-6. Sends a progress step after every layer call.
    void parseClipper_YK(std::vector<Mesh*> group, const ContourParam& param, float nextToolRadius,
                         bool is3D);
    // The rules parseClipper_YK applies, each on its own.
    bool CalcDepthParams(const ContourParam& param, float& layerStep, int& layerCount);
    void CalcPathParams(const ContourParam& param, PathMode& mode, float& offset, float& stepover);
    // Holding tabs of the records whose marker hangs under one of the
    // group's meshes, owned by the result holder.
    void ProcessSupports(const ContourParam& param, const std::vector<Mesh*>& group, float offset);
    void SetPathOrder(int direction, PathOrders& order);
    // The layer calls of `polygons`; see parseClipper_YK.
    void GeneratePaths(const ContourParam& param, PathMode mode, PathOrders order, float layerStep,
                       int layerCount, float offset, float stepover, bool climb,
                       float nextToolRadius, bool is3D);
    int CalcTotalSteps(unsigned long groups, const ContourParam& param);
    float CalcToolOffset(const ContourParam& param);
    // Progress steps sent so far in the current generation.
    int progressStep = 0;

    // --- 2D pipeline (GeneratorPipeline2D.cpp, GeneratorGrouping.cpp) ---
    // 2D contours, 2D pockets (rest machining by the further tools in
    // contourParams) and 3D contours of selectedMeshes. Returns 0 when done
    // (also without a scene, and when a rest round finds nothing left), -1
    // when no group can be formed (crossing outlines, empty selection), -2
    // for an open outline where closed ones are needed, -5 when a rest
    // round's regions form no group (the earlier passes stay).
    int parseSelected_YK(ContourParam param, bool is3D);
    // Outer outlines with their holes; an island inside a hole is an outer
    // outline of its own. Empty when two outlines cross.
    std::vector<std::vector<Mesh*>> groupMeshesForOffset(const std::vector<Mesh*>& meshes,
                                                         bool world);
    // Reorder in place by ContourParam::pathOrder (GroupOrdering.h).
    void SortMeshes(std::vector<std::vector<Mesh*>>& groups, const ContourParam& param);
    void SortMeshes_General(std::vector<Mesh*>& meshes, const ContourParam& param);
    int ProcessContour(const std::vector<std::vector<Mesh*>>& groups, ContourParam& param,
                       bool is3D);
    int ProcessNonContour(const std::vector<std::vector<Mesh*>>& groups, ContourParam& param,
                          bool is3D);
    int ProcessOffset(const std::vector<std::vector<Mesh*>>& groups, ContourParam& param,
                      bool is3D);
    int ProcessToolWithOffset(const std::vector<std::vector<Mesh*>>& groups, ContourParam& param,
                              bool is3D);
    // Moves the first-ring meshes into tempMeshes as copies.
    void genFirstClinestotempMeshes();
    // The further tools of a pocket, in tool order (input).
    std::vector<ContourParam> contourParams;
    // Copies of the first rings for the rest round; owned here.
    std::vector<Mesh*> tempMeshes;
    // The regions of the rest round running (borrowed from tempMeshes).
    std::vector<Mesh*> workMeshes;

    // --- Drill and 2D chamfer pipeline (GeneratorDrillChamfer.cpp) ---
    // 2D drills (type 5: selectedMeshes reordered in place, each hole by
    // parse), contours on the line one outline at a time (6), pockets with
    // rest rounds by the further tools (3, 4), and grouped passes (every
    // other type, chamfers among them). Codes as parseSelected_YK; a
    // pocket whose earlier tools left no region returns 0.
    int parseSelected_2D(const ContourParam& param);
    // The layered plain passes of one group with this pipeline's plan
    // (LayerRules::olderDepthLayers), published as one preview.
    void parseClipper(std::vector<Mesh*> group, const ContourParam& param, float nextToolRadius);
    // What both 2D pipelines do with the outlines in `polygons`: the older
    // depth layers of `param`, the tabs of `tabs` (unless chamfering),
    // each layer's passes from `passes`, and the first lines as meshes.
    // False, with nothing made, when the depths give no layer.
    using OffsetPasses = decltype(&PathHelper::genOffsetPathVertex);
    bool runOffsetLayers(const std::vector<Mesh*>& group, const ContourParam& param,
                         float nextToolRadius, const std::vector<support>& tabs,
                         const GroupTabs::Rules& tabRules, OffsetPasses passes);

    // --- Alternative 2D pipeline (GeneratorAlternative2D.cpp) ---
    // parseSelected_2D for `generator` over `scene`'s own selection, with
    // the depths given here, every outline clipped to `boundary` when there
    // is one, the generator's `supports` as tabs, and every preview reported
    // into the caller's lists (appended to) under `iteration`. The further
    // tools become this record alone. `members` stands for the selection
    // entry by entry (at least as many). `result` and `colours` are left
    // alone. Codes as parseSelected_2D.
    static int parseSelectedNew(ContourParam param, Scene* scene, int& result,
                                PathGenerator& generator, double startDepth, double endDepth,
                                std::vector<std::string>& meshIds,
                                std::vector<ContourParam>& params, glm::polygon* boundary,
                                const std::vector<Mesh*>& members,
                                std::map<int, std::vector<std::string>>& uuidMap,
                                std::vector<std::vector<glm::vec4>>& colours);
    void parseClipperNew(std::vector<Mesh*> group, const ContourParam& param, float nextToolRadius,
                         std::vector<std::string>& meshIds, std::vector<ContourParam>& params,
                         glm::polygon* boundary, std::map<int, std::vector<std::string>>& uuidMap,
                         std::vector<std::vector<glm::vec4>>& colours);
    // Holding tabs the generator keeps itself (the alternative pipeline's).
    std::vector<support> supports;

    // --- Generation entry points (GeneratorEntries.cpp) ---
    // Each entry removes the previous preview meshes named in
    // gcodeMeshesUuidMap from the scene, forgets the published records and
    // releases the result holder, runs its strategy, and then, on every way
    // out (an exception is passed on after them), hides the progress and
    // frees the temporary meshes. Returns a copy of the new preview map.
    // generateToScene also restarts `iteration`, frees firstRingMeshes and
    // empties `contourParams`, so no later operation inherits its further
    // tools.
    // The entries and the further-tool list are virtual so that the
    // workspace's tests can record what a generation hands over.
    virtual std::map<int, std::vector<std::string>>
    generateToScene(ContourParam& param, int& result, bool newPipeline, bool pipelineFlag);
    // With alreadyChamfer the model boxes and lower edge lines come from
    // chamferDownLines (none without it) and the lines are handed back in
    // `lineMeshes`, whose owner is the caller's as they were the callback's.
    // The first flag has no effect.
    virtual std::map<int, std::vector<std::string>>
    generateToScene3D_Chamfer(ContourParam& param, int& result, bool unused, bool optionA,
                              bool optionB, std::vector<Mesh*>& lineMeshes);
    // Drills every closed hole of the selected STEP models that has
    // selected faces, one hole (or connected group of selected faces) at a
    // time; the models' face selections are the same afterwards. `result`
    // is 0 when something was drilled and kNoGeometryOfKind when nothing
    // was (no STEP model, not a drill record, no selected hole).
    virtual std::map<int, std::vector<std::string>>
    generateToScene3D_Drill(ContourParam& param, int& result, bool unused);
    static constexpr int kNoGeometryOfKind = -6;
    // The Design page installs this: fills the boxes of the selected STEP
    // models and returns the lower edge lines of their chamfer faces, with
    // each face's width across (0 when not known) in `widths`.
    std::function<std::vector<Mesh*>(std::vector<glm::AABB>& boxes, std::vector<float>& widths)>
        chamferDownLines;
    // The chamfer face widths of the lines of the running box form, by line.
    std::map<const Mesh*, float> chamferFaceWidths;
    // The box form's answer when a face's angle is not its cutter's; the
    // included angle in degrees of that face's cone is kept in
    // chamferFaceAngle (0 after a run that found none).
    static constexpr int kChamferAngleMismatch = -8;
    double chamferFaceAngle = 0.0;

    void setSelectedMeshes(std::vector<Mesh*> meshes);
    std::vector<std::string> getMeshesUUIds() const;
    void setMeshesUUIds(const std::vector<std::string>& ids);
    std::map<int, std::vector<std::string>> getGcodeMeshesUuidMap() const;
    void setGcodeMeshesUuidMap(const std::map<int, std::vector<std::string>>& map);
    double getProcessingTime() const;
    virtual void setContourParamList(std::vector<ContourParam> params);
    // The records of the previews published by the last generation.
    std::vector<ContourParam> getContourParams() const;
    // A copy of the result holder's vertices; empty without one.
    std::vector<PathVertex> getVertices() const;

    // --- Laser vector entry and contour check (GeneratorLaserVector.cpp) ---
    // Offsets every group of the selected outlines with the offset engine
    // (pass type, line angle, stepover, signed offset) and publishes each
    // group's passes as a preview, after taking the meshes named in
    // meshesUuids out of the scene. Stops at the first group without an
    // outline. Nothing happens without a scene or a selection.
    void getVectorLaser(int type, double angle, double stepover, double offset);
    // Runs the contour service over the selection's outlines; a developer
    // check whose results are dropped.
    void testForClipper();

    // --- Clipper previews (GeneratorClipperPreview.cpp) ---
    // 100 offset rings of each selected mesh's outlines by param's
    // positionOffset, one cyan "gcode_clipper" mesh per selected mesh (up to
    // the first null entry). Returns an empty list.
    std::vector<std::string> generateToSceneClipper(ContourParam& param);
    // Offset rings of the grouped meshes: per group a yellow "gcode_clipper"
    // polyline (when the offset is not 0) and the filled region of the
    // rings. Returns the ids of the meshes added, the polyline's first.
    std::vector<std::string> generatePathClipper(const std::vector<Mesh*>& meshes,
                                                 ContourParam& param, int passes);

    // --- 3D chamfer (GeneratorChamfer3D.cpp) ---
    // Edge form: the selected edge outlines in groups, their depths from
    // their own height (endFromBounds, startFromBounds), machined by
    // parseClipper_YK. Returns 0 when done (also without a scene and for a
    // drill record), -1 without a group, -2 for an open outline where closed
    // ones are needed, -5 when a rest round finds no region.
    int parseSelected_3DChamfer(ContourParam& param, bool endFromBounds, bool startFromBounds);
    // Box form: lower edge lines of existing chamfer faces (downLines with
    // alreadyChamfer, else the selection) machined in layers over their
    // model's box. Only inside and outside contours (0 and 1) are cut.
    int parseSelected_3DChamfer(std::vector<glm::AABB> modelBoxes, std::vector<Mesh*> downLines,
                                ContourParam& param, bool endFromBounds, bool startFromBounds);
    // The pass builder of the box form: each line offset away from its
    // model (a circle grown) so that the cutter's cone meets the chamfer
    // face without crossing it, its ends trimmed by chamferClearance, all
    // lines run at each layer from the box top down to the tip offset below
    // its bottom, published as one preview. A line takes
    // box i when there are as many lines as boxes, else the first box whose
    // rectangle holds it; a line without a box is left out.
    void parseClipperChamfer(std::vector<glm::AABB> modelBoxes, std::vector<Mesh*> lines,
                             const ContourParam& param, float secondRatio);

    // --- 3D drill (GeneratorDrill3D.cpp, HoleSearch.h) ---
    // One hole of a STEP model (the faces named by its selectedFaces and
    // pickedFace): pecks at its drill point, a drill symbol and a preview.
    void parseDrill3D(Mesh* mesh, const ContourParam& param);
    // Replaces `polygons` and `bounds` with the selected faces' triangle
    // corners of the STEP model meshes in the subtrees.
    void getPolysStep3D(const std::vector<Mesh*>& meshes);
    // The two extreme points of a hole in the X-Z plane; see HoleSearch.h.
    static void FindFarthestPointsForCircularHole(const std::vector<glm::vec3>& points, int& i,
                                                  int& j, double& distance, glm::vec3& centre);
    static void FindFarthestPointsForSlantedSemicircle(const std::vector<glm::vec3>& points, int& i,
                                                       int& j, double& distance, glm::vec3& centre);

    // --- Flat passes of the height-map generators (GeneratorHeightMapPasses.cpp) ---
    // All at z 0 in a reset result holder; a step-down of 0 gives nothing.
    std::vector<PathVertex> parseClipperRelief3D(glm::polygon boundary, const ContourParam& param);
    std::vector<std::vector<glm::dvec2>> parseClipperRelief3DNew(glm::polygon boundary,
                                                                 const ContourParam& param,
                                                                 glm::polygon& outBoundary);
    std::vector<PathVertex> parseClipperPocket3D(std::vector<Mesh*> meshes,
                                                 const ContourParam& param, float option);
    std::vector<PathVertex> parseClipperPocket3D2(std::vector<Mesh*> meshes,
                                                  std::vector<glm::polygon> cutouts,
                                                  const ContourParam& param, bool enlargeOuter,
                                                  float option);
    std::vector<PathVertex> parseClipperPocket3D3(std::vector<Mesh*> meshes,
                                                  std::vector<glm::polygon> cutouts,
                                                  const ContourParam& param, bool flag,
                                                  float option);
    // The rings of what a roughing level opens below the outline's floors:
    // the outline's regions (the last parseClipperPocket3D3's) less the part
    // `standing` above the level, the pieces that differ from a whole region,
    // ringed as that call rings the outline. `opened` gets those pieces
    // (outer and hole rings); nothing opened, no rings.
    std::vector<PathVertex> parseClipperPocket3D3Opening(const std::vector<glm::polygon>& standing,
                                                         const ContourParam& param,
                                                         std::vector<glm::polygon>& opened);
    // One red "tempmesh" line mesh per region polygon; the caller owns them.
    std::vector<Mesh*> parseClipperPocket3DUpdateMesh(std::vector<Mesh*> meshes,
                                                      std::vector<glm::polygon> cutouts,
                                                      const ContourParam& param, bool enlargeOuter,
                                                      bool subtract);
    glm::polygon parseClipperPolygon(glm::polygon polygon, const double& distance, bool outward);
    glm::polygon parseClipperPolygon(glm::polygon polygon, const ContourParam& param, bool flag);
    // Depth layers of offset passes over the polygons, added to the result
    // holder (made when missing).
    void parseClipperClear(std::vector<glm::polygon> polygons, const ContourParam& param);

    // The result holder of the current generation; empty until a pass
    // builder needs one.
    std::shared_ptr<PathHelper> pathHelper;
    Scene* scene = nullptr;
    std::vector<glm::polygon> polygons; // outlines of the selected meshes
    glm::AABB bounds;                   // of `polygons`, in the active system
    // Result group index -> ids of the preview meshes that group published.
    std::map<int, std::vector<std::string>> gcodeMeshesUuidMap;
    // The result group being built; the key of its preview meshes.
    int32_t iteration = 0;
    std::vector<std::string> meshesUuids;
    std::vector<Mesh*> selectedMeshes; // borrowed from the scene
    // One copy of the record per preview mesh published, in step with the
    // ids in gcodeMeshesUuidMap.
    std::vector<ContourParam> generatedParams;
    // Estimated seconds of the last published passes.
    double processingTime = 3210.0;
    // Meshes of the first offset rings; owned here until a generation hands
    // them on or deletes them.
    std::vector<Mesh*> firstRingMeshes;
    std::shared_ptr<Utility::ClipperHelper> clipperHelper;
    // The detectors and the slicer sit above the engine; without a hook a
    // probe does nothing.
    DevProbeHooks devProbes;

private:
    // Announces a stage with its total steps, restarts the step count at 1
    // and shows the progress.
    void startProgress(size_t groups, const ContourParam& param, const QString& stage);
    // A 3D pocket group's end depth, for the record and every further tool.
    void setRestDepths3D(const std::vector<Mesh*>& group, ContourParam& param);
    // The pocket branch of parseSelected_2D.
    int olderPocket(const ContourParam& param);
    // Deletes the rest round's region meshes and forgets them.
    void freeRestMeshes();
    // The inverse of the active coordinate node's world matrix.
    glm::mat4 toActiveCoordinate() const;
    // parse and parseNew up to publication; false when there is nothing to
    // publish.
    bool buildSingleMeshPasses(Mesh* mesh, const ContourParam& param);
};
