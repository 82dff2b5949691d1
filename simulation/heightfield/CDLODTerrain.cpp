// The terrain object as a whole: construction, the height map and quadtree
// that init builds, the per-frame selection and the GL objects.
#include "simulation/heightfield/CDLOD.h"

#include "base/AppPaths.h"
#include "geometry/MathConstants.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "simulation/heightfield/CdlodShaders.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cmath>
#include <stdexcept>

namespace {

// Writes regions into the map's height texture in the current context;
// before the texture exists there is nothing to refresh (it is made from
// the whole array).
class GlHeightUploader final : public HeightUploader
{
public:
    // Expects width * height tightly packed floats. A missing context or texture makes it a no-op.
    void uploadRegion(HeightMap& map, int x, int y, int width, int height,
                      const float* values) override
    {
        auto* gl = RenderGl::functions();
        if (!gl || map.getTexture() == 0)
            return;
        // The alignment is shared context state, so it is saved and put back. With an alignment of
        // 8, rows of an odd number of 4-byte floats would be read as if padded.
        GLint alignment = 4;
        gl->glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl->glBindTexture(GL_TEXTURE_2D, map.getTexture());
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_FLOAT, values);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    // glFlush only submits the commands; glFinish also blocks until they are complete.
    void finish(bool waitForGpu) override
    {
        auto* gl = RenderGl::functions();
        if (!gl)
            return;
        gl->glFlush();
        if (waitForGpu)
            gl->glFinish();
    }
};

std::string dataPath(const char* name)
{
    return getAppDataPath(QByteArray(name)).toStdString();
}

} // namespace

// Static, so all CDLOD objects share one last tool position.
int CDLOD::lastx = 0;
int CDLOD::lasty = 0;
float CDLOD::lastz = 0.0f;

CDLOD::CDLOD()
    : fineMesh(std::make_unique<FlatMesh>(32, 32)), coarseMesh(std::make_unique<FlatMesh>(16, 16)),
      uploader(std::make_unique<GlHeightUploader>())
{
}

// Halts precalculation before the terrain is freed, the order init keeps too. GL names are queued
// for the context that made them, as the destructor may run while another or none is current.
CDLOD::~CDLOD()
{
    {
        std::lock_guard<std::mutex> control(controlMutex);
        haltPrecalculation();
    }
    freeTerrain();
    using GlNameRelease::Kind;
    GlNameRelease::later(madeIn, Kind::Texture, centerTexture);
    GlNameRelease::later(madeIn, Kind::Buffer, centerBuffer);
    GlNameRelease::later(madeIn, Kind::VertexArray, backPlaneArray);
    GlNameRelease::later(madeIn, Kind::Buffer, backPlaneVertices);
    GlNameRelease::later(madeIn, Kind::Buffer, backPlaneIndices);
}

// Deletes the quadtree roots and the height map, both owned here. selectedPatches holds bare node
// pointers and must be emptied with them. The null heightMap afterwards is what the other methods
// test for.
void CDLOD::freeTerrain()
{
    for (auto& grid : patches) {
        for (auto& column : grid)
            for (Node* root : column)
                delete root;
        grid.clear();
    }
    selectedPatches.clear();
    delete heightMap;
    heightMap = nullptr;
}

// Passing null restores the GL uploader, so uploader is never null and may be used unchecked.
void CDLOD::setUploader(std::unique_ptr<HeightUploader> replacement)
{
    uploader = replacement ? std::move(replacement) : std::make_unique<GlHeightUploader>();
}

