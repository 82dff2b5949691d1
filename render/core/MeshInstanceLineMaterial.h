#pragma once
// Line geometry drawn as screen-space strokes of a fixed pixel width: one
// instanced quad per segment, with soft edges, round caps and dashes that
// run on along the polyline.

#include "render/core/MeshBasicLineMaterial.h"

class QOpenGLContext;

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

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
};
