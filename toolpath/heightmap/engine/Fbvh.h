#pragma once
// The height-map engine of one generator run: the run's parameters (public
// members the generators write directly), the model triangles with their
// tree, a second ray-casting tree over chosen meshes, the machining
// boundary, the model height map and cutter footprint, and six per-sample
// output lists that grow in lockstep.
//
// Ownership: the engine owns its maps, trees and lists, never the meshes
// its lists point at (the scene does); `meshBvh` is shared with whoever
// else holds that tree. Threads: one thread at a time, the generator's;
// no locks. All positions are in the current coordinate system of `scene`.
// The operations live in files named after what they do; this header only
// declares them.

#include "geometry/Aabb.h"
#include "geometry/Polygon.h"
#include "geometry/bvh/Tree.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"
#include "toolpath/heightmap/engine/LevelRings.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class Scene;
struct ContourParam;
namespace BVHImp {
class BVH;
}

namespace fbvh {

// Cells row after row: column c of row r at data[r * width + c].
template <typename T> struct HeightMap
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<T> data;

    HeightMap() = default;
    // All cells zero.
    HeightMap(int32_t columns, int32_t rows)
        : width(columns), height(rows), data(std::size_t(columns) * std::size_t(rows), T(0))
    {
    }
};

// Where one output sample sits on the cylinder map.
struct LocationIndex
{
    int32_t column = 0;
    int32_t row = 0;
    int32_t vertexIndex = 0; // overwritten by emplace_back_Data
    int32_t layer = 0;       // from 1
    int32_t step = 0;        // cells between neighbouring passes, at least 1
    int32_t inside = 0;      // zero: partition processing drops the sample
};

// Largest grid a map build accepts (2^27 cells, 1.5 GiB of cells).
constexpr std::size_t kMaxHeightMapCells = std::size_t(1) << 27;

class FBVH
{
public:
    FBVH();
    ~FBVH();
    FBVH(const FBVH&) = delete;
    FBVH& operator=(const FBVH&) = delete;

    // --- Second ray-casting tree (meshBvh) --------------------------------
    // Build the tree over the meshes in `scene`'s current coordinate system
    // and prepare it on the OpenCL device; empty input changes nothing.
    void setMesh3DPocket(Scene* scene, const std::vector<Mesh*>& meshes);
    void setMesh3DPocket(Scene* scene, Mesh* mesh);
    void setResidualMaterialsMeshs(Scene* scene, const std::vector<Mesh*>& meshes);
    void setAllMeshs(Scene* scene, const std::vector<Mesh*>& meshes);
    void initResidualMaterialsMeshs();
    void initAllMeshs();
    void ReleaseGPU();

    // --- Output lists -----------------------------------------------------
    void emplace_back_Data(int unused, const bvh::Vector<float, 3>& position,
                           const double& unusedValue, const int& flag, const unsigned& zFlag,
                           const bvh::Vector<float, 3>& rayPosition, const double& speed,
                           LocationIndex location);
    void clearData();
    std::vector<glm::vec4> getPathVertex() const;
    std::vector<glm::vec3> getRayPathVertex() const;
    std::vector<int> getPathFlags() const;
    std::vector<unsigned> getPathZFlags() const;
    std::vector<double> getSpeeds() const;
    glm::AABB getRemainBox() const;
    void setPathVertexList(std::vector<PathVertex> list);

    // --- Triangles and height maps ----------------------------------------
    void setTrianglesFromMesh(Scene* scene, Mesh* mesh);
    // Model meshes only (kind bits 1 and 1024); the flag is not read.
    void setTrianglesFromMeshes(Scene* scene, const std::vector<Mesh*>& meshes,
                                bool unused = false);
    // The same triangles without the hierarchy build, for callers that
    // trace them elsewhere (the cylinder map on the GPU).
    void collectTrianglesFromMeshes(Scene* scene, const std::vector<Mesh*>& meshes,
                                    bool unused = false);
    void buildBvh();
    // Both throw std::length_error before anything is replaced when the
    // grid would exceed kMaxHeightMapCells or a corner is not finite.
    void generateHeightMap(const std::vector<Mesh*>& meshes);
    void generateHeightMap(Mesh* mesh);
    glm::vec3 safePathGetPixelInt(HeightMap<glm::vec3>& map, int column, int row, int window,
                                  int wrap);
    void getMaxAndMinX(int& first, int& last);

