/*
 * Moves the data queued in the preview's private state into the GL objects recorded in its
 * PreviewGl member, and deletes those objects again. runPreviewUploads runs the steps in turn;
 * each looks at its own queue, dirty flag or last uploaded item and skips work that is already
 * done. Meshes pass through uploadPreviewMesh, which creates GL names on first use and refills
 * them later. When a context limit is exceeded, meshes and collision data throw, while the display
 * texture and the board map fall back to a simpler look. The context must be current throughout.
 */
#include "simulation/preview/PreviewUpload.h"

#include "simulation/preview/PreviewGlState.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <stdexcept>

namespace cutsim {

namespace {

// Draw counts are signed 32-bit values in GL, and the shader casts region offsets to int, so a
// count may be at most 2^31 - 1; hence the tests with >=.
constexpr std::uint64_t kDrawLimit = std::uint64_t{1} << 31;

// Each queued entry replaces the whole mesh of one brick, and bricks without an entry keep theirs.
// The queue is cleared only after the loop, so entries stay queued if a mesh is refused with an
// exception.
void uploadBricks(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d)
{
    PreviewGl& g = d.gl;
    // The drop has to come first: done after the loop, it would delete the meshes uploaded in this
    // same call.
    if (d.dropBrickMeshes) {
        for (auto& [index, mesh] : g.brickMeshes) {
            deletePreviewMesh(gl, mesh);
        }
        g.brickMeshes.clear();
        d.dropBrickMeshes = false;
    }
    for (auto& [index, mesh] : d.pendingBricks) {
        // An empty mesh means the brick has nothing left to draw. The lookup uses find because
        // operator[] would add an entry for a brick that had none.
        if (mesh.indices.empty()) {
            const auto found = g.brickMeshes.find(index);
            if (found != g.brickMeshes.end()) {
                deletePreviewMesh(gl, found->second);
                g.brickMeshes.erase(found);
            }
            continue;
        }
        uploadPreviewMesh(gl, g.brickMeshes[index], mesh.vertices, mesh.indices);
    }
    d.pendingBricks.clear();
}

// Packs the region lists into the two textures that regionAtDepth reads: one texel per column with
// the offset and count of its regions, and one flat buffer of (z, mask) pairs. Columns with 2, 0
// and 3 regions become (0,2), (2,0) and (2,3). The frame must hold columnsX times columnsY columns
// with x running fastest, and each column's regions in rising z, or the shader's search finds the
// wrong mask.
void uploadCollisionFrame(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
                          const PreviewGlLimits& limits)
{
    PreviewGl& g = d.gl;
    if (d.pendingCollisionFrame && d.pendingCollisionFrame != g.uploadedCollisionFrame) {
        const tridexel::CollisionFrame& frame = *d.pendingCollisionFrame;
        const auto maxSize = static_cast<std::uint64_t>(std::max(limits.maxTextureSize, 0));
        if (frame.columnsX > maxSize || frame.columnsY > maxSize) {
            throw std::runtime_error("TriDexel collision map exceeds OpenGL texture limit");
        }
        std::vector<GLuint> entries;
        entries.reserve(frame.columns.size() * 2);
        std::vector<GLfloat> points;
        std::uint64_t offset = 0;
        for (const auto& column : frame.columns) {
            const std::uint64_t count = column.size();
            if (offset + count >= kDrawLimit) {
                throw std::runtime_error("TriDexel region boundary buffer is too large");
            }
            entries.push_back(static_cast<GLuint>(offset));
            entries.push_back(static_cast<GLuint>(count));
            for (const tridexel::Region& r : column) {
                points.push_back(r.z);
                points.push_back(static_cast<GLfloat>(r.mask));
            }
            // Counted in regions, not floats: a region is two floats but one RG32F texel, the unit
            // of both the shader's fetches and the texture buffer limit.
            offset += count;
        }
        const auto maxBuffer = static_cast<std::uint64_t>(std::max(limits.maxTextureBufferSize, 0));
        if (offset > maxBuffer) {
            throw std::runtime_error("TriDexel regions exceed OpenGL texture buffer limit");
        }
        // The added pair belongs to no column: with every count at 0, regionAtDepth never fetches
        // it.
        if (points.empty()) {
            points = {0.0f, 0.0f}; // never an empty buffer
        }
        if (g.collisionColumnsTexture == 0) {
            gl.glGenTextures(1, &g.collisionColumnsTexture);
        }
        if (g.regionBoundaryTexture == 0) {
            gl.glGenTextures(1, &g.regionBoundaryTexture);
        }
        if (g.regionBoundaryBuffer == 0) {
            gl.glGenBuffers(1, &g.regionBoundaryBuffer);
        }
        gl.glActiveTexture(GL_TEXTURE1);
        gl.glBindTexture(GL_TEXTURE_2D, g.collisionColumnsTexture);
        // Integer textures cannot be filtered linearly, and the default minifying filter expects
        // mipmaps that are not supplied; either would leave the texture incomplete.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const auto width = static_cast<GLsizei>(frame.columnsX);
        const auto height = static_cast<GLsizei>(frame.columnsY);
        const PixelUnpackState unpack = resetPixelUnpack(gl);
        if (g.collisionTextureWidth != frame.columnsX ||
            g.collisionTextureHeight != frame.columnsY) {
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32UI, width, height, 0, GL_RG_INTEGER,
                            GL_UNSIGNED_INT, entries.data());
            g.collisionTextureWidth = frame.columnsX;
            g.collisionTextureHeight = frame.columnsY;
        } else {
            gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RG_INTEGER,
                               GL_UNSIGNED_INT, entries.data());
        }
        restorePixelUnpack(gl, unpack);
        gl.glActiveTexture(GL_TEXTURE2);
        gl.glBindTexture(GL_TEXTURE_BUFFER, g.regionBoundaryTexture);
        gl.glBindBuffer(GL_TEXTURE_BUFFER, g.regionBoundaryBuffer);
        gl.glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(GLfloat)),
                        points.data(), GL_DYNAMIC_DRAW);
        gl.glTexBuffer(GL_TEXTURE_BUFFER, GL_RG32F, g.regionBoundaryBuffer);
        // uploadDisplayTexture and uploadPcbMap bind to the active unit without choosing one, so
        // unit 0 is selected again. The collision textures stay bound on units 1 and 2.
        gl.glActiveTexture(GL_TEXTURE0);
        g.uploadedCollisionFrame = d.pendingCollisionFrame;
    }
    d.pendingCollisionFrame.reset();
}

