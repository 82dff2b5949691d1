/*
 * Turns line segments into one GL buffer and chooses among three ways to draw it: by tiles, whole
 * from a buffer texture, or instanced. Both fills go through beginFill, upload the points and end
 * in endFill, which settles whether a buffer texture can serve and keeps the tiles if it can; draw
 * branches on those two results. The tiled way picks a level for each tile, builds missing levels
 * from the filled buffer, joins tiles into ranges and then consults the depth and colour caches.
 * The GL names belong to the context recorded in m_context and m_serial, so a fill in another
 * context starts afresh and a draw there returns false. Bindings changed here are read first and
 * put back afterwards.
 */
#include "render/core/LineBatch.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/LineBatchTiles.h"
#include "render/core/LineColourCache.h"
#include "render/core/LineDepthCache.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

struct LineBatch::Level
{
    std::uint32_t buffer = 0;
    std::uint32_t texture = 0;
    // Holds one entry more than there are tiles: tile t has the segments from tileFirst[t] up to
    // tileFirst[t + 1], and equal entries mean an empty tile.
    std::vector<std::uint32_t> tileFirst;
};

// The exact segments as the levels are made from them: the buffer mapped
// for reading (where it lies in main memory, as the software rasteriser's
// buffers do, no copy at all), else a copy read back.
struct LineBatch::ExactRead
{
    // Null until the first missing level of a frame asks for it. Points at glm::vec2 when the
    // batch is planar and at glm::vec3 otherwise, so a reader must cast by m_planar.
    const void* points = nullptr;
    // Tells endExactRead whether there is a mapping to undo; a copy needs no GL call.
    bool mapped = false;
    // At most one of the two copies is filled, the one that matches the layout of m_buffer.
    std::vector<glm::vec3> copy;
    std::vector<glm::vec2> planeCopy;
};

LineBatch::LineBatch()
    : m_pulling(std::make_unique<ShaderProgram>(MeshInstanceLineMaterial::endPointSources(),
                                                ShaderProgram::Builds::SharedPerContext)),
      m_plainPulling(
          std::make_unique<ShaderProgram>(MeshInstanceLineMaterial::plainEndPointSources(),
                                          ShaderProgram::Builds::SharedPerContext))
{
}

LineBatch::~LineBatch()
{
    release();
}

void LineBatch::release()
{
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Buffer, m_quad);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Buffer, m_buffer);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::VertexArray, m_vao);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Texture, m_ends);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::VertexArray, m_plainVao);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Buffer, m_corners);
    GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::VertexArray, m_linesVao);
    // The levels are handed over under m_context and m_serial too, so this has to run before those
    // are cleared below.
    releaseLevels();
    m_tiles.reset();
    m_depth.reset();
    m_colour.reset();
    m_quad = m_buffer = m_vao = m_ends = m_plainVao = m_corners = m_linesVao = 0;
    m_pulled = false;
    m_context = nullptr;
    m_serial = 0;
    m_segments = 0;
    // With this false, holds refuses whatever key is left in m_key, so the key itself needs no
    // reset.
    m_filled = false;
}

void LineBatch::releaseLevels()
{
    // A slot is null until a frame has needed its level.
    for (const std::unique_ptr<Level>& level : m_levels)
        if (level) {
            GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Buffer, level->buffer);
            GlNameRelease::later(m_context, m_serial, GlNameRelease::Kind::Texture, level->texture);
        }
    m_levels.clear();
}

bool LineBatch::livesInCurrentContext() const
{
    // Before the first fill m_context is null, and so is the current context when there is none;
    // without the first test the two nulls would compare equal.
    return m_context && m_context == RenderGl::currentContext() &&
           GlNameRelease::sameContext(m_context, m_serial);
}

bool LineBatch::holds(std::uint64_t key) const
{
    return m_filled && m_key == key && livesInCurrentContext();
}

