#pragma once
// The height-field milling simulation of the 3D workspace: the stock as a
// HeightMap drawn as a level-of-detail terrain (a quadtree of Node patches
// over two shared FlatMesh grids), and a preview path that carves it step
// by step. Flat layout: one grid of patches; rotary layout: four faces of a
// square tube around the x axis, the map unrolled around it.
//
// Everything but update() and releaseGL() works on the CPU: the terrain's
// textures and meshes are made in update() in the drawing context, and
// changed cells reach the height texture through the uploader (a recorder
// in tests). The object stays idle until init().
//
// Threads: all members belong to the thread that draws, except the
// keyframe store. Keyframes are computed on a run thread with its workers
// and progress monitor; precalculationMutex guards the store and the
// changes of `precalculating`, and controlMutex serialises the calls that
// start, stop or invalidate a run (start, stop, init, setPreviewPath and
// the destructor), so a run never sees the path, the cutters or the map's
// size change under it.

#include "simulation/heightfield/CutStep.h"
#include "simulation/heightfield/FlatMesh.h"
#include "simulation/heightfield/HeightMap.h"
#include "simulation/heightfield/HeightUploader.h"
#include "simulation/heightfield/Keyframe.h"
#include "simulation/heightfield/Node.h"
#include "simulation/heightfield/ToolShape.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stack>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class Camera;
class QOpenGLContext;
class Mesh;
class Scene;
class ShaderProgram;

class CDLOD
{
public:
    struct DirtyRegion
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    struct StagingBuffer
    {
        std::vector<float> data;
        bool inUse = false;
    };

    CDLOD();
    CDLOD(const CDLOD&) = delete;
    CDLOD& operator=(const CDLOD&) = delete;
    ~CDLOD();

    // --- terrain ---
    // Builds the height map and the quadtree; a second call replaces both.
    // Throws std::invalid_argument for a width or height below 1, before
    // anything changes.
    void init(int width, int height, int depth, bool is4Axis);
    // Per frame, in the drawing context: makes the GL objects when missing,
    // draws the patches chosen for the camera and the back plane (unless
    // hidden), and keeps the cutter display placed. Nothing before init.
    void update(Camera* camera);
    // The patches to draw for a camera at `cameraWorld`, every root called
    // with its full depth.
    std::vector<Node*> selectPatches(const glm::vec3& cameraWorld);
    // Gives back every GL object, with the context they were made in current.
    void releaseGL();
    void setUploader(std::unique_ptr<HeightUploader> replacement);
    HeightUploader& heightUploader() { return *uploader; }

    // --- path and animation ---
    void setPreviewPath(const std::vector<PathVertex>& path,
                        const std::list<std::string>& meshIds = {});
    void setPreviewRayPath(const std::vector<PathVertex>& path);
    void setZFlagsPath(const std::vector<unsigned>& flags);
    void advancePath(std::size_t count);
    void updateAnimation(float frameTime);
    glm::vec3 updateToolPathPosition();
    void genCylinderCenterBuffer();
    // True once every vertex is queued and every queued step is cut.
    bool pathDone() const;

    // --- texture refresh ---
    void flushDirtyRect();
    void addDirtyRegion(int x, int y, int width, int height);
    void uploadDirtyRegions();
    std::vector<float>& acquireStagingBuffer(std::size_t count);

    // --- cutting ---
    void changeXYZ(int& x, int& y, float& z) const;
    float calculateHeight(float distance, float radius, float z, int toolIndex) const;
    void update01(int x, int y, float z, int toolIndex);
    // The same cut into `map` with the last position kept by the caller;
    // safe on worker threads (it reads the cutter table, the layout and
    // fastForward only).
    void update100(int& x, int& y, float& z, int toolIndex, int& lastX, int& lastY, float& lastZ,
                   HeightMap* map) const;
    void update00(int x, int y);
    void moveTo(float x, float y, float z);

    // --- keyframes and seeking ---
    // 1 ... 20 percent; other values are ignored. Read when a run starts.
    void setKeyframeStep(int step);
    // Stops any run and computes the keyframes anew in the background;
    // returns at once.
    void startPrecalculation();
    // Asks a run to stop; the keyframes stored so far stay.
    void stopPrecalculation();
    int getPrecalculationProgress() const { return precalculationProgress.load(); }
    // Workers of a run; 0 (the default) is one fewer than the hardware
    // threads, at least one. Read when a run starts.
    void setPrecalculationWorkers(int count);
    // True from the start of a run until its workers and monitor are gone.
    bool precalculationRunning() const { return runActive.load(); }
    // Runs that ended without being stopped.
    int finishedPrecalculationRuns() const { return finishedRuns.load(); }
    // Restores the map at `progress` percent of the path from the nearest
    // keyframe (or the uncut stock), replays up to there and plays on.
    void jumpToProgress(float progress);

