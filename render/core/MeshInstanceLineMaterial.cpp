/*
 * Draws line segments as quads of a set pixel width that face the screen, with round ends and
 * softened edges. drawInstancedLines() rebuilds the segment list for the camera, uploads it and
 * draws instanced strips through drawSegments(); drawEndPoints() and drawEndPointRuns() instead
 * draw indexed triangles whose vertex shader fetches end points from a buffer texture. Both routes
 * end in drawPasses(), which saves GL state, sets the uniforms, runs the route's bind and draw
 * callbacks and restores the state. The second route's shader texts are cut from the first's by
 * text replacement, so an edit to one affects both.
 */
#include "render/core/MeshInstanceLineMaterial.h"

#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Each corner is moved in pixels, then scaled by 2 / res into normalised coordinates; multiplying
// by cw cancels the later perspective divide, so the width stays constant on screen. A width of 2
// gives a half width of 1.5, the extra half pixel leaving room for the soft edge. Normalised
// coordinates span 2 units, so L is twice the pixel length: from -0.5 to 0.5 on an 800 pixel
// viewport L is 800 and line_length 400. safeW keeps the divisions away from zero.
const std::string kMeshInstanceLineVertex = R"(#version 330 core
layout(location = 0) in vec2 quad_coord;
layout(location = 1) in vec3 line_start;
layout(location = 2) in vec3 line_end;
layout(location = 3) in vec2 line_distance;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform float line_width;
uniform vec2 u_resolution;
out vec3 fg_pos;
out vec3 fg_normal;
out vec2 fg_uv;
flat out float line_length;
noperspective out vec2 line_coord;
noperspective out float dist;
float safeW(float w)
{
    if (abs(w) > 0.000001)
        return w;
    return w < 0.0 ? -0.000001 : 0.000001;
}
void main()
{
    float t = quad_coord.x;
    float side = quad_coord.y;
    vec4 world0 = model * vec4(line_start, 1.0);
    vec4 world1 = model * vec4(line_end, 1.0);
    vec4 clip0 = projection * view * world0;
    vec4 clip1 = projection * view * world1;
    vec2 res = max(abs(u_resolution), vec2(1.0));
    float w0 = safeW(clip0.w);
    float w1 = safeW(clip1.w);
    vec2 ndc0 = clip0.xy / w0;
    vec2 ndc1 = clip1.xy / w1;
    vec2 s = (ndc1 - ndc0) * res;
    float L = length(s);
    vec2 tangent = L > 0.000001 ? s / L : vec2(1.0, 0.0);
    vec2 normal = vec2(-tangent.y, tangent.x);
    float halfWidth = (line_width + 1.0) * 0.5;
    float cap = (2.0 * t - 1.0) * halfWidth;
    vec2 offset = (normal * side * halfWidth + tangent * cap) * 2.0 / res;
    float cw = mix(clip0.w, clip1.w, t);
    float dz = mix(clip0.z / w0, clip1.z / w1, t);
    vec2 dxy = mix(ndc0, ndc1, t) + offset;
    gl_Position = vec4(dxy * cw, dz * cw, cw);
    fg_pos = mix((view * world0).xyz, (view * world1).xyz, t);
    fg_normal = vec3(0.0, 1.0, 0.0);
    fg_uv = vec2(t, 0.0);
    line_length = L * 0.5;
    line_coord = vec2(t * line_length + cap, side * halfWidth);
    dist = mix(line_distance.x, line_distance.y, t) + cap;
}
)";