    // --- Cutter footprint ---------------------------------------------------
    // Kinds: 0 flat, 1 V with flat tip, 2 ball, 3 tapered ball. Throws
    // std::invalid_argument naming the argument for a shape the profile
    // cannot take; the old footprint then stays.
    void genKnifeHeightMap(int kind, float sizeX, float sizeY, float angle, float baseOffset,
                           float tipRadius, float taperHeight);

    // --- Boundary ---------------------------------------------------------
    glm::polygon getLineClipper(Scene* scene, Mesh* mesh, bool toCoordinates);
    bool setBoundaryFromMesh(Scene* scene, Mesh* mesh);
    std::vector<glm::polygon> getTrianglesClipper(Scene* scene, Mesh* mesh,
                                                  bool transformToCoordinate);

    // --- Max-height filter (OpenCL) ---------------------------------------
    // 0 on success, 1 after a failed step (one line on standard output), -1
    // without an OpenCL platform; the output is untouched unless 0. Callers
    // take maxHeightFilter's processor result whenever the code is not 0.
    static int runCLTest2(const HeightMap<glm::vec3>* input, const HeightMap<float>* footprint,
                          HeightMap<glm::vec3>& output, float knifeHeight);

    // --- Safe-height projection -------------------------------------------
    std::vector<std::vector<glm::vec3>>
    getSafeHeightPathVertexNew2(std::vector<std::vector<glm::vec3>> pieces);
    // Dropped, joins refined (refineSurfaceJoins), then thinned where
    // straight within compareTolerance.
    std::vector<std::vector<glm::vec3>>
    getSafeHeightPathVertexNew(std::vector<std::vector<glm::vec3>> pieces);
    std::vector<glm::vec4> getSafeHeightPath(std::vector<glm::vec4> path);
    std::vector<std::vector<glm::vec3>>
    getSafeHeightPathVertex(std::vector<std::vector<glm::vec3>> pieces);
    std::vector<std::vector<glm::vec3>>
    getSafeHeightPathVertex(HeightMap<glm::vec3>& map, std::vector<std::vector<glm::vec3>> pieces);
    bool getValueCompareResult(float a, float b) const;
    static bool getCollinear(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c);
    // Dropped samples over a crest sharper than the cutter, and those whose
    // straight move could pass under the model (a wall or an edge between
    // them: their rise bends away from the moves beside them), are asked
    // again on a footprint twice as fine, the latter with points between;
    // a move the surface rises above is cut as steps, along at the higher
    // height and straight up or down. Nothing without a second tree or a
    // footprint.
    void refineSurfaceJoins(std::vector<std::vector<glm::vec3>>& pieces) const;

    // --- Prepared toolpaths and region lines --------------------------------
    // A prepared toolpath as the engine's result: with `pocketPath` the list
    // itself in depth layers, otherwise its cutting groups dropped onto the
    // model and laid out as passes. Replaces pathVertex.
    void genToScene(const std::vector<PathVertex>& list, bool finishing, bool pocketPath,
                    int unused);
    // Each cutting run of the list as one group of points, starting at the
    // position before the run; a list that ends on non-cutting moves keeps
    // its last run.
    std::vector<std::vector<glm::vec3>>
    getDataFromPathVertex(const std::vector<PathVertex>& list) const;
    // The region's boundary and lines sampled every cellSize, dropped onto
    // the model and laid out as one pass or linked depth layers (or, with
    // `usePathVertices`, the prepared list in layers). Replaces pathVertex.
    void genToSceneNew(const std::vector<PathVertex>& list, glm::polygon& boundary,
                       std::vector<std::vector<glm::dvec2>>& contourLines, bool singlePass,
                       bool usePathVertices, int unused, bool pairedLines);
    // The same for rest machining: a sample takes part in a layer only where
    // the residual material still reaches that level. Leaves meshBvh over
    // allMeshs and knifeHeightMap built from the record's cutter.
    void genToSceneNewResidualMaterials(const ContourParam& param,
                                        const std::vector<PathVertex>& list, glm::polygon& boundary,
                                        std::vector<std::vector<glm::dvec2>>& contourLines,
                                        bool singlePass, bool usePathVertices, int unused,
                                        bool pairedLines);
    std::vector<std::vector<glm::vec3>>
    getDataFromPathVertexNew(const std::vector<PathVertex>& unusedList, glm::polygon& boundary,
                             std::vector<std::vector<glm::dvec2>>& contourLines,
                             bool pairedLines) const;
    // Samples every cellSize from `from` toward `to` at from's height; the
    // end point only where a sample falls on it. Empty under 1e-4 mm.
    std::vector<glm::vec3> getSegDataFormTwoPoints(glm::vec3 from, glm::vec3 to) const;