// When this returns false nothing held has changed, so an earlier fill stays under its key. The
// depth and colour caches outlive a refill in the same context; the views handed to them carry
// m_key, so a key has to stand for the same segments each time.
bool LineBatch::beginFill()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    // A vertex array belongs to one context: another context (or one made
    // at a dead one's address) gets its own.
    if (m_vao && !livesInCurrentContext())
        release();
    // The names are made once per context; a later fill in the same context gives m_buffer new
    // storage under its old name.
    if (!m_vao) {
        GLint savedArrayBuffer = 0;
        gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
        m_context = context;
        m_serial = GlNameRelease::contextSerial(context);
        // Four (x, y) corners, x being 0 or 1 and y being -1 or 1. The instanced draw is the one
        // that is handed them.
        const float corners[8] = {0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        gl->glGenVertexArrays(1, &m_vao);
        gl->glGenBuffers(1, &m_quad);
        gl->glBindBuffer(GL_ARRAY_BUFFER, m_quad);
        gl->glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        gl->glGenBuffers(1, &m_buffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    }
    // Levels and tiles describe the segments about to be replaced; a level left in its slot would
    // be drawn as if it belonged to the new ones.
    releaseLevels();
    m_tiles.reset();
    // The fill from a plain vector uploads three floats a point and does not touch these two, so
    // it relies on their being reset here.
    m_planar = false;
    m_planeZ = 0.0f;
    return true;
}

// Expects m_segments, m_planar and the contents of m_buffer to be in place, since pullFromBuffer
// takes its size check and texel format from them.
void LineBatch::endFill(std::uint64_t key, std::unique_ptr<LineBatchTiles> tiles)
{
    pullFromBuffer();
    // Tiles and levels need the buffer texture; the instanced draw takes
    // every segment of the buffer, in tile order.
    if (tiles && m_pulled) {
        // The points are in m_buffer by now and levels read them back from there; of the exact
        // level the draw still needs tileFirst.
        tiles->dropExactEnds();
        m_tiles = std::move(tiles);
        // One slot for each index from 0 to kMostLevels. Slot 0 stays empty, because index 0 draws
        // m_buffer itself through m_ends.
        m_levels.resize(LineBatchTiles::kMostLevels + 1);
    }
    m_key = key;
    m_filled = true;
}

void LineBatch::fill(std::uint64_t key, const std::vector<glm::vec3>& ends,
                     const std::vector<std::uint32_t>& outlineStarts)
{
    if (!beginFill())
        return;
    auto* gl = RenderGl::functions();
    // An odd point at the end is dropped: 5 points give 2 segments, and 4 points are uploaded.
    m_segments = ends.size() / 2;
    std::unique_ptr<LineBatchTiles> tiles;
    if (m_segments >= kLeastTiledSegments)
        tiles = std::make_unique<LineBatchTiles>(ends, outlineStarts);
    // With tiles the points go up in tile order, which is the order tileFirst counts in; without
    // them they keep the caller's order.
    const std::vector<glm::vec3>& exact = tiles ? tiles->exact().ends : ends;
    GLint savedArrayBuffer = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(2 * m_segments * sizeof(glm::vec3)),
                     exact.empty() ? nullptr : exact.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    // `exact` may refer into the tiles, so they are moved on after the upload has copied the
    // points.
    endFill(key, std::move(tiles));
}

void LineBatch::fill(std::uint64_t key, const Outlines& outlines)
{
    // Each outline's box and count first.
    std::vector<LineBatchTiles::OutlineBox> boxes(outlines.count);
    // Scratch space for both passes; clearing it keeps its capacity, so the outlines do not each
    // allocate anew.
    std::vector<glm::vec3> points;
    std::size_t segments = 0;
    for (std::size_t k = 0; k < outlines.count; ++k) {
        points.clear();
        outlines.append(k, points);
        LineBatchTiles::OutlineBox& box = boxes[k];
        // Whole segments count: an outline of 7 points has 3, and its box spans the first 6
        // points.
        box.segments = std::uint32_t(points.size() / 2);
        for (std::size_t p = 0; p < 2 * std::size_t(box.segments); ++p) {
            box.low = glm::min(box.low, points[p]);
            box.high = glm::max(box.high, points[p]);
        }
        segments += box.segments;
    }
    if (segments < kLeastTiledSegments) {
        // Few enough to gather: the plain fill, in their order.
        std::vector<glm::vec3> ends;
        ends.reserve(2 * segments);
        std::vector<std::uint32_t> starts;
        starts.reserve(outlines.count);
        for (std::size_t k = 0; k < outlines.count; ++k) {
            // Starts count segments, not points: with 10 points gathered the next outline starts
            // at 5.
            starts.push_back(std::uint32_t(ends.size() / 2));
            outlines.append(k, ends);
            // Cuts or pads the outline to the count of the first pass, so that a stray point
            // cannot shift the outlines after it. An outline of 7 points starting at segment 5
            // leaves 2 * (5 + 3) = 16 points.
            ends.resize(2 * (std::size_t(starts.back()) + boxes[k].segments));
        }
        fill(key, ends, starts);
        return;
    }
    if (!beginFill())
        return;
    auto* gl = RenderGl::functions();
    // Points all at one height keep only (x, y) where the draw reads them
    // from a buffer texture.
    bool planar = canPull(segments);
    // The first outline with segments sets the height, and the low and high of the others must
    // equal it exactly, without tolerance. Outlines without segments have no say.
    float planeZ = 0.0f;
    bool first = true;
    for (const LineBatchTiles::OutlineBox& box : boxes)
        if (planar && box.segments > 0) {
            if (first)
                planeZ = box.low.z;
            first = false;
            planar = box.low.z == planeZ && box.high.z == planeZ;
        }
    auto tiles = std::make_unique<LineBatchTiles>(boxes);
    // Swapping with an empty vector gives the memory back before the points are gathered; clear()
    // would keep the capacity.
    std::vector<LineBatchTiles::OutlineBox>().swap(boxes);
    m_segments = segments;
    // Planar implies that canPull held for this count, so pullFromBuffer will agree and the
    // instanced draw, which is told nothing of the layout, does not meet two-float points.
    m_planar = planar;
    m_planeZ = planar ? planeZ : 0.0f;
    // For 131072 segments, which is 262144 points, this is 2 MiB in place of 3 MiB.
    const std::size_t pointBytes = planar ? sizeof(glm::vec2) : sizeof(glm::vec3);
    GLint savedArrayBuffer = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const std::size_t pointCount = 2 * segments;
    // Null data reserves the whole storage; the runs below then fill it piece by piece.
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pointCount * pointBytes), nullptr, GL_STATIC_DRAW);
    // The points in tile order, a run of about a megabyte at a time; an
    // outline that gave more points than it did at first is cut to its
    // count, one that gave fewer is padded, so each keeps its place.
    constexpr std::size_t kRunPoints = 1u << 16;
    std::size_t written = 0;
    std::vector<glm::vec2> planePoints;
    // Writes the gathered points behind those already written and empties the scratch space. The
    // count is held to the room left in the buffer, so a run cannot write past its end.
    const auto flush = [&] {
        const std::size_t count = std::min(points.size(), pointCount - written);
        const void* data = points.data();
        if (planar) {
            planePoints.resize(count);
            for (std::size_t p = 0; p < count; ++p)
                planePoints[p] = glm::vec2(points[p]);
            // The z dropped here is the same for all the points and lives on in m_planeZ.
            data = planePoints.data();
        }
        if (count > 0)
            gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(written * pointBytes),
                                GLsizeiptr(count * pointBytes), data);
        written += count;
        points.clear();
    };
    // The scratch space still holds the last outline of the first pass.
    points.clear();
    const std::vector<std::uint32_t>& order = tiles->fillOrder();
    const std::vector<std::uint32_t>& firsts = tiles->outlineFirsts();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t from = points.size();
        outlines.append(order[i], points);
        // `firsts` is indexed by the place i in the fill order, not by the outline number
        // order[i], and its entry i + 1 must exist for the last place. With firsts of 40 and 43
        // the outline gets exactly 6 points.
        points.resize(from + 2 * std::size_t(firsts[i + 1] - firsts[i]), glm::vec3(0.0f));
        // Checked between outlines, so a run may exceed kRunPoints by the rest of its last
        // outline.
        if (points.size() >= kRunPoints)
            flush();
    }
    // Writes the last run, which is usually short of the limit.
    flush();
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    endFill(key, std::move(tiles));
}