// Builds a new height map and the grids of quadtree roots over it, replacing the old terrain. A
// size below 1 throws before anything has changed.
void CDLOD::init(int width, int height, int depth, bool is4Axis_)
{
    if (width < 1 || height < 1)
        throw std::invalid_argument("Height field needs at least one cell in x and y");
    // Keyframes of the old terrain would no longer fit.
    std::lock_guard<std::mutex> control(controlMutex);
    haltPrecalculation();
    // The new map first, so a failed allocation leaves the old terrain.
    int rows = height;
    int unrolled = unrolledHeight;
    if (is4Axis_) {
        // The rows unroll a circle whose diameter is the diagonal of a square with side height:
        // 100 gives 100 * pi * 1.4142 = 444 rows.
        unrolled = static_cast<int>(static_cast<float>(height) * Math::kPiF * 1.4142135f);
        rows = std::max(unrolled, 1);
    }
    auto* map = new HeightMap(width, rows, depth, is4Axis_);

    freeTerrain();
    is4Axis = is4Axis_;
    heightMap = map;
    if (is4Axis) {
        gridWidth = width;
        gridHeight = height;
        unrolledHeight = unrolled;
    }
    // Textures come with the next update, in the drawing context.

    lodLevelCount = is4Axis ? 3 : 7;
    // Each range adds the next power of two to the one before: 1, 3, 7 for three levels, and on to
    // 127 for seven.
    lodRanges.assign(1, 1);
    for (int i = 1; i < lodLevelCount; ++i)
        lodRanges.push_back(static_cast<int>(std::pow(2.0, i) + lodRanges.back()));

    // A root patch spans 2^6 = 64 cells with seven levels, or 2^2 * 7 = 28 in 4-axis mode.
    float patch = std::pow(2.0f, static_cast<float>(lodLevelCount - 1));
    if (is4Axis)
        patch *= 7.0f;
    // Rounded up so the patches cover the far edge: a width of 1000 needs 16 patches of 64.
    const int nx = static_cast<int>(std::ceil(static_cast<float>(width) / patch));
    const int ny = static_cast<int>(std::ceil(static_cast<float>(height) / patch));
    auto fill = [&](std::vector<std::vector<Node*>>& grid, auto origin, glm::vec3 normal) {
        grid.assign(static_cast<std::size_t>(nx), {});
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const glm::vec3 o = origin(i, j);
                grid[static_cast<std::size_t>(i)].push_back(
                    new Node(heightMap, patch, lodLevelCount, o.x, o.y, o.z, normal));
            }
    };
    if (!is4Axis) {
        fill(
            patches[0], [&](int i, int j) { return glm::vec3(i * patch, j * patch, 0.0f); },
            glm::vec3(0, 0, 1));
    } else {
        // Four grids form the sides of a box around the x axis, with normals pointing inwards.
        // Height 100 gives 4 patches of 28, so H is 112 and the sides lie 56 from the axis.
        const int H = static_cast<int>(static_cast<float>(ny) * patch);
        const float half = static_cast<float>(H / 2);
        fill(
            patches[0], [&](int i, int j) { return glm::vec3(i * patch, j * patch - half, -half); },
            glm::vec3(0, 0, 1));
        fill(
            patches[1], [&](int i, int j) { return glm::vec3(i * patch, -half, j * patch - half); },
            glm::vec3(0, 1, 0));
        fill(
            patches[2], [&](int i, int j) { return glm::vec3(i * patch, j * patch - half, half); },
            glm::vec3(0, 0, -1));
        fill(
            patches[3], [&](int i, int j) { return glm::vec3(i * patch, half, j * patch - half); },
            glm::vec3(0, -1, 0));
    }
    segmentIndex = 0;
    segmentT = 0.0f;
    stepLength = 0.5f;
}

// Collects the nodes to draw for this camera by walking each root from the coarsest range down.
// The camera is first moved into the terrain's own frame. The returned pointers stay owned by the
// quadtree and are invalid after freeTerrain.
std::vector<Node*> CDLOD::selectPatches(const glm::vec3& cameraWorld)
{
    std::stack<Node*> selected;
    const glm::vec3 local = cameraWorld - displayOrigin;
    for (auto& grid : patches)
        for (auto& column : grid)
            for (Node* root : column)
                root->LODSelect(lodRanges, lodLevelCount - 1, local, selected);
    std::vector<Node*> out;
    out.reserve(selected.size());
    while (!selected.empty()) {
        out.push_back(selected.top());
        selected.pop();
    }
    return out;
}

// Creates what is missing in the current context and returns false if there is no context or map
// yet. It can run every frame: the program, textures and centre buffer are made only when absent.
bool CDLOD::ensureGl()
{
    QOpenGLContext* context = RenderGl::currentContext();
    if (!context || !RenderGl::functions() || !heightMap)
        return false;
    // Objects made in another context are given up first, so that the steps below build new ones
    // here.
    if (madeIn && madeIn != context)
        releaseGL();
    madeIn = context;
    fineMesh->upload();
    coarseMesh->upload();
    if (!terrainProgram)
        terrainProgram = std::make_unique<ShaderProgram>(cdlod_vcontent, cdlod_fcontent, "");
    if (heightMap->getTexture() == 0) {
        heightMap->generateTexture();
        heightMap->loadDiffuse(dataPath("predefines/JG_Red.png"));
        heightMap->loadTexture(dataPath("predefines/JG_Green.png"));
    }
    // Catches up when the path was set while no context was current.
    if (is4Axis && centerBuffer == 0 && !cylinderCenters.empty())
        genCylinderCenterBuffer();
    return true;
}

// Hands all GL objects to the release list of the context that made them and forgets them.
void CDLOD::releaseGL()
{
    using GlNameRelease::Kind;
    QOpenGLContext* context = madeIn;
    if (heightMap)
        heightMap->releaseGL();
    fineMesh->releaseGL();
    coarseMesh->releaseGL();
    terrainProgram.reset(); // hands its program to the context's release list
    GlNameRelease::later(context, Kind::Texture, centerTexture);
    GlNameRelease::later(context, Kind::Buffer, centerBuffer);
    GlNameRelease::later(context, Kind::VertexArray, backPlaneArray);
    GlNameRelease::later(context, Kind::Buffer, backPlaneVertices);
    GlNameRelease::later(context, Kind::Buffer, backPlaneIndices);
    // Zeroed names tell ensureGl to make the centre buffer again and keep a second release from
    // queuing old names.
    centerTexture = centerBuffer = 0;
    backPlaneArray = backPlaneVertices = backPlaneIndices = 0;
    madeIn = nullptr;
    // Names can be deleted at once only while their own context is current; otherwise they stay
    // queued.
    if (context && context == RenderGl::currentContext())
        GlNameRelease::drainCurrent();
}

void CDLOD::upload(int x, int y, int width, int height, const float* values)
{
    if (heightMap && width > 0 && height > 0)
        uploader->uploadRegion(*heightMap, x, y, width, height, values);
}