// The value r is the pixel distance to the segment, measured to the nearer end beyond its ends,
// which makes the caps round. For a width of 2 coverage is 1 at r = 0.5, 0.5 at r = 1 and 0 at r =
// 1.5. With u_depthPass at 1 fragments under half alpha are dropped, so faint edges write no
// depth; at 2 the window depth also replaces the colour, in red.
const std::string kMeshInstanceLineFragment = R"(#version 330 core
in vec3 fg_pos;
in vec3 fg_normal;
in vec2 fg_uv;
flat in float line_length;
noperspective in vec2 line_coord;
noperspective in float dist;
uniform vec3 diffuse;
uniform int use_tex;
uniform sampler2D diffuse_map;
uniform int u_dotted;
uniform float u_dashSize;
uniform float u_gapSize;
uniform float line_width;
uniform int u_depthPass;
out vec4 color;
void main()
{
    vec4 k = vec4(diffuse, 1.0);
    if (use_tex > 0) {
        vec4 t = texture(diffuse_map, fg_uv);
        if (t.a < 0.0001)
            discard;
        k *= t;
    }
    if (u_dotted > 0) {
        float period = u_dashSize + u_gapSize;
        if (fract(dist / period) > u_dashSize / period)
            discard;
    }
    float along = max(max(-line_coord.x, line_coord.x - line_length), 0.0);
    float r = length(vec2(along, line_coord.y));
    k.a *= clamp(line_width * 0.5 + 0.5 - r, 0.0, 1.0);
    if (k.a <= 0.001)
        discard;
    if (u_depthPass > 0 && k.a < 0.5)
        discard;
    color = k;
    if (u_depthPass > 1)
        color = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0);
}
)";

// The instanced text with its inputs read from a buffer texture instead:
// vertex gl_VertexID is corner gl_VertexID % 4 of segment gl_VertexID / 4,
// and the corner indices make of each segment the strip's two triangles in
// the strip's order, so the pixels are the instanced draw's. Indexed, each
// corner is shaded once, not once for each triangle it is in; and the
// draws are of plain vertices: a software rasteriser pays for every
// instance of an instanced draw as for a draw of its own.
std::string pullingVertexText()
{
    // Vertex 7, for example, is segment 1, corner 3: quad_coord becomes (1, 1) and the end points
    // come from texels 2 and 3. gl_VertexID includes the base vertex of an indexed draw, which is
    // how drawEndPointRuns() reaches later segments with the same indices.
    std::string text = kMeshInstanceLineVertex;
    const std::string inputs = "layout(location = 0) in vec2 quad_coord;\n"
                               "layout(location = 1) in vec3 line_start;\n"
                               "layout(location = 2) in vec3 line_end;\n"
                               "layout(location = 3) in vec2 line_distance;\n";
    // The text must match the declarations above to the letter. If it is not found, replace() gets
    // npos as its position and throws std::out_of_range.
    text.replace(text.find(inputs), inputs.size(), "uniform samplerBuffer u_ends;\n");
    const std::string head = "void main()\n{\n";
    // The locals take the names of the removed inputs, so the rest of main() compiles unchanged.
    text.replace(text.find(head), head.size(),
                 "void main()\n{\n"
                 "    int segment = gl_VertexID >> 2;\n"
                 "    int corner = gl_VertexID & 3;\n"
                 "    vec2 quad_coord = vec2(float(corner & 1), (corner & 2) != 0 ? 1.0 : -1.0);\n"
                 "    vec3 line_start = texelFetch(u_ends, 2 * segment).xyz;\n"
                 "    vec3 line_end = texelFetch(u_ends, 2 * segment + 1).xyz;\n"
                 "    vec2 line_distance = vec2(0.0);\n");
    return text;
}

// `text` with its one `from` put as `to`.
std::string replacedIn(std::string text, const std::string& from, const std::string& to)
{
    // Replaces the first occurrence. A missing part throws here, rather than leaving a text that
    // fails later when the shader is compiled or linked.
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("a shader text lacks the part to replace: " + from);
    return text.replace(at, from.size(), to);
}

// The pulling texts for a look without a texture and dashes (a batch is
// never dotted): the fragment stage reads nothing but the stroke's own
// coordinates, which come in one input. A software rasteriser sets up and
// interpolates every input of every triangle, so a layer's inputs cost as
// much as its shading. The arithmetic of each value is the full texts',
// and an input the same at all three corners interpolates to itself, so
// the pixels are theirs.
std::string plainPullingVertexText()
{
    std::string text = pullingVertexText();
    // The two outputs go and come back as locals of main() in the next step, so the lines that
    // assign them still compile.
    text = replacedIn(text, "flat out float line_length;\nnoperspective out vec2 line_coord;\n",
                      "noperspective out vec3 line_stroke;\n");
    text = replacedIn(text, "void main()\n{\n",
                      "void main()\n{\n    float line_length;\n    vec2 line_coord;\n");
    // The search runs from the end because safeW() closes with the same characters: the first
    // match would put the assignment inside that function, where neither value exists.
    const std::string end = "\n}\n";
    text.replace(text.rfind(end), end.size(),
                 "\n    line_stroke = vec3(line_coord, line_length);\n}\n");
    return text;
}