void LineBatch::pullFromBuffer()
{
    auto* gl = RenderGl::functions();
    m_pulled = canPull(m_segments);
    if (!m_pulled)
        return;
    // Neither the corner indices nor this vertex array depend on the segments, so refills in the
    // same context reuse them.
    if (!m_plainVao) {
        // The corner indices are the vertex array's element buffer.
        GLint savedVao = 0;
        gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedVao);
        const std::vector<std::uint16_t> corners = MeshInstanceLineMaterial::cornerIndices();
        gl->glGenVertexArrays(1, &m_plainVao);
        gl->glGenBuffers(1, &m_corners);
        gl->glBindVertexArray(m_plainVao);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_corners);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         GLsizeiptr(corners.size() * sizeof(std::uint16_t)), corners.data(),
                         GL_STATIC_DRAW);
        // The element buffer binding is part of the vertex array, so putting the old array back
        // brings its own element buffer with it.
        gl->glBindVertexArray(static_cast<GLuint>(savedVao));
    }
    if (!m_ends)
        gl->glGenTextures(1, &m_ends);
    GLint savedBufferTexture = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &savedBufferTexture);
    gl->glBindTexture(GL_TEXTURE_BUFFER, m_ends);
    // Attached anew at each fill, since the format may change from one to the next. One texel is
    // one point, so segment s lies in texels 2s and 2s + 1.
    gl->glTexBuffer(GL_TEXTURE_BUFFER, m_planar ? GL_RG32F : GL_RGB32F, m_buffer);
    gl->glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(savedBufferTexture));
}