// The order shank, collar, holder fixes what each index of removedRegionMeshes holds;
// uploadToolMeshes uses the same order for assemblyMeshes. A part without geometry is uploaded
// too, since that sets its count to 0 and so removes the previous shape.
void uploadRemovedRegions(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d)
{
    PreviewGl& g = d.gl;
    if (d.pendingRemovedRegions && d.pendingRemovedRegions != g.uploadedRemovedRegions) {
        const tridexel::RemovedRegionMesh& regions = *d.pendingRemovedRegions;
        const tridexel::SurfaceMesh* parts[3] = {&regions.shank, &regions.collar, &regions.holder};
        for (int p = 0; p < 3; ++p) {
            uploadPreviewMesh(gl, g.removedRegionMeshes[p], parts[p]->vertices, parts[p]->indices);
        }
        g.uploadedRemovedRegions = d.pendingRemovedRegions;
    }
    d.pendingRemovedRegions.reset();
}

// Turns the path into line vertices, two per segment in path order, so segment i owns vertices 2i
// and 2i + 1. The path is recorded as uploaded only at the end, so after an exception from either
// mesh the next call tries again.
void uploadToolpath(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d)
{
    PreviewGl& g = d.gl;
    auto path = d.engine.toolpath();
    if (!path || path == g.uploadedToolpath) {
        return;
    }
    std::vector<tridexel::SurfaceVertex> vertices;
    vertices.reserve(path->size() * 2);
    const glm::vec3 rapid(1.0f, 0.65f, 0.1f);
    const glm::vec3 feed(0.1f, 0.65f, 1.0f);
    for (const tridexel::PathSegment& segment : *path) {
        const glm::vec3 colour = segment.rapid ? rapid : feed;
        vertices.push_back({segment.start, colour});
        vertices.push_back({segment.end, colour});
    }
    uploadPreviewMesh(gl, g.pathMesh, vertices, {});

    // A burn leaves its mark on the face it burns, which the beam's own
    // cut (a flat end at that height) does not change: the mark is drawn
    // just above it, so that the face does not hide it.
    const glm::vec3 scorch(0.16f, 0.10f, 0.05f);
    const glm::vec3 lift(0.0f, 0.0f, 0.02f);
    std::vector<tridexel::SurfaceVertex> burns;
    g.burnSegments.clear();
    for (std::size_t i = 0; i < path->size(); ++i) {
        const tridexel::PathSegment& segment = (*path)[i];
        if (!segment.burn) {
            continue;
        }
        burns.push_back({segment.start + lift, scorch});
        burns.push_back({segment.end + lift, scorch});
        // Maps burn lines back to the path: line k of burnMesh comes from segment burnSegments[k].
        // With burns at segments 1 and 3 the list is {1, 3}, and vertices 2 and 3 of the mesh show
        // segment 3.
        g.burnSegments.push_back(i);
    }
    if (burns.empty()) {
        g.burnMesh.count = 0; // a job without a laser's burn
    } else {
        uploadPreviewMesh(gl, g.burnMesh, burns, {});
    }
    g.uploadedToolpath = std::move(path);
}

