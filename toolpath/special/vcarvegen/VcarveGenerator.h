#pragma once
// The older V-carve generator: carves V-bit passes along closed outlines
// (line meshes) drawn in the scene, layer by layer inset by the bit's reach,
// clears the floor inside the carved walls with one further cutter per
// clearing stage, and leaves each stage's toolpath as a "gcode_polyline"
// mesh under the active work coordinate system. Its passes are built by
// the offset engine's PathHelper; progress goes out through the Sigs hub.
//
// Nothing here owns the scene. Main thread only: the pass builders read
// the process-wide PathContant::working_height that each layer sets.

#include "geometry/Polygon.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/special/vcarvegen/VcarveParams.h"

#include "geometry/Aabb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class PathHelper;
class Scene;

class VcarveGenerator
{
public:
    // Status of ParseSelected.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kNoRegion = -1;
    static constexpr int32_t kNotClosed = -2;
    static constexpr int32_t kNoClearingRegion = -5;

    VcarveGenerator();
    explicit VcarveGenerator(Scene* scene);
    ~VcarveGenerator(); // deletes the preview meshes still listed
    VcarveGenerator(const VcarveGenerator&) = delete;
    VcarveGenerator& operator=(const VcarveGenerator&) = delete;

    void SetMeshesUUIds(std::vector<std::string> ids);
    // Stores the V-carve parameters and the clearing list, and files their
    // operation records (which accumulate over calls).
    void SetContourFParamList(VcarveParam vparam, std::vector<ClearParamF> clearList);
    std::vector<ContourParam> GetContourFParams() const { return paramList; }

    // --- The selection entry ------------------------------------------------
    // The selected outlines grouped into regions (an outline with its
    // holes), ordered, V-carved, then cleared once per stored clearing
    // record; with `onLine`, one plain pass per selected mesh.
    int32_t ParseSelected(const VcarveParam& vparam);
    // The plain pass of one mesh's outlines.
    void parse(Mesh* mesh, const ParamF& pf);
    // Fills the region polygon list from the meshes and their subtrees.
    void GetPolys(const std::vector<Mesh*>& meshes);
    // Regions in the grouping order, each region's meshes coloured alike.
    std::vector<std::vector<Mesh*>> groupMeshesForOffset(const std::vector<Mesh*>& meshes);
    static std::vector<int> computeInsideOrNot(const std::vector<Mesh*>& meshes);
    static std::pair<int, float> contain2D(Mesh* a, Mesh* b);

    // --- Entries without grouping ---------------------------------------------
    // V-carves the selection as it is, then clears once per record.
    void HestCreate(VcarveParam& vparam, std::vector<ClearParamF>& clearList);
    // Test carving of a rectangle inset from the stock.
    void HestCreateContour(VcarveParam& vparam, std::vector<ClearParamF>& clearList);

    // --- Stages -----------------------------------------------------------------
    glm::polygon GetPolygonFromMesh(Mesh* mesh, bool transform);
    void ParseClipper_Polygon(std::vector<glm::polygon> polygons, const VcarveParam& vparam,
                              float secondRadius);
    // Returns the first layer's V inset (0 when nothing was generated).
    double ParseClipper_MeshV(std::vector<Mesh*> meshes, const VcarveParam& vparam,
                              float secondRadius);
    void ParseClipper_MeshC(double vInset, double vFinalInset, double vStep,
                            std::vector<Mesh*> meshes, const ClearParamF& clear,
                            float secondRadius);

    // --- Output -------------------------------------------------------------------
    // The helper's vertex list as a "gcode_polyline" mesh in the active
    // coordinate system; files its id and the record.
    void GenGCodeGeometryToScene(ParamF pf);
    // The helper's first contours as "tempmesh" line meshes for the next
    // clearing stage's selection.
    void GenFirstClinestoMeshes();

    // Kept for the callers of the earlier engine; they do nothing.
    void Test() {}
    void MedialAxisTEST(VcarveParam&, bool) {}

    // --- State (read by tests) -------------------------------------------------
    Scene* scene = nullptr;
    int32_t progress = 0;
    glm::AABB bounds;
    std::shared_ptr<PathHelper> pathHelper;
    std::vector<glm::polygon> regions;
    std::vector<ContourParam> paramList;
    VcarveParam param;
    std::vector<ClearParamF> clears;
    std::vector<Mesh*> selection;
    std::vector<Mesh*> previewMeshes;
    std::vector<std::string> meshIds;

private:
    // Makes the helper when there is none and empties its vertex list,
    // text lines and holding tabs.
    PathHelper& preparePathHelper();
    void removeEarlierOutput();
    void destroyPreviewMeshes();
    // The last height a layer of the current run was built at; none before
    // its first layer, so an earlier run's height never decides a final
    // layer.
    bool hasLayerHeight = false;
    double lastLayerHeight = 0.0;
    void setLayerHeight(double height);
    bool finalLayerDue(double endHeight) const;
};