    // Level-of-detail terrain.
    HeightMap* heightMap = nullptr;
    bool is4Axis = true;
    int lodLevelCount = 0;
    std::vector<int> lodRanges;
    std::array<std::vector<std::vector<Node*>>, 4> patches;
    int gridWidth = 0;
    int gridHeight = 0;
    int unrolledHeight = 0;
    std::unique_ptr<FlatMesh> fineMesh;
    std::unique_ptr<FlatMesh> coarseMesh;
    std::unique_ptr<ShaderProgram> terrainProgram;
    float displayScale = 0.1f;
    glm::vec3 displayOrigin{0.0f};
    // The workspace grid's extent (mm), set with displayOrigin each frame.
    glm::vec3 gridDiagonal{0.0f};
    bool flipZAxis = false;
    bool wireframe = false;
    bool visible = true;
    // The patches chosen by the last update.
    std::vector<Node*> selectedPatches;
    // Frames whose terrain was drawn.
    int terrainDraws = 0;

    // Cutter display: a mesh of the scene, below its active coordinate
    // system; the scene owns it.
    Mesh* toolMesh = nullptr;
    bool toolMeshPending = true;
    bool showTool = false;
    bool toolFromPath = false;
    // The workspace's scene: the rotary layout's setPreviewPath looks the
    // part's meshes up in it, and the cutter display lives in it.
    Scene* scene = nullptr;

    // Last cut position of the displayed map, in the current mode's
    // coordinates (flat: cell x, cell y, mm; rotary: cell x, row, r).
    static int lastx;
    static int lasty;
    static float lastz;

    // Path and animation.
    std::vector<PathVertex> sourcePath;
    std::vector<PathVertex> previewPath;
    std::vector<PathVertex> previewRayPath;
    std::vector<unsigned> zFlagsPath;
    std::vector<CutStep> steps;
    std::size_t pathCursor = 0;
    std::size_t stepCursor = 0;
    bool playing = false;
    std::atomic<bool> fastForward{false};
    float fastForwardTime = 0.0f;
    int speed = 10;
    int flushesThisFrame = 0;
    std::size_t segmentIndex = 0;
    float segmentT = 0.0f;
    float stepLength = 0.5f;
    std::vector<glm::vec3> cylinderCenters;
    uint32_t centerTexture = 0;
    uint32_t centerBuffer = 0;
    int progressPercent = 0;

    // Texture refresh: the cells changed since the last refresh, inclusive.
    bool pendingValid = false;
    int pendingMinX = 0;
    int pendingMaxX = 0;
    int pendingMinY = 0;
    int pendingMaxY = 0;
    std::array<DirtyRegion, 16> dirtyRegions{};
    std::size_t dirtyRegionCount = 0;
    bool uploadPending = false;
    std::array<StagingBuffer, 4> stagingBuffers{};

    // Cutting state.
    std::vector<ToolShape> tools;
    ToolShape defaultTool;
    glm::vec3 lastMovePosition{0.0f};

    // Keyframes by percentage; read and written under precalculationMutex.
    std::unordered_map<int, Keyframe> keyframes;
    std::mutex precalculationMutex;
    std::atomic<bool> precalculating{false};
    std::thread precalculationThread;
    std::atomic<int> precalculationProgress{0};
    int keyframeStep = 5;
    // Called on a worker thread after it stored a keyframe, with no lock
    // held; lets a watcher act at a known point of a run.
    std::function<void(int key)> keyframeStored;

private:
    struct PrecalculationRun;
    void precalculateKeyframes();
    void precalculateKeyframes4d();
    void runPrecalculation(bool rotary);
    void keyframeWorker(PrecalculationRun& run, bool rotary);
    std::unique_ptr<HeightMap> uncutStockMap() const;
    void foldStretches(PrecalculationRun& run);
    // Stops and joins any run and its starters and empties the store; the
    // caller holds controlMutex.
    void haltPrecalculation();

    void freeTerrain();
    bool ensureGl();
    bool ensureBackPlane();
    void drawTerrain(Camera& camera);
    void updateToolMesh();
    void upload(int x, int y, int width, int height, const float* values);
    void markPending(int minX, int minY, int maxX, int maxY);

    std::unique_ptr<HeightUploader> uploader;
    QOpenGLContext* madeIn = nullptr;
    bool animationJustCompleted = false;
    uint32_t backPlaneArray = 0;
    uint32_t backPlaneVertices = 0;
    uint32_t backPlaneIndices = 0;

    std::mutex controlMutex;
    // The latest starter; each starter joins the one before it, so joining
    // this one waits for all of them.
    std::thread starterThread;
    // Bumped by every start and halt under precalculationMutex: a starter
    // whose number is no longer the latest starts nothing.
    unsigned startGeneration = 0;
    int workerCount = 0;
    std::atomic<bool> runActive{false};
    std::atomic<int> finishedRuns{0};
};