void uploadDisplayTexture(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
                          const PreviewGlLimits& limits)
{
    if (!d.displayTextureDirty) {
        return;
    }
    PreviewGl& g = d.gl;
    if (g.displayTextureId == 0) {
        gl.glGenTextures(1, &g.displayTextureId);
    }
    gl.glBindTexture(GL_TEXTURE_2D, g.displayTextureId);
    // Only level 0 is uploaded, so the filter must be one without mipmaps. GL_REPEAT lets linear
    // filtering at a tile's edge blend with the opposite edge, which suits the fract in
    // sampleTile.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const PixelUnpackState unpack = resetPixelUnpack(gl);
    // A picture larger than the context takes shows the checker instead.
    const bool fits = d.displayTextureWidth <= limits.maxTextureSize &&
                      d.displayTextureHeight <= limits.maxTextureSize;
    static const std::uint8_t checker[16] = {255, 255, 255, 255, 190, 190, 190, 255,
                                             190, 190, 190, 255, 255, 255, 255, 255};
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fits ? d.displayTextureWidth : 2,
                    fits ? d.displayTextureHeight : 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    fits ? d.displayTexture.data() : checker);
    restorePixelUnpack(gl, unpack);
    d.displayTextureDirty = false;
}

// Takes the map out of the queue whatever happens next and first marks the old one invalid, so
// pcbMapValid is true only when the texture was filled from the latest map. Cells are stored as
// normalised bytes, which pcbCell turns back with round(r * 255): byte 3 is sampled as 3/255 and
// comes out as 3.
void uploadPcbMap(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
                  const PreviewGlLimits& limits)
{
    if (!d.pendingPcbMap) {
        return;
    }
    const tridexel::PcbMapImage map = std::move(*d.pendingPcbMap);
    d.pendingPcbMap.reset();
    PreviewGl& g = d.gl;
    g.pcbMapValid = false;
    const auto width = static_cast<std::int64_t>(map.countX);
    const auto height = static_cast<std::int64_t>(map.countY);
    const bool sameSize = width == g.pcbTextureWidth && height == g.pcbTextureHeight;
    if (!sameSize && (limits.maxTextureSize < 1 || limits.maxTextureSize < width ||
                      limits.maxTextureSize < height)) {
        return; // the copper look without the map
    }
    // Rows hold one byte per cell, so the row alignment matters: at GL's default of 4, a row 5
    // cells wide would be read with a stride of 8.
    const PixelUnpackState unpack = resetPixelUnpack(gl);
    if (g.pcbTexture == 0) {
        gl.glGenTextures(1, &g.pcbTexture);
        gl.glBindTexture(GL_TEXTURE_2D, g.pcbTexture);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        gl.glBindTexture(GL_TEXTURE_2D, g.pcbTexture);
    }
    if (sameSize) {
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width),
                           static_cast<GLsizei>(height), GL_RED, GL_UNSIGNED_BYTE,
                           map.cells.data());
        g.pcbSpacing = map.cell;
        g.pcbMapValid = true;
    } else {
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height), 0, GL_RED, GL_UNSIGNED_BYTE,
                        map.cells.data());
        // glTexImage2D returns no result, so the size is read back and the map counts only if GL
        // reports the size asked for. The stored figures are GL's own, which makes the next
        // sameSize test compare with the storage that exists.
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &g.pcbTextureWidth);
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &g.pcbTextureHeight);
        if (g.pcbTextureWidth == width && g.pcbTextureHeight == height) {
            g.pcbSpacing = map.cell;
            g.pcbMapValid = true;
        }
    }
    restorePixelUnpack(gl, unpack);
}

