// The preview path, its cut steps and the per-frame animation step.
#include "simulation/heightfield/CDLOD.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "scene/Scene.h"
#include "simulation/heightfield/CenterLineTable.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <QOpenGLFunctions_4_1_Core>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The part's centre points along x, from the scene's meshes of those ids.
std::vector<glm::vec3> partCenterLine(Scene* scene, const std::list<std::string>& meshIds)
{
    // A null scene gives an empty line, as do ids that match no mesh.
    if (!scene)
        return {};
    std::vector<Mesh*> meshes;
    for (const std::string& id : meshIds)
        if (Mesh* mesh = scene->getMeshById(id))
            meshes.push_back(mesh);
    if (meshes.empty())
        return {};
    MeshSlicer slicer;
    slicer.setMeshes(meshes);
    return slicer.getCenterLine(glm::vec3(1.0f, 0.0f, 0.0f));
}

// Turns a path position into a cell index at ten cells per unit, kept within 0 to cells - 1. With
// 3000 cells, 12.34 gives 123, 400 gives 2999 and a negative position gives 0.
int clampToCells(double position, int cells)
{
    // Clamped as a double first: a position outside int's range (or NaN)
    // must not reach the conversion, which would be undefined.
    const double last = static_cast<double>(std::max(cells - 1, 0));
    const double cell = position * 10.0;
    // The negated test also catches NaN, for which a plain cell <= 0.0 would be false.
    if (!(cell > 0.0))
        return 0;
    return static_cast<int>(std::min(cell, last));
}

// Scales x and y to cells but leaves z in path units, the mix that update01 is called with.
CutStep stepOf(const PathVertex& v)
{
    return {static_cast<float>(v.x * 10.0), static_cast<float>(v.y * 10.0), static_cast<float>(v.z),
            v.flag, v.attribute};
}

} // namespace

// Replaces the path, rewinds both cursors and queues the opening vertices. In 4-axis mode y and z
// are first made relative to the part's centre line, so previewPath then holds centred
// coordinates.
void CDLOD::setPreviewPath(const std::vector<PathVertex>& path,
                           const std::list<std::string>& meshIds)
{
    // An empty path changes nothing: the previous path and its queue stay in place.
    if (path.empty())
        return;
    // Keyframes of the old path would be seeked into the new one.
    std::lock_guard<std::mutex> control(controlMutex);
    haltPrecalculation();
    sourcePath = path;
    if (is4Axis) {
        double minX = std::numeric_limits<double>::max();
        double maxX = std::numeric_limits<double>::lowest();
        for (const PathVertex& v : sourcePath) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        cylinderCenters =
            CenterLineTable::build(partCenterLine(scene, meshIds), static_cast<float>(maxX - minX));
        if (!cylinderCenters.empty())
            for (PathVertex& v : sourcePath) {
                const glm::vec3& c =
                    cylinderCenters[CenterLineTable::sliceOf(v.x, cylinderCenters.size())];
                v.y -= c.y;
                v.z -= c.z;
            }
        genCylinderCenterBuffer();
    }
    // Read after centring, so the last tool position is in the same frame as the queued steps.
    const PathVertex& first = sourcePath.front();
    lastx = clampToCells(first.x, heightMap ? heightMap->getWidth() : 3000);
    lasty = clampToCells(first.y, heightMap ? heightMap->getHeight() : 3000);
    lastz = static_cast<float>(first.z);
    previewPath = sourcePath;
    steps.clear();
    pathCursor = 0;
    stepCursor = 0;
    progressPercent = 0;
    advancePath(10);
}

void CDLOD::setPreviewRayPath(const std::vector<PathVertex>& path)
{
    if (!path.empty())
        previewRayPath = path;
}

void CDLOD::setZFlagsPath(const std::vector<unsigned>& flags)
{
    if (!flags.empty())
        zFlagsPath = flags;
}

// Moves up to count vertices from previewPath into the step queue. pathCursor counts the vertices
// consumed, including those dropped as near-duplicates, so it can run ahead of steps.size().
void CDLOD::advancePath(std::size_t count)
{
    const std::size_t end = std::min(pathCursor + count, previewPath.size());
    // Seeds an empty queue with the current vertex, flag cleared. The loop below meets the same
    // vertex again at distance 0 and drops it, so it is not queued twice.
    if (fastForward && steps.empty() && pathCursor < previewPath.size()) {
        CutStep first = stepOf(previewPath[pathCursor]);
        first.flag = 0;
        steps.push_back(first);
    }
    for (std::size_t i = pathCursor; i < end; ++i) {
        const CutStep step = stepOf(previewPath[i]);
        if (!steps.empty()) {
            const CutStep& last = steps.back();
            const float d = std::sqrt((step.x - last.x) * (step.x - last.x) +
                                      (step.y - last.y) * (step.y - last.y) +
                                      (step.z - last.z) * (step.z - last.z));
            // Measured from the last step kept, not the last vertex seen, so a run of tiny moves
            // still yields a step once they add up to 0.001.
            if (d < 0.001f)
                continue;
        }
        steps.push_back(step);
    }
    pathCursor = std::max(pathCursor, end);
}

bool CDLOD::pathDone() const
{
    return pathCursor >= previewPath.size() && stepCursor >= steps.size();
}