    // --- 3D pocket passes ---------------------------------------------------
    // One surface-following pass per piece, or layers stepDown apart from
    // startDepth down to depthLimit and a final pass there. The layered forms
    // throw std::invalid_argument for a stepDown that is not a positive number.
    std::vector<glm::vec4> getPocket3DPathVertex(std::vector<std::vector<glm::vec3>> pieces,
                                                 bool singlePass) const;
    // The layered passes with each level's own rings (`ownRings` of the
    // level and the one above it, draped) where the level opens regions of
    // its own.
    std::vector<glm::vec4>
    getPocket3DPathVertex(std::vector<std::vector<glm::vec3>> pieces, bool singlePass,
                          const std::function<const LevelRings&(float, float)>& ownRings) const;
    std::vector<glm::vec4> getPocket3DPathVertex(const std::vector<PathVertex>& vertices,
                                                 bool singlePass) const;
    // True when every sample lies strictly above `depth`.
    bool getDepthCompareResult(std::vector<std::vector<glm::vec3>> pieces, float depth) const;
    // Layers that visit only the samples with material left at their level,
    // each layer's runs linked nearest end first.
    std::vector<glm::vec4>
    getPocket3DPathVertexPartitionProcessing(std::vector<std::vector<glm::vec3>> pieces,
                                             bool singlePass, bool pairedLines);
    std::vector<glm::vec4> getPocket3DPathVertexPartitionProcessingResidualMaterials(
        std::vector<std::vector<glm::vec3>> pieces, std::vector<std::vector<glm::vec3>> stockPieces,
        bool singlePass, bool pairedLines);
    // Orders one layer's points into linked runs (with `linkRuns`) and sets
    // w to 1 after every point where the tool lifts. Fewer than two points:
    // untouched.
    void pathFinderNew(std::vector<glm::vec4>& points, bool unused, bool linkRuns) const;

    // --- Raster relief stages ----------------------------------------------
    // One machining stage over the model height map: the filtered map
    // scanned into zigzag lines, then a finishing raster (or boundary-linked
    // pieces), or roughing layers from the box's top down to the samples.
    // Replaces pathVertex and empties rayPathVertex and both flag lists;
    // speeds is left alone. Roughing lowers remainBox to the samples' box.
    void genToScene(glm::AABB box, int direction, bool finishing, int unused);
    // The developer's roughing preview of the selected region as one
    // "gcode_polyline" mesh in `scene`; mode 0 is the only one with passes.
    std::vector<glm::vec4> genToScene(int mode);

    // The entry path in front of a pass: from above its first point down
    // along the pass itself at the ramp angle, back and forth where the
    // ramp needs more travel than rampingDistance, and back to the first
    // point at cut level. Reads no member. Fewer than two points: empty.
    std::vector<glm::vec4> addRampEntry(std::vector<glm::vec4> pass, bool fullHeight,
                                        float rampingDistance, float rampingAngle,
                                        float rampingAngle2, float rampingZ, float step,
                                        float level) const;
    // Layers stepDown apart from the surface top down to its lowest point,
    // each followed by the rectangle around the raster area.
    std::vector<glm::vec4> getLayeredRasterPath(const std::vector<glm::vec3>& surfacePath) const;
    // Flat layers between the stock top and the model top.
    std::vector<glm::vec4> getTopClearingPath(const std::vector<float>& lineCoords,
                                              glm::AABB surfaceBox, glm::AABB stockBox,
                                              glm::polygon boundary, int direction) const;
    // The inside spans of consecutive raster lines joined along the
    // boundary into zigzag paths; spans left over form further paths.
    std::vector<std::vector<glm::dvec2>>
    getIntersectionsPathes(glm::polygon boundary, std::vector<std::vector<glm::dvec2>> lineHits,
                           std::vector<std::vector<int>> lineEdges, int direction) const;
    // The same over the runs of each line (keyed from 1), chained into 3D
    // paths; every round gives one chain, an empty one included.
    std::vector<std::vector<glm::vec3>>
    getIntersectionsPathes(glm::polygon boundary, std::vector<std::vector<glm::dvec2>> lineHits,
                           std::vector<std::vector<int>> lineEdges,
                           std::map<int, std::vector<std::vector<glm::vec3>>> runs,
                           int direction) const;
    // Raster pieces inside `boundary`, linked and cut as one finishing set
    // or level by level.
    std::vector<glm::vec4> getLowContourPath(HeightMap<glm::vec3>& filtered, glm::polygon boundary,
                                             int direction, bool finishing) const;

