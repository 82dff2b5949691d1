#pragma once
// The V-bit carving generator: carves the selected closed outlines with one
// record per cutter, in cutter order. Each outline group (an outer boundary
// with its holes) is planned in layers along its medial axis; the toolpaths
// of each cutter become one "gcode_polyline" preview filed under the
// record's index. Owned by the workspace, bound to its main scene; main
// thread only, not re-entrant. The generator only adds previews and map
// entries; removing an operation's old previews is its caller's task.
//
// The members are virtual so that the workspace's tests can record what a
// generation hands over.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class VPathGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;

    VPathGenerator() = default;
    explicit VPathGenerator(Scene* scene) : scene(scene) {}
    VPathGenerator(const VPathGenerator&) = delete;
    VPathGenerator& operator=(const VPathGenerator&) = delete;
    virtual ~VPathGenerator() = default;

    // One whole generation from the selected meshes: `result` is 0, or -1
    // when nothing could be planned. Returns a copy of the map afterwards.
    // The planner's errors (std::invalid_argument, std::overflow_error for
    // coordinates beyond the medial axis's range) pass on with the progress
    // dialog hidden and the members unchanged.
    virtual PreviewMap generateToScene(int& result);
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setGcodeMeshesUuidMap(const PreviewMap& map) { previewMap = map; }
    virtual PreviewMap getGcodeMeshesUuidMap() const { return previewMap; }
    // Every cutter's record, the first included.
    virtual void setContourParamList(const std::vector<ContourParam>& params)
    {
        contourParams = params;
    }

    // Whether the last generation stopped a carving at its depth limit (the
    // stock's bottom, `ContourParam::measuredDepthLimit`, or the Max Depth
    // setting) where the shape's width and the bit's angle ask for more.
    bool stoppedAtDepthLimit() const { return depthLimitReached; }
    // The depth limit of the last generation (mm below the stock's top):
    // the least of the Max Depth and `ContourParam::measuredDepthLimit`.
    double lastDepthLimit() const { return depthLimit; }

    // Plans the contours, estimates the time and builds the previews: 0, or
    // -1 without a V-bit record (nothing planned, nothing sent, nothing changed).
    int parseSelected(const Clipper2Lib::PathsD& contours);
    // The layers of all outline groups, by layer index, then group order.
    std::vector<ToolPathPlanner::Layer> generateLayerPath(const Clipper2Lib::PathsD& contours);
    // Seconds for one cutter's toolpaths taken in order.
    double getEstimatedProcessingTimeFromPathvertex(
        const std::vector<ToolPathPlanner::LayerToolpath>& toolpaths, ContourParam param) const;

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<Mesh*> selectedMeshes;
    std::vector<ContourParam> contourParams;
    PreviewMap previewMap;
    double processingTime = 0.0;
    bool depthLimitReached = false;
    double depthLimit = 1e6;
};

// Outer boundaries (counter-clockwise) each followed by their holes
// (clockwise); a contour inside a hole starts a group of its own. Groups
// are ordered by their first point: smaller x first, then larger y.
std::vector<Clipper2Lib::PathsD> groupContoursWithHoles(const Clipper2Lib::PathsD& contours);