bool LineBatch::canPull(std::size_t segments)
{
    auto* gl = RenderGl::functions();
    // An empty batch is not pulled, so it gets no tiles and no planar layout either.
    if (!gl || segments == 0)
        return false;
    GLint mostTexels = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &mostTexels);
    // Two texels a segment: a limit of 65536 texels takes at most 32768 segments. The clamp to 0
    // keeps a negative value from turning into a huge unsigned one.
    return segments <= MeshInstanceLineMaterial::kMostPulledSegments &&
           2 * segments <= std::size_t(std::max(mostTexels, 0));
}

glm::mat4 LineBatch::pointsModel(const glm::mat4& model) const
{
    if (!m_planar || m_planeZ == 0.0f)
        return model;
    // The shift stands to the right of the model, so it acts on the point first: with m_planeZ at
    // 1.5 the stored (2, 3) becomes (2, 3, 1.5) and is then transformed as the full point would
    // have been.
    return model * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, m_planeZ));
}

bool LineBatch::draw(MeshInstanceLineMaterial& look, Camera* camera, const glm::mat4& model)
{
    // False means that the batch cannot draw this look here. A view of no size, below, returns
    // true instead, since there is nothing left to draw.
    if (!m_filled || !camera || !livesInCurrentContext() || look.dotted)
        return false;
    // A view without a usable size places no segment, as a line material
    // drawing its own outline does.
    const float width = camera->viewportWidth;
    const float height = camera->viewportHeight;
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0f || height <= 0.0f)
        return true;
    // Tiles are kept by endFill when the batch is pulled, so an unpulled batch, however large,
    // falls through to the instanced draw.
    if (m_pulled && m_tiles)
        return drawTiles(look, camera, model);
    m_drawn = m_segments;
    m_depthKept = false;
    m_colourKept = false;
    if (m_pulled)
        return look.drawEndPoints(camera, pointsModel(model), pullingFor(look), m_plainVao, m_ends,
                                  m_segments);
    // The plain model is enough, as an unpulled batch holds full three-float points.
    return look.drawSegments(camera, model, m_vao, m_quad, m_buffer, m_segments, false);
}