// Runs one frame: refills the queue when it runs low, cuts up to batch steps through update01 and
// flushes the changed cells at intervals. For 1000 vertices at speed 20 outside a burst, advance
// is 3 + 4 = 7, the flush period 2 + 1 = 3 and the batch 20.
void CDLOD::updateAnimation(float frameTime)
{
    const std::size_t n = previewPath.size();
    // Done once every vertex is queued and every queued step cut: dropped
    // near-duplicates leave fewer steps than vertices.
    if (!playing || pathDone()) {
        // The flag lets the closing flush happen once; a path paused midway does not get here.
        if (pathDone() && !animationJustCompleted) {
            animationJustCompleted = true;
            flushDirtyRect();
        }
        playing = false;
        return;
    }
    // Sampled once, so the whole frame keeps one mode even if fastForward changes meanwhile.
    const bool burst = fastForward;
    const int sizeClass = n <= 2000 ? 0 : (n <= 5000 ? 1 : 2);
    int advance = burst ? 10 : (sizeClass == 0 ? 3 : (sizeClass == 1 ? 5 : 10));
    int flushPeriod = speed / 10 + (sizeClass == 0 ? 1 : (sizeClass == 1 ? 5 : 10));
    // Lifts zero and negative periods to 1, which keeps the modulo below from dividing by zero.
    if (flushPeriod < 2)
        flushPeriod = 1;
    const int batch = burst ? speed * 5 : speed;
    animationJustCompleted = false;
    advance += speed / 5;
    if (burst || stepCursor + static_cast<std::size_t>(std::max(advance / 2, 0)) >= steps.size())
        if (pathCursor < n)
            advancePath(static_cast<std::size_t>(std::max(advance, 0)));
    flushesThisFrame = 0;
    const int every = burst ? std::max(flushPeriod / 4, 1) : flushPeriod;
    for (int i = 1; i <= batch; ++i) {
        // The loop ends after its fourth flush even if the batch is larger: with a period of 3
        // that is after 12 steps.
        if (stepCursor >= steps.size() || flushesThisFrame > 3)
            break;
        const CutStep& s = steps[stepCursor];
        update01(static_cast<int>(s.x), static_cast<int>(s.y), s.z, s.toolIndex);
        ++stepCursor;
        // The last step of the batch or queue flushes off the period too, so its cells do not wait
        // for the next frame.
        if (i % every == 0 || i >= batch || stepCursor >= steps.size()) {
            flushDirtyRect();
            ++flushesThisFrame;
        }
    }
    // Counts vertices queued, not steps cut: 50 of 200 gives 25.
    progressPercent = n == 0 ? 0 : static_cast<int>(pathCursor * 100 / n);
    if (pathDone()) {
        playing = false;
        animationJustCompleted = true;
        flushDirtyRect();
    }
    if (burst) {
        fastForwardTime -= frameTime;
        if (fastForwardTime <= 0.0f)
            fastForward = false;
    }
}

// Moves a marker along the path by stepLength per call and returns its position. On a segment 2
// long, a step of 0.5 adds 0.25 to segmentT; the fourth call reaches 1 and goes on into the next
// segment.
glm::vec3 CDLOD::updateToolPathPosition()
{
    if (previewPath.empty())
        return glm::vec3(0.0f);
    auto at = [this](std::size_t i) {
        const PathVertex& v = previewPath[i];
        return glm::vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
    };
    // Holds the marker to vertices already reached by pathCursor, and to the last valid index at
    // the end of the path.
    const std::size_t limit = std::min(previewPath.size() - 1, pathCursor);
    while (segmentIndex < limit) {
        const std::size_t next = segmentIndex + 1;
        const glm::vec3 a = at(segmentIndex);
        const glm::vec3 b = at(next);
        const float length = glm::length(b - a);
        // Segments of almost no length are skipped, which avoids dividing by zero.
        if (length > 0.0001f) {
            segmentT += stepLength / length;
            if (segmentT < 1.0f)
                return a + (b - a) * segmentT;
        }
        segmentIndex = next;
        segmentT = 0.0f;
    }
    return at(limit);
}

void CDLOD::genCylinderCenterBuffer()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return; // made with the terrain's GL objects at the next update
    using GlNameRelease::Kind;
    // The old names belong to the context that made them, so they are queued there before the
    // members are overwritten with new ones.
    GlNameRelease::later(madeIn ? madeIn : context, Kind::Texture, centerTexture);
    GlNameRelease::later(madeIn ? madeIn : context, Kind::Buffer, centerBuffer);
    GlNameRelease::drainCurrent();
    madeIn = context;
    std::vector<float> packed;
    // Each centre takes four floats, with a zero as padding.
    packed.reserve(cylinderCenters.size() * 4);
    for (const glm::vec3& c : cylinderCenters)
        packed.insert(packed.end(), {c.x, c.y, c.z, 0.0f});
    gl->glGenTextures(1, &centerTexture);
    gl->glGenBuffers(1, &centerBuffer);
    gl->glBindBuffer(GL_TEXTURE_BUFFER, centerBuffer);
    gl->glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(float)),
                     packed.empty() ? nullptr : packed.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_TEXTURE_BUFFER, 0);
}