    // --- Rotary (A axis) roughing, in rotary/ -------------------------------
    // The cylinder map of the models in `triangles` around the rotary axis
    // (the world X axis): one ray a cell from the sampling cylinder inward.
    // Only `meshes` is read (it gives the part's extent). Throws
    // std::invalid_argument for a cell size that is not a positive finite
    // number and std::length_error above kMaxCylinderCells, both before
    // anything is replaced.
    void generateCylinerMap2(const std::vector<Mesh*>& meshes,
                             const std::vector<Mesh*>& otherMeshes, int unused, bool unusedFlag);
    // The finishing stages' cylinder map of the models in `triangles`, its
    // passes (lines along the axis when `alongAxis` is non-zero, rings
    // round it otherwise) and their finishing stage, into the result lists.
    // `meshes` give the grid's extent; the other list and the flag are not
    // read. Throws std::invalid_argument for a cell size that is not a
    // positive finite number and std::length_error above kMaxCylinderCells,
    // both before anything is replaced.
    void generateCylinerMap(const std::vector<Mesh*>& meshes, const std::vector<Mesh*>& otherMeshes,
                            int alongAxis, bool unusedFlag);
    // A map depth under an axial position (column from x past the stock's
    // start) and a distance v along the other side (row), 0 where no
    // surface lies; the second form takes the column from an angle a
    // (radians) of `columns` when `mode` is 0, else reads as the first.
    double getCylinderHeightZ(HeightMap<glm::vec3>& map, double x, double v, int window, int wrap);
    double getCylinderHeightZ2(HeightMap<glm::vec3>& map, double a, double v, int window, int mode,
                               int columns);
    // Developer variant: the selected meshes' ray distances written to
    // "cylindermap.raw" in the working folder; leaves a zero map.
    void genCylinderToScene();
    // The cutter footprint over a cylinder map, wrapped round the seam: 0
    // on success, -1 without an OpenCL platform (nothing printed), 1 after
    // a failed step (its line printed); `out` is written only on 0.
    // Callers take cylinderFootprintFilter's result whenever it is not 0.
    static int runCLCylinder(const HeightMap<glm::vec3>* map, const HeightMap<float>* knife,
                             HeightMap<glm::vec3>& out, float knifeMaxHeight);
    // n + 1 points from a to b in equal steps, w 0; a alone for n = 0,
    // none for n < 0, copies of a when the points coincide.
    static std::vector<glm::vec4> samplePointsBetween3D(const glm::vec4& a, const glm::vec4& b,
                                                        int n);
    // Ramp entries inserted in front of the last element of the five path
    // lists; `map` is the tool map of the pass generation. A bad index
    // throws std::out_of_range before anything is inserted.
    void genRampingPath(int horizontal, const HeightMap<glm::vec3>& map, int columns, int index,
                        bool forward);
    void genRampingPath2(int horizontal, const HeightMap<glm::vec3>& map, int unused, int index);
    // The roughing passes of one rotary operation over the cylinder map:
    // rings (horizontal 0) or lines along the axis, layer by layer towards
    // the axis, partitioned, with an entry ramp. Only `horizontal` is read
    // of the arguments. Throws std::invalid_argument for a stepDown that
    // is not above 0.
    void genCylinderToScene2(const std::vector<Mesh*>& meshes, glm::AABB box, int horizontal,
                             bool unused, int unusedInt, bool unusedFlag);
    void genCylinderToScene3(const std::vector<Mesh*>& meshes, glm::AABB box, int horizontal,
                             bool unused, int unusedInt, bool unusedFlag);
    // Reorders the recorded samples layer by layer into the cutting order,
    // with safe links and gap fills; on failure nothing is changed.
    void partitionProcessing(int direction, HeightMap<glm::vec3>& map);
    // One layer's locations into machining order, anchored at `last`.
    void pathFinder(std::vector<LocationIndex>& locations, int direction, bool isFirst,
                    LocationIndex& last);
    double partitionProcessingGetCurrentHeight(int direction, HeightMap<glm::vec3>& map,
                                               LocationIndex location);
    glm::vec3 partitionProcessingGetVertex(int direction, HeightMap<glm::vec3>& map,
                                           LocationIndex location);
    bool GetEmplaceBackDataByXY(int column, int row, int unused, double depth,
                                HeightMap<glm::vec3>& unusedMap, glm::vec3& position, double& speed,
                                int& flag, unsigned& zFlag, glm::vec3& rayStart, double& factor);