bool LineBatch::drawAsLines(ShaderProgram& program, const glm::mat4& model)
{
    auto* gl = RenderGl::functions();
    const int positionLocation = program.attributeLocation("position");
    if (!gl || !m_filled || !livesInCurrentContext() || positionLocation < 0)
        return false;
    // Set before the check for an empty batch, so the program has its model matrix whenever this
    // returns true.
    program.setUniformMat4("model", pointsModel(model));
    if (m_segments == 0)
        return true;
    GLint savedVao = 0, savedArrayBuffer = 0;
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedVao);
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    if (!m_linesVao)
        gl->glGenVertexArrays(1, &m_linesVao);
    gl->glBindVertexArray(m_linesVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto index = static_cast<GLuint>(positionLocation);
    // The attribute is set up at each call, because its location depends on the program given and
    // its size on whether the last fill was planar.
    gl->glEnableVertexAttribArray(index);
    gl->glVertexAttribDivisor(index, 0);
    // For two-float points GL supplies z as 0, which is the height pointsModel shifts from.
    gl->glVertexAttribPointer(index, m_planar ? 2 : 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Flushed as the pulled draws are (MeshInstanceLineMaterial).
    constexpr std::size_t kRun = MeshInstanceLineMaterial::kSegmentsPerFlush;
    // Counts in segments and doubles for vertices, so that no line is split between two calls.
    for (std::size_t first = 0; first < m_segments; first += kRun) {
        if (first > 0)
            gl->glFlush();
        gl->glDrawArrays(GL_LINES, GLint(2 * first),
                         GLsizei(2 * std::min(kRun, m_segments - first)));
    }
    gl->glBindVertexArray(static_cast<GLuint>(savedVao));
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    return true;
}

ShaderProgram& LineBatch::pullingFor(const MeshInstanceLineMaterial& look)
{
    return look.texture.get() ? *m_pulling : *m_plainPulling;
}

// The reference stays good until the next fill or release, since the levels are held by pointer.
// Asking again for a level already made returns at once and leaves `exact` alone, so drawTiles may
// call this more than once for one tile.
LineBatch::Level& LineBatch::level(int index, ExactRead& exact)
{
    std::unique_ptr<Level>& slot = m_levels[std::size_t(index)];
    if (slot)
        return *slot;
    auto* gl = RenderGl::functions();
    GLint savedArrayBuffer = 0, savedBufferTexture = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &savedBufferTexture);
    // The exact segments are read once a frame that makes levels.
    if (!exact.points && m_segments > 0) {
        // Must match the layout the fill uploaded: 16 bytes a segment when planar, 24 otherwise.
        const auto bytes =
            GLsizeiptr(2 * m_segments * (m_planar ? sizeof(glm::vec2) : sizeof(glm::vec3)));
        gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        exact.points = gl->glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_READ_BIT);
        // Mapping can fail and give null; the points are then read back into the copy that fits
        // the layout.
        exact.mapped = exact.points != nullptr;
        if (!exact.mapped && m_planar) {
            exact.planeCopy.resize(2 * m_segments);
            gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, exact.planeCopy.data());
            exact.points = exact.planeCopy.data();
        } else if (!exact.mapped) {
            exact.copy.resize(2 * m_segments);
            gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, exact.copy.data());
            exact.points = exact.copy.data();
        }
    }
    const double tolerance = m_tiles->levelTolerance(index);
    slot = std::make_unique<Level>();
    gl->glGenBuffers(1, &slot->buffer);
    // The mapping belongs to m_buffer and not to the binding point, so exact.points stays valid
    // while another buffer is bound here.
    gl->glBindBuffer(GL_ARRAY_BUFFER, slot->buffer);
    // A plane's levels keep (x, y) as its exact points do.
    const auto upload = [&](auto&& made) {
        slot->tileFirst = std::move(made.tileFirst);
        // The size of a point comes from the type of the vector's elements and is not evaluated,
        // so an empty level is fine and gets storage of size 0.
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(made.ends.size() * sizeof(made.ends[0])),
                         made.ends.empty() ? nullptr : made.ends.data(), GL_STATIC_DRAW);
    };
    // The cast has to agree with how m_buffer was written; read as the other type, the points
    // would run across each other's coordinates.
    if (m_planar)
        upload(m_tiles->simplified(static_cast<const glm::vec2*>(exact.points), tolerance));
    else
        upload(m_tiles->simplified(static_cast<const glm::vec3*>(exact.points), tolerance));
    gl->glGenTextures(1, &slot->texture);
    gl->glBindTexture(GL_TEXTURE_BUFFER, slot->texture);
    gl->glTexBuffer(GL_TEXTURE_BUFFER, m_planar ? GL_RG32F : GL_RGB32F, slot->buffer);
    gl->glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(savedBufferTexture));
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    return *slot;
}

