#pragma once
// Line geometry drawn as screen-space strokes of a fixed pixel width: one
// instanced quad per segment, with soft edges, round caps and dashes that
// run on along the polyline.

#include "render/core/MeshBasicLineMaterial.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QOpenGLContext;
class ShaderProgram;
struct ShaderSources;

class MeshInstanceLineMaterial : public MeshBasicLineMaterial
{
public:
    // One segment as the instance buffer holds it (32 bytes).
    struct Segment
    {
        float start[3];
        float end[3];
        float distance[2];
    };

    MeshInstanceLineMaterial(const glm::vec3& colour, const std::string& texturePath);
    ~MeshInstanceLineMaterial() override;

    void generate() override;
    Material* clone() override;

    void ensureInstancedBuffers();
    // Rebuilds `instances` for the geometry as the camera sees it and uploads
    // them (when a context is current).
    void updateInstancedLineBuffer(Geometry* geometry, Camera* camera, const glm::mat4& model);
    // Draws the segments with the mesh's world matrix, restoring all GL state
    // it changes. False when an argument or the program is missing or the
    // geometry is not drawn as lines.
    bool drawInstancedLines(Geometry* geometry, Camera* camera, const glm::mat4& model);
    // Draws `count` segments from buffers made elsewhere with this
    // material's look, as `drawInstancedLines` draws its own: `vao` gets the
    // unit quad from `quad` and the segments from `segments`, which holds
    // either `Segment` records or, when `withDistances` is false, bare pairs
    // of end points (for lines that are not dotted). Restores all GL state
    // it changes; false when the program or an argument is missing.
    bool drawSegments(Camera* camera, const glm::mat4& model, uint32_t vao, uint32_t quad,
                      uint32_t segments, std::size_t count, bool withDistances);

    // The texts of a program that draws bare end points from a buffer
    // texture (two RGB32F texels a segment) in indexed draws of plain
    // vertices, four a segment, with the pixels of `drawSegments` without
    // distances.
    static std::shared_ptr<const ShaderSources> endPointSources();
    // The same for a look without a texture: the same pixels, with less
    // for each triangle to carry.
    static std::shared_ptr<const ShaderSources> plainEndPointSources();
    // The corner indices those draws take, for `kCornerIndexSegments`
    // segments: the two triangles of segment s are 4s + {0, 1, 2, 2, 1, 3}.
    // A longer range is drawn in pieces, each from its own base vertex.
    static constexpr std::size_t kCornerIndexSegments = 1u << 14;
    static std::vector<std::uint16_t> cornerIndices();
    // The segments drawn between two flushes of a long pulled draw: each
    // flush costs the software rasteriser a pass over the target, so half
    // as many kept a panning frame of a large layer a fifth slower.
    static constexpr std::size_t kSegmentsPerFlush = 2 * kCornerIndexSegments;
    // The most segments `drawEndPoints` takes: the index of every corner,
    // four a segment, must be a GLint.
    static constexpr std::size_t kMostPulledSegments = 0x7fffffff / 4;
    // Draws `count` segments whose end points the buffer texture `ends`
    // holds with `pulling` (built from `endPointSources`) and this
    // material's look; `vao` must have no inputs enabled and
    // `cornerIndices` as its element buffer (unsigned shorts). Restores
    // all GL state it changes; false when an argument is missing or
    // `count` is over `kMostPulledSegments`.
    bool drawEndPoints(Camera* camera, const glm::mat4& model, ShaderProgram& pulling, uint32_t vao,
                       uint32_t ends, std::size_t count);
    // Ranges of segments of one buffer texture of end points.
    struct EndPointRuns
    {
        uint32_t ends = 0;
        std::vector<int32_t> firstSegments;
        std::vector<int32_t> segmentCounts;
    };
    // What a draw does about depth: the depth pass after the colour pass
    // (when depth writes are on), no depth pass, or only the depth pass
    // as the nearest depth of each pixel into a float colour target
    // (LineDepthCache).
    enum class DepthPass {
        Draw,
        Skip,
        NearestIntoColour,
    };
    // Draws the ranges of each buffer texture as `drawEndPoints` draws one,
    // in the order given; no range may reach past `kMostPulledSegments`.
    bool drawEndPointRuns(Camera* camera, const glm::mat4& model, ShaderProgram& pulling,
                          uint32_t vao, const std::vector<EndPointRuns>& runs,
                          DepthPass depth = DepthPass::Draw);

    uint32_t lineVao = 0;
    uint32_t quadBuffer = 0;
    uint32_t instanceBuffer = 0;
    // The contexts the vertex array and the two buffers were made in, with
    // their serial numbers (GlNameRelease): a context made at a dead one's
    // address is another context.
    QOpenGLContext* lineVaoContext = nullptr;
    QOpenGLContext* bufferContext = nullptr;
    std::uint64_t lineVaoContextSerial = 0;
    std::uint64_t bufferContextSerial = 0;
    std::size_t instanceBufferBytes = 0;
    std::vector<Segment> instances;

private:
    // The colour pass and, when depth is written, the depth pass of one
    // draw with `used` and this look's uniforms; `bind` binds the inputs
    // once, `drawCall` draws. Gives back all GL state it changes.
    void drawPasses(ShaderProgram& used, Camera* camera, const glm::mat4& model, bool drawable,
                    const std::function<void()>& bind, const std::function<void()>& drawCall,
                    DepthPass depth = DepthPass::Draw);
};