    // --- Developer facilities ---------------------------------------------
    // Filters "input_img.jpg" of the working directory on the device.
    int runCLTest();
    void writelog(const std::string& path, const std::string& text);

    // --- Members, in the order the generators know them -------------------
    std::vector<bvh::Triangle<float>> triangles;
    std::unique_ptr<HeightMap<glm::vec3>> heightMap;
    std::unique_ptr<HeightMap<float>> knifeHeightMap;
    std::vector<std::string> previewMeshIds;
    bvh::Bvh<float> triangleBvh;
    std::vector<glm::vec4> pathVertex;
    std::vector<glm::vec3> rayPathVertex;
    std::vector<int> pathFlags;
    std::vector<unsigned> pathZFlags;
    std::vector<double> speeds;
    std::vector<LocationIndex> locationIndexes;
    glm::AABB remainBox;
    float knifeHeight = 0.0f;
    // The footprint's shape by distance from the axis, set with the map.
    KnifeProfile knifeProfile;
    std::vector<glm::vec4> cylinderRays;
    glm::AABB cylinderBox;
    glm::AABB cylinderMeshBox;
    glm::AABB localStockBox;
    glm::vec3 cylinderSize{0.0f};
    int32_t cylinderColumns = 5000;
    int32_t cylinderRows = 5000;
    glm::vec3 cylinderOrigin{0.0f};
    glm::vec3 cylinderStart{0.0f};
    double cylinderDiameter = 0.0;
    std::shared_ptr<BVHImp::BVH> meshBvh;
    bool limitXByMesh = false;
    Mesh* limitXMesh = nullptr;
    float safeHeight = 250.0f;
    float toolDiameter = 0.0f;
    bool limitDepth = false;
    float depthLimit = -50.0f;
    float stepDown = 1.0f;
    float stepOver = 2.0f;
    bool useRamping = false;
    float rampingDistance = 1.0f;
    float rampingAngle = 1.0f;
    float rampingAngle2 = 1.0f;
    float rampingZ = 1.0f;
    float cellSize = 0.05f;
    float boundOffset = 0.0f;
    int32_t boundType = 0;
    int32_t toolContainment = 1;
    bool addBoundaryContour = false;
    bool haveTailTop = false;
    float startDepth = 0.0f;
    // The stock's top in the work frame, where it is known: the layered
    // pocket passes leave out the samples standing on it or above it.
    float stockTop = std::numeric_limits<float>::infinity();
    // The rotary axis point the four-axis preview carries along.
    glm::vec3 rotaryAxisPoint{0.0f};
    double degreesPerColumn = 0.0;
    double degreesPerColumn2 = 0.0;
    bool cylinderMapVariant1 = false;
    bool rotaryPreviewFlag = true;
    uint32_t angleBase = 0;
    uint32_t angleBaseNext = 0;
    float compareTolerance = 0.0f;
    bool checkStockBox = true;
    float parallelAngle = 0.0f;
    std::vector<Mesh*> residualMaterialsMeshs;
    std::vector<Mesh*> allMeshs;
    float heightCapMargin = 10.0f;
    bool capHeights = false;
    // The 3D pocket's rings of what each roughing level opens, flat (see
    // LevelRings), asked with the level and the one above it (startDepth
    // for the first); unset, the prepared toolpath's rings serve every level.
    std::function<LevelRings(float level, float above)> levelRings;
    glm::polygon boundary;
    std::vector<PathVertex> savedPathVertices;
    // The scene the generator works in: the last one an operation was handed
    // (mesh sets, triangle collections, boundaries). The map builds read its
    // current coordinate system and its stock (the world box of its "grid"
    // mesh, empty without one); null reads as the identity and no stock.
    Scene* scene = nullptr;

private:
    void rebuildMeshBvh(Scene* target, const std::vector<Mesh*>& meshes);
};