bool sameFloat(float a, float b)
{
    return a == b; // a NaN never equals: the meshes are rebuilt
}

// Only the fields compared here cause a rebuild. A further Status field that shapes the tool or
// its assembly has to be added, or the old meshes stay in use after it changes.
bool toolChanged(const tridexel::MillingTridexel::Status& a,
                 const tridexel::MillingTridexel::Status& b)
{
    return a.toolRoundTip != b.toolRoundTip || a.toolTapered != b.toolTapered ||
           a.toolAngleFromCornerRadius != b.toolAngleFromCornerRadius ||
           a.toolMechanical != b.toolMechanical || a.toolNumber != b.toolNumber ||
           !sameFloat(a.toolDiameter, b.toolDiameter) || !sameFloat(a.fluteLength, b.fluteLength) ||
           !sameFloat(a.shankDiameter, b.shankDiameter) ||
           !sameFloat(a.shoulderLength, b.shoulderLength) ||
           !sameFloat(a.tipDiameter, b.tipDiameter) || !sameFloat(a.toolAngle, b.toolAngle);
}

void uploadToolMeshes(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d)
{
    PreviewGl& g = d.gl;
    // While the tool is not valid the last meshes are kept. A count of 0 forces a build even when
    // toolStatus equals the current status, as it can after releasePreviewGl.
    if (!d.status.toolValid || (g.toolMesh.count != 0 && !toolChanged(d.status, d.toolStatus))) {
        return;
    }
    const tridexel::SurfaceMesh tool = tridexel::MillingTridexel::toolSurface(d.status);
    uploadPreviewMesh(gl, g.toolMesh, tool.vertices, tool.indices);
    const tridexel::ToolAssemblySurface assembly =
        tridexel::MillingTridexel::toolAssemblySurface(d.status);
    const tridexel::SurfaceMesh* parts[3] = {&assembly.shank, &assembly.collar, &assembly.holder};
    for (int p = 0; p < 3; ++p) {
        uploadPreviewMesh(gl, g.assemblyMeshes[p], parts[p]->vertices, parts[p]->indices);
    }
    d.toolStatus = d.status;
}

void deleteTexture(QOpenGLFunctions_4_1_Core& gl, unsigned& name)
{
    if (name != 0) {
        gl.glDeleteTextures(1, &name);
        name = 0;
    }
}

} // namespace