std::string plainFragmentText()
{
    std::string text = kMeshInstanceLineFragment;
    text = replacedIn(text,
                      "in vec3 fg_pos;\nin vec3 fg_normal;\nin vec2 fg_uv;\nflat in float "
                      "line_length;\nnoperspective in vec2 line_coord;\nnoperspective in float "
                      "dist;\n",
                      "noperspective in vec3 line_stroke;\n");
    const std::string from = "    vec4 k = vec4(diffuse, 1.0);\n";
    const std::size_t texture = text.find(from);
    // Everything from the colour line up to the stroke arithmetic is cut, which takes out the
    // texture and dash blocks. The colour line is then put back, followed by locals unpacked from
    // line_stroke under the names that the remaining code reads.
    const std::size_t along = text.find("    float along");
    if (texture == std::string::npos || along == std::string::npos)
        throw std::logic_error("the line fragment text lacks its colour or stroke");
    return text.replace(texture, along - texture,
                        from + "    vec2 line_coord = line_stroke.xy;\n"
                               "    float line_length = line_stroke.z;\n");
}

bool finite3(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// Gives two triangles for each segment; segment 1 becomes 4, 5, 6 and 6, 5, 7. The indices are 16
// bits wide, so 4 * kCornerIndexSegments may not exceed 65536, or the cast would wrap and corners
// would point back to the first segments.
std::vector<std::uint16_t> MeshInstanceLineMaterial::cornerIndices()
{
    std::vector<std::uint16_t> indices;
    indices.reserve(6 * kCornerIndexSegments);
    for (std::size_t segment = 0; segment < kCornerIndexSegments; ++segment) {
        const std::size_t corners[6] = {0, 1, 2, 2, 1, 3};
        for (const std::size_t corner : corners)
            indices.push_back(std::uint16_t(4 * segment + corner));
    }
    return indices;
}

// Built on the first call and shared by later callers, so the text replacement runs once for the
// process.
std::shared_ptr<const ShaderSources> MeshInstanceLineMaterial::endPointSources()
{
    static const auto sources = std::make_shared<const ShaderSources>(
        ShaderSources{pullingVertexText(), kMeshInstanceLineFragment, std::string()});
    return sources;
}

std::shared_ptr<const ShaderSources> MeshInstanceLineMaterial::plainEndPointSources()
{
    static const auto sources = std::make_shared<const ShaderSources>(
        ShaderSources{plainPullingVertexText(), plainFragmentText(), std::string()});
    return sources;
}

// Virtual calls made while the base is under construction cannot reach this class, so the program
// with this class's texts is made by the generate() call in this body.
MeshInstanceLineMaterial::MeshInstanceLineMaterial(const glm::vec3& colour,
                                                   const std::string& texturePath)
    : MeshBasicLineMaterial(colour, texturePath, true)
{
    name = "MeshInstanceLineMaterial";
    MeshInstanceLineMaterial::generate();
}

// The vertex array carries a context record of its own: buffers are shared within a share group,
// but a vertex array is not, so the two may have been made in different contexts.
MeshInstanceLineMaterial::~MeshInstanceLineMaterial()
{
    GlNameRelease::later(bufferContext, bufferContextSerial, GlNameRelease::Kind::Buffer,
                         quadBuffer);
    GlNameRelease::later(bufferContext, bufferContextSerial, GlNameRelease::Kind::Buffer,
                         instanceBuffer);
    GlNameRelease::later(lineVaoContext, lineVaoContextSerial, GlNameRelease::Kind::VertexArray,
                         lineVao);
}

void MeshInstanceLineMaterial::generate()
{
    // One copy of the texts for every line material, and one program object
    // per context: a drill layer makes one material per hole, a copper
    // layer one per outline. The instanced draw sets every uniform the
    // texts read.
    static const auto sources = std::make_shared<const ShaderSources>(
        ShaderSources{kMeshInstanceLineVertex, kMeshInstanceLineFragment, std::string()});
    // generate() can run more than once on an object, as it does in clone(), where the constructor
    // has already called it. The earlier program object is therefore deleted first; on null,
    // delete does nothing.
    delete program;
    program = new ShaderProgram(sources, ShaderProgram::Builds::SharedPerContext);
}

// The segment list is copied but no GL names are, since both destructors would otherwise hand over
// the same buffers. ensureInstancedBuffers() makes the copy its own at its first draw.
Material* MeshInstanceLineMaterial::clone()
{
    auto* copy = new MeshInstanceLineMaterial(color, std::string());
    copyLineFieldsTo(*copy);
    copy->instances = instances;
    copy->generate();
    return copy;
}

// Leaves valid names in lineVao, quadBuffer and instanceBuffer for the current context, making
// just what is lacking, so it can run before each draw. It may leave another buffer bound to
// GL_ARRAY_BUFFER, which the caller has to restore.
void MeshInstanceLineMaterial::ensureInstancedBuffers()
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    // A vertex array belongs to one context: another context gets its own
    // and the old one is given back where it was made, if that context
    // still lives (known by its serial, not its address).
    QOpenGLContext* context = RenderGl::currentContext();
    const std::uint64_t serial = GlNameRelease::contextSerial(context);
    if (lineVao != 0 && (lineVaoContext != context || lineVaoContextSerial != serial)) {
        GlNameRelease::later(lineVaoContext, lineVaoContextSerial, GlNameRelease::Kind::VertexArray,
                             lineVao);
        lineVao = 0;
    }
    if (lineVao == 0) {
        gl->glGenVertexArrays(1, &lineVao);
        lineVaoContext = context;
        lineVaoContextSerial = serial;
    }
    // Buffers live on in their context's share group, but once that context
    // has gone they are given up (a group that outlives it frees them when
    // it ends) and made anew here.
    if ((quadBuffer != 0 || instanceBuffer != 0) &&
        !GlNameRelease::sameContext(bufferContext, bufferContextSerial)) {
        quadBuffer = 0;
        instanceBuffer = 0;
        instanceBufferBytes = 0;
    }
    // One context record serves both buffers. That holds because they are dropped together above
    // and made together below.
    if (quadBuffer == 0 || instanceBuffer == 0) {
        bufferContext = context;
        bufferContextSerial = serial;
    }
    if (quadBuffer == 0) {
        // The pairs are position along the line (0 or 1) and side (-1 or 1), in triangle strip
        // order. The bit arithmetic in pullingVertexText() yields the same four corners in the
        // same order, so a change here needs one there.
        const float corners[8] = {0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        gl->glGenBuffers(1, &quadBuffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        gl->glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    }
    if (instanceBuffer == 0)
        gl->glGenBuffers(1, &instanceBuffer);
}

// Rebuilds the segments with running distances in screen pixels, so that dashes keep their size on
// screen; the distances depend on camera and model and go stale when either changes. The list is
// cleared first, so an early return leaves it empty and the draw that follows has a count of zero.
void MeshInstanceLineMaterial::updateInstancedLineBuffer(Geometry* geometry, Camera* camera,
                                                         const glm::mat4& model)
{
    instances.clear();
    if (!geometry || !camera || geometry->position.data.empty())
        return;
    const glm::mat4 m = camera->projectionMatrix() * camera->viewMatrix() * model;
    const glm::vec2 viewport(camera->viewportWidth, camera->viewportHeight);
    if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y) || viewport.x <= 0.0f ||
        viewport.y <= 0.0f)
        return;
    const auto& points = geometry->position.data;
    const auto& indices = geometry->indices.data;
    // Segments are index pairs when the geometry has indices, else point pairs.
    const bool indexed = indices.size() >= 2;
    // Integer division drops an unpaired last entry: 7 indices give 3 segments. A single index
    // does not count as indexed, and the points are then paired in order.
    const std::size_t segmentCount = (indexed ? indices.size() : points.size()) / 2;
    instances.reserve(segmentCount);
    // Projects a point to viewport pixels: a normalised x of 0.5 on an 800 pixel viewport gives
    // (0.25 + 0.5) * 800 = 600. A w close to zero is refused, as dividing by it would give huge or
    // infinite positions.
    auto toScreen = [&](const glm::vec3& p, glm::vec2& out) {
        const glm::vec4 clip = m * glm::vec4(p, 1.0f);
        if (!std::isfinite(clip.x) || !std::isfinite(clip.y) || !std::isfinite(clip.w) ||
            std::fabs(clip.w) <= 1e-6f)
            return false;
        out = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * viewport;
        return std::isfinite(out.x) && std::isfinite(out.y);
    };
    float d = 0.0f;
    for (std::size_t k = 0; k < segmentCount; ++k) {
        const std::size_t a = indexed ? std::size_t(indices[2 * k]) : 2 * k;
        const std::size_t b = indexed ? std::size_t(indices[2 * k + 1]) : 2 * k + 1;
        // A bad index or a point that cannot be projected skips its own segment; the distance does
        // not advance, and the others are still drawn.
        if (a >= points.size() || b >= points.size())
            continue;
        const glm::vec3& p = points[a];
        const glm::vec3& q = points[b];
        glm::vec2 sp, sq;
        if (!finite3(p) || !finite3(q) || !toScreen(p, sp) || !toScreen(q, sq))
            continue;
        // The distance runs on from segment to segment, so the dash pattern carries across joints:
        // lengths of 30 and 40 pixels give the pairs 0, 30 and 30, 70. A length that is not finite
        // adds nothing, which keeps it from spoiling the later sums.
        const float startDistance = d;
        const float step = glm::length(sq - sp);
        if (std::isfinite(step))
            d += step;
        // The end points stay in the geometry's own space, because the vertex shader applies the
        // model matrix itself.
        instances.push_back({{p.x, p.y, p.z}, {q.x, q.y, q.z}, {startDistance, d}});
    }
    auto* gl = RenderGl::functions();
    // The whole store is replaced at each upload. When no segment is left the old contents remain,
    // but they are not drawn because the count passed on is zero.
    if (!instances.empty() && gl && instanceBuffer) {
        gl->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        instanceBufferBytes = instances.size() * sizeof(Segment);
        gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferBytes),
                         instances.data(), GL_STREAM_DRAW);
    }
}

