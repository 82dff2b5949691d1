#pragma once
// The rotary relief generator: machines the selected models round the
// rotary (A) axis, one tool stage after the other: a finishing stage on the
// first cylinder map with its lines or rings, any other stage on the second
// map with its layered passes. Every stage leaves one "gcode_polyline"
// preview whose geometry carries, per vertex, the A angle code
// (vertexCodes), the beyond-the-axis flag (vertexFlags) and the speed
// factor (vertexValues) that the four-axis writer reads.
//
// Owned by the workspace, bound to its main scene; main thread only. It
// owns its engine (made on first use, kept from run to run) and no mesh:
// the previews belong to the scene, the generator keeps their uuids. Every
// way out of a generation, exceptions included, hides the progress.
//
// The entries and the setters are virtual so that the workspace's tests can
// record what a generation hands over.

#include "toolpath/engine/ContourParam.h"

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class Scene;
namespace fbvh {
class FBVH;
}

class Rotation4dGenerator
{
public:
    using PreviewMap = std::map<int, std::vector<std::string>>;

    // How far a pass may come into the part it follows, less the stage's
    // allowance: the rays and the cutter's footprint stand on cells of
    // 0.05 mm (a tip placed on a cell's middle misses the surface by up to
    // half its diagonal, 0.035 mm) and the program writes hundredths. A
    // curved face's facets are taken off first (rotary::facetBulge).
    static constexpr double kSurfaceTolerance = 0.04;

    explicit Rotation4dGenerator(Scene* scene);
    Rotation4dGenerator(const Rotation4dGenerator&) = delete;
    Rotation4dGenerator& operator=(const Rotation4dGenerator&) = delete;
    virtual ~Rotation4dGenerator();

    // Takes the kept map's previews out of the scene, runs every tool stage
    // for the first cutter's record (not changed) and the further records,
    // and returns the new map, keyed by tool from 0; `result` is 0. The flag
    // is not used.
    virtual PreviewMap generateToScene(ContourParam& param, int& result, bool unused);
    // The same removal, then only the engine's settings: no toolpath, no
    // preview, an empty map.
    virtual PreviewMap generateToSceneForNew4d(ContourParam& param, int& result, bool unused);
    // Seconds of the latest generation's previews together; before any
    // preview 3210.0, and a generation without one keeps the value.
    virtual double getProcessingTime() const { return processingTime; }
    virtual void setSelectedMeshes(std::vector<Mesh*> meshes);
    // The records of the operation's second and further cutters, in order.
    virtual void setContourParamList(std::vector<ContourParam> list);
    virtual void setMapGcodeMeshesUuid(const PreviewMap& map);
    virtual PreviewMap getMapGcodeMeshesUuid() const { return mapGcodeMeshesUuid; }
    // A copy of each preview's record, in the order the previews were made.
    std::vector<ContourParam> getContourParams() const { return contourParams; }
    void setMeshesUUIds(std::vector<std::string> uuids);

    // --- Stages -------------------------------------------------------------
    // Both return 0. The second sets the engine up and stops there.
    int parseSelected(const ContourParam& param);
    int parseSelectedForNew4d(const ContourParam& param);
    // Pass wrappers over the engine's result lists (the mesh arguments are
    // not read): the first map's passes are laid already; the second map's
    // are laid here; the planar raster is laid here (nothing calls it).
    void parses(std::vector<Mesh*> meshes, const ContourParam& record, bool useFinishing,
                bool last);
    void parses2(std::vector<Mesh*> meshes, const ContourParam& record, bool useFinishing,
                 bool last);
    void parse(Mesh* mesh, const ContourParam& record, bool useFinishing);

    // Every model and STEP model mesh with a geometry under the scene's
    // coordinate systems, in layer and traversal order.
    std::vector<Mesh*> getAll3DMeshesFromScene();
    // The line meshes with a geometry among `meshes`, in order (children not
    // examined).
    std::vector<Mesh*> getVectorMeshesFromScene(const std::vector<Mesh*>& meshes);

    // --- Preview and time ---------------------------------------------------
    // The engine's result path as a red-and-blue line list with the path
    // flags, Z flags and speeds of the vertices each entry stands for, filed
    // under the current tool; its time added to the generation's. A path of
    // fewer than two vertices makes none. Companion lists that do not hold
    // one value per vertex throw std::invalid_argument naming the list,
    // before anything is made. Both names do the same.
    void genGCodeGeometryToScene(ContourParam param);
    void genGCodeGeometryToScene2(ContourParam param);
    // Seconds to machine `path`, every speed capped by how fast the A axis
    // carries the tool round at the vertex's distance from the X axis; a
    // vertex on the axis has no cap. Prints the figure on standard output.
    double getEstimatedProcessingTimeFromPathvertex(std::vector<glm::vec4> path,
                                                    ContourParam param);

protected:
    // The engine, made on first use.
    fbvh::FBVH& engine();
    void advance();
    // The settings every entry gives the engine from the first record.
    void configureEngine(const ContourParam& param);
    // One tool stage: triangles, footprint, map, passes and preview.
    void runStage(const ContourParam& record, float sideAllowance, bool useFinishing);

    std::shared_ptr<fbvh::FBVH> fbvh;
    Scene* scene = nullptr; // borrowed
    std::vector<ContourParam> contourParamList;
    std::vector<Mesh*> selectedMeshes; // borrowed
    std::vector<std::string> meshesUuids;
    std::vector<ContourParam> contourParams;
    int progress = 0;
    PreviewMap mapGcodeMeshesUuid;
    int operationIndex = 0;
    double processingTime = 3210.0;
    // Whether the running generation has timed a preview yet.
    bool timedThisGeneration = false;
};