// Replaces the whole content of a mesh. Without indices the count is the number of vertices, as
// for the tool path lines; with indices it is the number of indices. The limit is tested before
// the mesh is touched, so a refused upload leaves the old one drawable. The vertex array stays
// bound on return.
void uploadPreviewMesh(QOpenGLFunctions_4_1_Core& gl, PreviewGpuMesh& mesh,
                       const std::vector<tridexel::SurfaceVertex>& vertices,
                       const std::vector<std::uint32_t>& indices)
{
    const std::uint64_t count = indices.empty() ? vertices.size() : indices.size();
    if (count >= kDrawLimit) {
        throw std::runtime_error("TriDexel preview mesh exceeds the OpenGL draw limit");
    }
    static_assert(sizeof(tridexel::SurfaceVertex) == 24, "vertices are 24 bytes");
    if (mesh.vao == 0) {
        gl.glGenVertexArrays(1, &mesh.vao);
        gl.glGenBuffers(1, &mesh.vbo);
        gl.glGenBuffers(1, &mesh.ibo);
    }
    // The vertex array has to be bound first, because it records the element buffer binding and
    // the attribute pointers made below.
    gl.glBindVertexArray(mesh.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    gl.glBufferData(GL_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(vertices.size() * sizeof(tridexel::SurfaceVertex)),
                    vertices.empty() ? nullptr : vertices.data(), GL_DYNAMIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.empty() ? nullptr : indices.data(), GL_DYNAMIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    gl.glEnableVertexAttribArray(1);
    // The normal or colour follows the 12 bytes of position.
    gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    mesh.count = static_cast<int>(count);
}

void deletePreviewMesh(QOpenGLFunctions_4_1_Core& gl, PreviewGpuMesh& mesh)
{
    if (mesh.vao != 0) {
        gl.glDeleteVertexArrays(1, &mesh.vao);
    }
    for (unsigned* buffer : {&mesh.vbo, &mesh.ibo}) {
        if (*buffer != 0) {
            gl.glDeleteBuffers(1, buffer);
        }
    }
    // With the names back at 0, a later uploadPreviewMesh on this record creates new objects
    // instead of using deleted ones.
    mesh = PreviewGpuMesh{};
}

// A glLimits callback in the context gets GL's figures and its answer replaces them, so the upload
// steps must use this result rather than query GL themselves.
PreviewGlLimits previewGlLimits(QOpenGLFunctions_4_1_Core& gl, const PreviewContext& context)
{
    PreviewGlLimits reported;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported.maxTextureSize);
    gl.glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &reported.maxTextureBufferSize);
    return context.glLimits ? context.glLimits(reported) : reported;
}

// An exception from one step skips those after it, but their data stays queued, since each step
// clears only its own.
void runPreviewUploads(QOpenGLFunctions_4_1_Core& gl, MillingTridexelPreview::Private& d,
                       const PreviewGlLimits& limits)
{
    uploadBricks(gl, d);
    uploadCollisionFrame(gl, d, limits);
    uploadRemovedRegions(gl, d);
    uploadToolpath(gl, d);
    uploadDisplayTexture(gl, d, limits);
    uploadPcbMap(gl, d, limits);
    uploadToolMeshes(gl, d);
}

// Resetting the record also forgets what was uploaded, so the tool path and a valid tool are sent
// again by the next uploads. Bricks, collision data, removed regions, the board map and the
// display texture are not: they have to be queued or marked dirty anew before drawing again.
void releasePreviewGl(QOpenGLFunctions_4_1_Core& gl, PreviewGl& g)
{
    if (g.program != 0) {
        gl.glDeleteProgram(g.program);
    }
    for (auto& [index, mesh] : g.brickMeshes) {
        deletePreviewMesh(gl, mesh);
    }
    deletePreviewMesh(gl, g.toolMesh);
    deletePreviewMesh(gl, g.pathMesh);
    deletePreviewMesh(gl, g.burnMesh);
    for (int p = 0; p < 3; ++p) {
        deletePreviewMesh(gl, g.assemblyMeshes[p]);
        deletePreviewMesh(gl, g.removedRegionMeshes[p]);
    }
    deleteTexture(gl, g.collisionColumnsTexture);
    deleteTexture(gl, g.regionBoundaryTexture);
    deleteTexture(gl, g.displayTextureId);
    deleteTexture(gl, g.pcbTexture);
    deleteTexture(gl, g.depthColorTexture);
    if (g.regionBoundaryBuffer != 0) {
        gl.glDeleteBuffers(1, &g.regionBoundaryBuffer);
    }
    if (g.depthFramebuffer != 0) {
        gl.glDeleteFramebuffers(1, &g.depthFramebuffer);
    }
    if (g.depthRenderbuffer != 0) {
        gl.glDeleteRenderbuffers(1, &g.depthRenderbuffer);
    }
    g = PreviewGl{};
}

} // namespace cutsim