// False means nothing was drawn because something needed is lacking or the geometry's draw mode
// does not fit. True does not promise visible lines: an empty segment list also gives true.
bool MeshInstanceLineMaterial::drawInstancedLines(Geometry* geometry, Camera* camera,
                                                  const glm::mat4& model)
{
    auto* gl = RenderGl::functions();
    if (!gl || !camera || !geometry || !program || geometry->drawMode != 1)
        return false;
    // Making and filling the buffers binds them: the binding before is the
    // one given back.
    GLint savedArrayBuffer = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    // The buffers have to exist before the update, which uploads just when instanceBuffer has a
    // name.
    ensureInstancedBuffers();
    updateInstancedLineBuffer(geometry, camera, model);
    drawSegments(camera, model, lineVao, quadBuffer, instanceBuffer, instances.size(), true);
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    return true;
}

// Draws `count` segments from a buffer in one of two layouts: with distances a record is a
// Segment, without them it is two end points of three floats, 24 bytes apart. The count is not
// checked against the buffer's size, so the caller must keep the two in step.
bool MeshInstanceLineMaterial::drawSegments(Camera* camera, const glm::mat4& model, uint32_t vao,
                                            uint32_t quad, uint32_t segments, std::size_t count,
                                            bool withDistances)
{
    auto* gl = RenderGl::functions();
    if (!gl || !camera || !program)
        return false;
    const bool drawable = count > 0 && vao && quad && segments;
    const auto instanceCount = static_cast<GLsizei>(count);
    auto bind = [&] {
        gl->glBindVertexArray(vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, quad);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        // Divisor 0 steps through the corners for each vertex, while divisor 1 on the inputs below
        // moves on once per instance. Each instance thus sees four corners and one segment.
        gl->glVertexAttribDivisor(0, 0);
        // glVertexAttribPointer records the buffer bound at the time of the call, so this bind
        // must come after the corner pointer is set and before the segment pointers.
        gl->glBindBuffer(GL_ARRAY_BUFFER, segments);
        // Bare end points leave the distance input at its constant value:
        // only dashes read it.
        const GLuint inputs = withDistances ? 3 : 2;
        const GLsizei stride =
            withDistances ? GLsizei(sizeof(Segment)) : GLsizei(6 * sizeof(float));
        const GLuint counts[3] = {3, 3, 2};
        const std::size_t offsets[3] = {0, 12, 24};
        for (GLuint i = 0; i < inputs; ++i) {
            gl->glEnableVertexAttribArray(i + 1);
            gl->glVertexAttribPointer(i + 1, static_cast<GLint>(counts[i]), GL_FLOAT, GL_FALSE,
                                      stride, reinterpret_cast<const void*>(offsets[i]));
            gl->glVertexAttribDivisor(i + 1, 1);
        }
    };
    drawPasses(*program, camera, model, drawable, bind,
               [&] { gl->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, instanceCount); });
    return true;
}

