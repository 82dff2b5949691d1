#pragma once
// The rotary V-relief generator: one per workspace, bound to its main scene.
// An older sibling of the relief generator that reads the selection from
// the scene, builds boundary passes always as PathVertex passes, and leaves
// one grey "gcode_polyline" preview per stage and region carrying the rotary
// angle the rotary V-relief writer reads; no time estimate, no operation map.
//
// Main thread only. It owns its engine (kept from run to run) and no mesh:
// the previews belong to the scene, the generator keeps their uuids. Every
// way out of a run hides the progress and releases the engine's device
// resources.

#include "geometry/Polygon.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

class Mesh;
class Scene;
namespace fbvh {
class FBVH;
}

class RotationVReliefGenerator
{
public:
    explicit RotationVReliefGenerator(Scene* scene);
    RotationVReliefGenerator(const RotationVReliefGenerator&) = delete;
    RotationVReliefGenerator& operator=(const RotationVReliefGenerator&) = delete;
    virtual ~RotationVReliefGenerator();

    // Removes the previews of the kept uuids, runs the pipeline for `param`
    // and returns the new previews' uuids; `status` is 0. The flag is not used.
    std::vector<std::string> generateToScene(ContourParam& param, int& status, bool unused);
    int parseSelectedNew(const ContourParam& param);
    // The older raster pipeline over the scene's selection, with this
    // generator's pass wrappers and previews; always 0.
    int parseSelected(const ContourParam& param);

    std::vector<ContourParam> getContourParams() const { return contourParams; }
    void setContourParamList(std::vector<ContourParam> list) { contourParamList = std::move(list); }
    void setMeshesUUIds(std::vector<std::string> uuids) { meshesUuids = std::move(uuids); }

    // Visible model and STEP model meshes with a geometry under the scene's
    // coordinate systems.
    std::vector<Mesh*> getAll3DMeshesFromScene();
    // The scene's selection as the relief machines it.
    std::vector<Mesh*> getUpdatedSceneSelectedMeshes();
    // The united upward outlines of the meshes, largest area first (equal
    // areas keep their order); `box` grows by the meshes' triangles.
    std::vector<glm::polygon> getSelectedMeshesPolygon(std::vector<Mesh*> meshes, glm::AABB& box);
    // The lowest and highest z of two corners of the meshes' united box in
    // the active coordinate system; an empty list changes nothing.
    void getSelected3DMeshesBox(std::vector<Mesh*> meshes);

    void parse(Mesh*, const ContourParam& p, bool useFinishing);
    void parses(std::vector<Mesh*>, const ContourParam& p, bool useFinishing);
    void parseNew(Mesh*, const ContourParam& p, bool);
    void parsesNew(std::vector<Mesh*>, const ContourParam& p, bool);
    // The engine's result path as one grey preview with the rotary angle.
    void genGCodeGeometryToScene(ContourParam param);

protected:
    std::shared_ptr<fbvh::FBVH> fbvh;
    Scene* scene = nullptr; // borrowed
    std::vector<ContourParam> contourParamList;
    std::vector<Mesh*> solidMeshes;
    std::vector<Mesh*> vectorMeshes;
    std::vector<std::string> meshesUuids;
    std::vector<ContourParam> contourParams;
    int progress = 0;
    std::vector<PathVertex> reliefPasses;
    float modelMinZ = 0.0f;
    float modelMaxZ = 0.0f;
    float rotationAngle = 0.0f; // radians

    fbvh::FBVH& engine();
    void advance();
    // One region: announce k/n, the outline, the main stage and the further
    // stages; `model` chooses the model branch's footprints.
    void runRegion(const ContourParam& p, int k, std::size_t n, const glm::polygon& region,
                   Mesh* mesh, const std::vector<Mesh*>& meshes, bool model);
};

struct Point2D
{
    double x = 0.0;
    double y = 0.0;
};

// p turned by `angleDegrees` about the origin (pi in single precision).
Point2D rotatePoint2D(const Point2D& p, double angleDegrees);
// Prints the turned point (1, 0) by 90 degrees; returns 0.
int test();
