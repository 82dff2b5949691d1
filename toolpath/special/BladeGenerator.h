#pragma once
// The tangential knife generator: cuts along the selected outlines with the
// blade turned by the rotary C axis to the direction of travel. The
// outlines are merged and grouped by area (every ring before the rings that
// enclose it), planned with the corner rule and published as one preview
// whose points carry their blade angles. Owned by the workspace, bound to
// its main scene; main thread only, synchronous.
//
// The class is a facade: the moves in KnifeMoves.h, previews and time in
// SpecialPreview.h. The generation entry and the accessors are virtual so
// that the workspace's tests can record what a generation hands over.

#include "toolpath/special/KnifeMoves.h"

#include "geometry/Polygon.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathVertex.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class BladeGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;
    using SpindleParam = SpecialPaths::SpindleParam;
    using SpindleMove = SpecialPaths::SpindleMove;
    using SpindleMoveType = SpecialPaths::SpindleMoveType;

    explicit BladeGenerator(Scene* scene) : scene(scene) {}
    BladeGenerator(const BladeGenerator&) = delete;
    BladeGenerator& operator=(const BladeGenerator&) = delete;
    virtual ~BladeGenerator() = default;

    // Takes the meshes of the kept map out of the scene, cuts every selected
    // outline at minus the record's end depth, sets `index` to 0 and
    // returns a copy of the new map (empty when nothing could be cut). The
    // flag is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& index, bool unused);
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes)
    {
        selectedMeshes = std::move(meshes);
    }
    virtual void setMapGcodeMeshesUuid(const PreviewMap& map) { gcodeMeshesUuidMap = map; }
    virtual PreviewMap getMapGcodeMeshesUuid() const { return gcodeMeshesUuidMap; }

    // The whole generation from the selected meshes; always 0.
    int parseSelected(const ContourParam& param);
    // Every line mesh of the meshes' subtrees as one polygon in the active
    // work coordinates, in depth-first order.
    std::vector<glm::polygon> getSelectedMeshesPolygon(std::vector<Mesh*> meshes) const;
    // The outlines merged (NonZero) and grouped, groups by ascending area of
    // their largest ring, rings innermost first, each polygon closed.
    std::vector<std::vector<glm::polygon>>
    groupMeshes(const std::vector<glm::polygon>& polygons) const;
    // The same groups in the order of the nesting tree.
    std::vector<std::vector<glm::polygon>>
    groupIndependentMeshes(const std::vector<glm::polygon>& polygons) const;
    // One vertex per move: travel and lift rapid, the rest cut, the blade
    // angle carried, tagged with the operation index.
    std::vector<PathVertex> getProcessedVertices(const std::vector<SpindleMove>& moves) const;
    // The preview of `pathVertices` with its time and per-point angles.
    void genGCodeGeometryToScene(ContourParam param);
    double getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                    ContourParam param) const;

    static std::vector<SpindleMove> buildSpindlePath(const glm::polygon& outline,
                                                     const SpindleParam& param)
    {
        return SpecialPaths::buildSpindlePath(outline, param);
    }
    static std::vector<std::vector<SpindleMove>>
    buildSpindlePaths(const std::vector<std::vector<glm::polygon>>& groups,
                      const SpindleParam& param)
    {
        return SpecialPaths::buildSpindlePaths(groups, param);
    }

    const std::vector<PathVertex>& getPathVertices() const { return pathVertices; }

protected:
    Scene* scene = nullptr; // borrowed
    std::vector<PathVertex> pathVertices;
    PreviewMap gcodeMeshesUuidMap;
    std::vector<Mesh*> selectedMeshes;
    int32_t operationIndex = 0;
    double processingTime = 3210.0;
};