bool MeshInstanceLineMaterial::drawEndPoints(Camera* camera, const glm::mat4& model,
                                             ShaderProgram& pulling, uint32_t vao, uint32_t ends,
                                             std::size_t count)
{
    // Tested before the count is narrowed to 32 bits below, where a larger value could turn
    // negative and be skipped as an empty range.
    if (count > kMostPulledSegments)
        return false;
    return drawEndPointRuns(camera, model, pulling, vao,
                            {{ends, {0}, {static_cast<int32_t>(count)}}});
}

// Draws ranges of segments from one or more buffer textures. The ranges are checked before any GL
// state is touched, so false means nothing was drawn. Each run needs a first segment for each of
// its counts, and `vao` must hold an element buffer with the 16-bit indices of cornerIndices(),
// since the draw reads its indices from there.
bool MeshInstanceLineMaterial::drawEndPointRuns(Camera* camera, const glm::mat4& model,
                                                ShaderProgram& pulling, uint32_t vao,
                                                const std::vector<EndPointRuns>& runs,
                                                DepthPass depth)
{
    auto* gl = RenderGl::functions();
    if (!gl || !camera)
        return false;
    // Each range is drawn in pieces the corner indices cover, each piece's
    // first corner its base vertex.
    std::vector<std::vector<GLsizei>> counts;
    std::vector<std::vector<GLint>> bases;
    for (const EndPointRuns& run : runs) {
        counts.emplace_back();
        bases.emplace_back();
        for (std::size_t i = 0; i < run.segmentCounts.size(); ++i) {
            if (run.segmentCounts[i] <= 0)
                continue;
            // The limit is tested by subtraction, so no sum can overflow; this works because
            // `start` is already known to be no greater than the limit. A negative first segment
            // turns huge in the cast, but the sign test refuses it.
            const std::size_t start = std::size_t(run.firstSegments[i]);
            if (run.firstSegments[i] < 0 || start > kMostPulledSegments ||
                std::size_t(run.segmentCounts[i]) > kMostPulledSegments - start)
                return false;
            const std::size_t end = start + std::size_t(run.segmentCounts[i]);
            // If the corner indices covered 1000 segments, a range of 2500 from segment 100 would
            // become pieces of 1000, 1000 and 500: index counts 6000, 6000 and 3000, with base
            // vertices 400, 4400 and 8400.
            for (std::size_t first = start; first < end; first += kCornerIndexSegments) {
                counts.back().push_back(GLsizei(6 * std::min(kCornerIndexSegments, end - first)));
                bases.back().push_back(GLint(4 * first));
            }
        }
    }
    // Every piece starts at the first corner index.
    std::size_t pieces = 0;
    // One array of null offsets serves all the multi-draw calls, so it is as long as the longest
    // piece list; a call covers pieces of a single run.
    for (const std::vector<GLsizei>& c : counts)
        pieces = std::max(pieces, c.size());
    const std::vector<const GLvoid*> offsets(pieces, nullptr);
    const bool drawable =
        vao &&
        std::any_of(runs.begin(), runs.end(), [](const EndPointRuns& r) { return r.ends != 0; }) &&
        std::any_of(counts.begin(), counts.end(), [](const auto& c) { return !c.empty(); });
    GLint savedBufferTexture = 0;
    GLint unit = 0;
    bool bound = false;
    // drawPasses() calls this after the look's texture has taken its unit, so the end points get
    // the next free one. Unit 0 is left alone even when no texture took it. The unit is made
    // active before the query, because the binding read is that of the active unit.
    auto bind = [&] {
        bound = true;
        gl->glBindVertexArray(vao);
        unit = std::max(pulling.nextTextureUnit, 1);
        pulling.nextTextureUnit = unit + 1;
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &savedBufferTexture);
        pulling.setUniformInt("u_ends", unit);
    };
    // The software rasteriser sorts every triangle drawn since the last
    // flush into its screen tiles before it fills any of them: a large
    // layer's million segments held some 60 MB of sorted triangles at once.
    // A flush after each `kSegmentsPerFlush` lets it fill and reuse that
    // memory as the draw goes; a graphics card's driver only passes its
    // work on sooner.
    std::size_t sinceFlush = 0;
    auto drawCall = [&] {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (counts[r].empty() || runs[r].ends == 0)
                continue;
            gl->glBindTexture(GL_TEXTURE_BUFFER, runs[r].ends);
            std::size_t from = 0;
            // Pieces gather until the flush limit is reached or the run ends, and `from` marks the
            // first one not yet drawn. With pieces of 1000 segments and a limit of 2500, the third
            // piece sends all three in one call and then flushes. The count carries over between
            // runs and between passes, so many short runs still lead to a flush.
            for (std::size_t piece = 0; piece < counts[r].size(); ++piece) {
                sinceFlush += std::size_t(counts[r][piece]) / 6;
                if (sinceFlush < kSegmentsPerFlush && piece + 1 < counts[r].size())
                    continue;
                gl->glMultiDrawElementsBaseVertex(
                    GL_TRIANGLES, counts[r].data() + from, GL_UNSIGNED_SHORT, offsets.data(),
                    static_cast<GLsizei>(piece + 1 - from), bases[r].data() + from);
                from = piece + 1;
                if (sinceFlush >= kSegmentsPerFlush) {
                    gl->glFlush();
                    sinceFlush = 0;
                }
            }
        }
    };
    drawPasses(pulling, camera, model, drawable, bind, drawCall, depth);
    // If drawPasses() never reached bind, no unit was taken and no binding was saved, so there is
    // nothing to put back.
    if (bound) {
        GLint savedActiveTexture = 0;
        gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &savedActiveTexture);
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(savedBufferTexture));
        gl->glActiveTexture(static_cast<GLenum>(savedActiveTexture));
    }
    return true;
}