// Has to run after the last level is made and before m_buffer is drawn from. When no level was
// made this frame it does nothing but reset an empty reader.
void LineBatch::endExactRead(ExactRead& exact)
{
    if (exact.mapped) {
        auto* gl = RenderGl::functions();
        GLint savedArrayBuffer = 0;
        gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
        // Unmapping goes through the binding point, and level has put the caller's buffer back
        // there.
        gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        gl->glUnmapBuffer(GL_ARRAY_BUFFER);
        gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    }
    exact = ExactRead();
}

bool LineBatch::drawTiles(MeshInstanceLineMaterial& look, Camera* camera, const glm::mat4& model)
{
    // Strokes reach half their width and the soft edge beyond their line.
    const float margin = (look.lineWidth + 1.0f) * 0.5f + 1.0f;
    // Gives an entry for each tile: negative for one not drawn, 0 for the exact segments, above
    // that a simplified level. A line width of 3 makes the margin (3 + 1) * 0.5 + 1 = 3. The model
    // goes in without the shift of pointsModel, because the tiles were built from points with
    // their true height.
    const std::vector<int> chosen =
        m_tiles->chooseLevels(camera->viewMatrix() * model, camera->projectionMatrix(),
                              camera->viewportWidth, camera->viewportHeight, margin, kPixelShare);
    ExactRead exact;
    std::vector<MeshInstanceLineMaterial::EndPointRuns> runs;
    // Maps a level to its place in `runs`, with -1 until a tile of that level turns up, so each
    // level used gets one entry with one texture.
    std::vector<int> runOfLevel(chosen.size() ? LineBatchTiles::kMostLevels + 1 : 0, -1);
    m_drawn = 0;
    for (std::size_t t = 0; t < chosen.size(); ++t) {
        const int index = chosen[t];
        if (index < 0)
            continue;
        // May build the level here, which is why the mapping is let go only after this loop.
        const std::vector<std::uint32_t>& tileFirst =
            index == 0 ? m_tiles->exact().tileFirst : level(index, exact).tileFirst;
        const std::int32_t first = std::int32_t(tileFirst[t]);
        const std::int32_t count = std::int32_t(tileFirst[t + 1] - tileFirst[t]);
        // A simplified level can leave a tile without segments; skipping it keeps empty ranges out
        // of the draw.
        if (count <= 0)
            continue;
        if (runOfLevel[std::size_t(index)] < 0) {
            runOfLevel[std::size_t(index)] = int(runs.size());
            runs.push_back({index == 0 ? m_ends : level(index, exact).texture, {}, {}});
        }
        // With a range of first 100 and count 20, a tile starting at 120 with 5 segments extends
        // it to 25. A tile that starts elsewhere opens a new range.
        MeshInstanceLineMaterial::EndPointRuns& run =
            runs[std::size_t(runOfLevel[std::size_t(index)])];
        // Neighbouring tiles of one level are one range.
        if (!run.firstSegments.empty() &&
            run.firstSegments.back() + run.segmentCounts.back() == first)
            run.segmentCounts.back() += count;
        else {
            run.firstSegments.push_back(first);
            run.segmentCounts.push_back(count);
        }
        m_drawn += std::size_t(count);
    }
    // A buffer is not drawn from while it is mapped.
    endExactRead(exact);
    // The depth pass once more into the cache when the view is the last
    // frame's, and from then on the cache instead of the pass.
    auto* gl = RenderGl::functions();
    GLboolean depthWrites = GL_FALSE;
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (!m_depth)
        m_depth = std::make_unique<LineDepthCache>();
    // Gathers what the kept depth depends on: the segments by their key, the matrices, the size of
    // the view and the line width. An input added to the draw that moves depth belongs here as
    // well.
    LineDepthCache::View view;
    view.batch = m_key;
    view.model = model;
    view.view = camera->viewMatrix();
    view.projection = camera->projectionMatrix();
    view.resolution = glm::vec2(camera->viewportWidth, camera->viewportHeight);
    view.lineWidth = look.lineWidth;
    // With depth writes off the cache is not consulted and its state does not advance; the batch
    // is simply drawn.
    const LineDepthCache::Step step =
        depthWrites ? m_depth->step(view) : LineDepthCache::Step::Draw;
    using DepthPass = MeshInstanceLineMaterial::DepthPass;
    m_depthKept = step == LineDepthCache::Step::Reuse;
    m_colourKept = false;
    ShaderProgram& pulling = pullingFor(look);
    const glm::mat4 drawModel = pointsModel(model);
    // The ordinary draw leaves both caches as they are.
    if (step == LineDepthCache::Step::Draw)
        return look.drawEndPointRuns(camera, drawModel, pulling, m_plainVao, runs);
    // The colour too is the last frame's when what lies under the batch is;
    // a texture's texels are not known to stay, so a textured look draws.
    bool drawn = true;
    const bool plain = !look.texture.get();
    if (plain && !m_colour)
        m_colour = std::make_unique<LineColourCache>();
    LineColourCache::View colourView;
    colourView.batch = m_key;
    colourView.model = model;
    colourView.view = view.view;
    colourView.projection = view.projection;
    colourView.resolution = view.resolution;
    colourView.lineWidth = look.lineWidth;
    // A look that does not use its colour is filed under white, so changing its unused colour does
    // not spoil the match.
    colourView.diffuse = look.useColor ? look.currentColor : glm::vec3(1.0f);
    // `plain` is tested first because m_colour may be null for a look with a texture.
    if (plain && m_colour->matches(colourView)) {
        m_colour->put();
        m_colourKept = true;
    } else {
        // The depth pass is left out here since the merge at the end supplies the depth.
        drawn =
            look.drawEndPointRuns(camera, drawModel, pulling, m_plainVao, runs, DepthPass::Skip);
        // Keeps the colour straight after it is drawn, before the recording pass below runs.
        if (plain)
            m_colour->keep();
    }
    // Recording draws the same runs a second time, so the frame that records costs more than the
    // later ones that reuse it. The recording pass's own result does not enter the return value.
    if (step == LineDepthCache::Step::Record && m_depth->beginRecord()) {
        look.drawEndPointRuns(camera, drawModel, pulling, m_plainVao, runs,
                              DepthPass::NearestIntoColour);
        m_depth->endRecord();
    }
    // Reached when recording and when reusing, and left until the colour has been drawn or put
    // back, so that the colour step does not meet the batch's own depth.
    m_depth->merge();
    return drawn;
}