// Largest cylinder map a build accepts (2^26 cells).
constexpr std::size_t kMaxCylinderCells = std::size_t(1) << 26;

// The cylinder footprint filter on the processor: for every cell the
// smallest depth minus footprint value under the footprint centred there
// (columns wrapped round the seam, rows outside skipped, footprint cells
// below 0 and map cells at or below -10000 skipped), plus knifeMaxHeight;
// x and y copied; the device kernel's bytes. A footprint of one value
// takes the smallest depth under its runs, then the value (rounding is
// monotonic, so the same result); any other repeats the kernel's float
// operations in the same order.
void cylinderFootprintFilter(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
                             HeightMap<glm::vec3>& out, float knifeMaxHeight);
// The cylinder filter on the stages' path, chosen as maxHeightFilterFastest
// chooses, with the same codes.
int cylinderFootprintFilterFastest(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife,
                                   HeightMap<glm::vec3>& out, float knifeMaxHeight);
// The same, every cell meeting every footprint cell in the kernel's order:
// the form a footprint of more than one value takes.
void cylinderFootprintFilterCellByCell(const HeightMap<glm::vec3>& map,
                                       const HeightMap<float>& knife, HeightMap<glm::vec3>& out,
                                       float knifeMaxHeight);

// The max-height filter on the processor: for every cell the largest
// model height plus footprint value under the footprint centred there
// (footprint cells below 0 lie outside the cutter and are skipped), minus
// knifeHeight; x and y copied. Bitwise equal to the device kernel's map: a
// footprint of one value takes the largest height under its runs, then
// the value (rounding is monotonic, so the same result); any other repeats
// the kernel's float operations in the same order. The output takes the
// input's size.
void maxHeightFilter(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                     HeightMap<glm::vec3>& output, float knifeHeight);
// The max-height filter on the stages' path: on a device that is itself a
// processor the processor's form alone (faster there, the same bytes),
// else the device's, and the processor's whenever the device gives none.
// 0 unless the device was asked and failed: then its code (-1 or 1).
int maxHeightFilterFastest(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                           HeightMap<glm::vec3>& output, float knifeHeight);
// The same, every cell meeting every footprint cell in the kernel's order:
// the form a footprint of more than one value takes.
void maxHeightFilterCellByCell(const HeightMap<glm::vec3>& input, const HeightMap<float>& footprint,
                               HeightMap<glm::vec3>& output, float knifeHeight);

// The level clip of one path segment p1 -> p2: p1 (raised to the level
// when below it), then the point where the segment crosses the level
// strictly; all with w 0.
void clampSegmentToLevel(const glm::vec3& p1, const glm::vec3& p2, std::vector<glm::vec4>& out,
                         float level);

// How the footprint query splits `count` rays into batches of at most
// 100000; no rays give one empty batch.
std::vector<std::size_t> footprintBatchSizes(std::size_t count);

// A footprint for dropHeights in knifeHeightMap's place (the same
// knifeHeight), asked at the points moved by `shift` (mm).
struct ShiftedFootprint
{
    const HeightMap<float>* map = nullptr;
    glm::vec2 shift{0.0f};
};

// The cutter's tip height over each point: the highest the footprint query
// answers over the footprints, all of them cast in one walk; empty without
// a second tree or a footprint.
std::vector<float> dropHeights(const FBVH& e, const std::vector<glm::vec3>& points,
                               const std::vector<ShiftedFootprint>& footprints);

} // namespace fbvh