// Runs the passes for both drawing routes and leaves the saved GL state as it found it, also when
// nothing is drawable or the program cannot be used. `bind` runs once, after the uniforms are set;
// `drawCall` may run twice, so it must be repeatable.
void MeshInstanceLineMaterial::drawPasses(ShaderProgram& used, Camera* camera,
                                          const glm::mat4& model, bool drawable,
                                          const std::function<void()>& bind,
                                          const std::function<void()>& drawCall, DepthPass depth)
{
    auto* gl = RenderGl::functions();
    GLint savedProgram = 0, savedVao = 0, savedArrayBuffer = 0, savedActiveTexture = 0,
          savedTexture = 0, savedSrcRgb = 0, savedDstRgb = 0, savedSrcAlpha = 0, savedDstAlpha = 0;
    GLboolean savedDepthMask = GL_TRUE;
    GLboolean savedColorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    gl->glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedVao);
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedArrayBuffer);
    const GLboolean savedBlend = gl->glIsEnabled(GL_BLEND);
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &savedDepthMask);
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, savedColorMask);
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &savedSrcRgb);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &savedDstRgb);
    gl->glGetIntegerv(GL_BLEND_SRC_ALPHA, &savedSrcAlpha);
    gl->glGetIntegerv(GL_BLEND_DST_ALPHA, &savedDstAlpha);
    gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &savedActiveTexture);
    // The 2D texture binding belongs to the active unit, so unit 0 is made active to read it and
    // the caller's unit is set again afterwards.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    gl->glActiveTexture(static_cast<GLenum>(savedActiveTexture));

    if (drawable && used.use()) {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The colour pass writes no depth, since its soft edges would otherwise block what is
        // drawn behind them.
        gl->glDepthMask(GL_FALSE);
        // The look's uniform setters write to `program`: for a batch's
        // program they write there while it draws.
        ShaderProgram* own = program;
        program = &used;
        // Unit numbering starts again at zero for this draw; otherwise the units taken by bind
        // callbacks would climb from draw to draw.
        program->nextTextureUnit = 0;
        program->setUniformInt("u_depthPass", 0);
        setCameraUniforms(camera);
        program->setUniformMat4("model", model);
        program->setUniformF("line_width", lineWidth);
        program->setUniformVec2("u_resolution",
                                glm::vec2(camera->viewportWidth, camera->viewportHeight));
        setDiffuseUniform();
        setDiffuseTexture(texture);
        setDashUniforms(dotted, dashSize, gapSize);
        program = own;
        bind();
        // Here the smallest depth ends up in the colour target: where strokes at 0.4 and 0.7
        // overlap, red keeps 0.4. GL_MIN ignores the blend factors but does take in what the
        // target already holds, so the target has to start with larger values. Blending must stay
        // enabled, and the caller's blend equation is restored right after the draw.
        if (depth == DepthPass::NearestIntoColour) {
            GLint savedEquationRgb = GL_FUNC_ADD, savedEquationAlpha = GL_FUNC_ADD;
            gl->glGetIntegerv(GL_BLEND_EQUATION_RGB, &savedEquationRgb);
            gl->glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &savedEquationAlpha);
            gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            gl->glBlendEquation(GL_MIN);
            used.setUniformInt("u_depthPass", 2);
            drawCall();
            used.setUniformInt("u_depthPass", 0);
            gl->glBlendEquationSeparate(static_cast<GLenum>(savedEquationRgb),
                                        static_cast<GLenum>(savedEquationAlpha));
        } else {
            drawCall();
            // A second draw fills in depth alone, with colour writes masked, and only if the
            // caller had depth writes on. The fragment shader then drops fragments under half
            // alpha, so for an opaque colour of width 2 depth covers the stroke up to 1 pixel from
            // its centre line.
            if (savedDepthMask && depth == DepthPass::Draw) {
                gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                gl->glDepthMask(GL_TRUE);
                used.setUniformInt("u_depthPass", 1);
                drawCall();
                used.setUniformInt("u_depthPass", 0);
            }
        }
    }

    // The element buffer needs no saving of its own, because that binding belongs to the vertex
    // array restored here.
    gl->glUseProgram(static_cast<GLuint>(savedProgram));
    gl->glBindVertexArray(static_cast<GLuint>(savedVao));
    gl->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedArrayBuffer));
    if (savedBlend)
        gl->glEnable(GL_BLEND);
    else
        gl->glDisable(GL_BLEND);
    gl->glDepthMask(savedDepthMask);
    gl->glColorMask(savedColorMask[0], savedColorMask[1], savedColorMask[2], savedColorMask[3]);
    // Colour and alpha factors are restored separately, as the caller may have set them apart,
    // while the passes above use one pair for both.
    gl->glBlendFuncSeparate(static_cast<GLenum>(savedSrcRgb), static_cast<GLenum>(savedDstRgb),
                            static_cast<GLenum>(savedSrcAlpha), static_cast<GLenum>(savedDstAlpha));
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    // The active unit goes back last, after the restore on unit 0 has changed it.
    gl->glActiveTexture(static_cast<GLenum>(savedActiveTexture));
}
