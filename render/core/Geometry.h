#pragma once
// Vertex data of one scene node: named attribute arrays and an index array
// in main memory, the buffers they are uploaded into, and one vertex array
// object tied to the context that drew last. GPU objects are made in the
// context that is current at `generate`, or at the first draw when none is.

#include "render/core/AttributeValues.h"
#include "render/core/DrawnValue.h"
#include "render/core/GeometryAttribute.h"
#include "render/core/IndexValues.h"
#include "render/core/SparseAttribute.h"

#include "geometry/Aabb.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

class QOpenGLContext;

// Normals, texture coordinates and colours: often one value for every
// vertex, then held as that value (AttributeValues).
template <typename T> using RepeatableAttribute = GeometryAttribute<T, AttributeValues<T>>;
// The points, whose size and place count as drawn edits.
using PointAttribute = GeometryAttribute<glm::vec3, DrawnVector<glm::vec3>>;

class Geometry
{
public:
    static constexpr uint32_t kTriangles = 4; // GL_TRIANGLES
    static constexpr uint32_t kLines = 1;     // GL_LINES

    Geometry();
    // Copies the arrays (with no buffers) and the handle values, which the
    // copy does not own (it never gives them back); `clone` uploads the
    // copy's own buffers.
    Geometry(const Geometry& other);
    Geometry& operator=(const Geometry&) = delete;
    // Calls no OpenGL: the names this geometry made go to the deferred-release
    // list of the context they were made in (GlNameRelease).
    virtual ~Geometry();

    // A new geometry of the same class, uploaded with (true, true).
    virtual Geometry* clone() const;
    // The class name, which the scene file stores and the vertex-colour
    // materials test.
    virtual const char* className() const { return "Geometry"; }

    // Uploads the arrays into buffers of the current context and recomputes
    // the bounds. Without a context the bounds are recomputed now and the
    // upload waits for the first `bindVertexArray`.
    void generate(bool reupload, bool keepOldHandles);
    // Binds a vertex array of this geometry valid in the current context,
    // making one (and doing any waiting upload) when needed. False without a
    // context or when no vertex array could be made.
    bool bindVertexArray();
    // Recomputes `bounds` from `position`; no OpenGL call.
    void updateBoundingBox();
    // The positions in drawing order (through `indices` when there are any).
    // Throws std::out_of_range for an index beyond the positions.
    std::vector<glm::vec3> getTriangleList() const;
    // Deletes the buffers and, in its own context, the vertex array (listed
    // for its context otherwise); the next draw uploads again. Needs the
    // owning context (or one sharing with it).
    void releaseGpuObjects();
    bool hasPendingUpload() const { return uploadPending; }

    // Create (and fill) the attribute's buffer when it has none, then bind it
    // as GL_ARRAY_BUFFER. Need a current context.
    static void ensureBuffer(GeometryAttribute<float>& attribute);
    static void ensureBuffer(GeometryAttribute<glm::vec2>& attribute);
    static void ensureBuffer(PointAttribute& attribute);
    static void ensureBuffer(GeometryAttribute<glm::vec4>& attribute);
    static void ensureBuffer(RepeatableAttribute<glm::vec2>& attribute);
    static void ensureBuffer(RepeatableAttribute<glm::vec3>& attribute);

    PointAttribute position{AttributeName::Position, true};
    RepeatableAttribute<glm::vec3> normal{AttributeName::Normal, false};
    RepeatableAttribute<glm::vec2> uv{AttributeName::Uv, false};
    RepeatableAttribute<glm::vec3> color{AttributeName::Color, false};
    SparseAttribute<float> ao{AttributeName::Ao};
    GeometryAttribute<float> face_id{AttributeName::FaceId, false};
    SparseAttribute<glm::vec4> tangent{AttributeName::Tangent};
    // Often 0, 1, 2, ...: then held as the count (IndexValues).
    GeometryAttribute<uint32_t, IndexValues> indices{AttributeName::Indices, false};

    uint32_t vao = 0;
    QOpenGLContext* ownerContext = nullptr;
    uint32_t indexBuffer = 0;
    DrawnValue<uint32_t> drawMode = kTriangles;
    // Counts the calls of `generate`, which every filler makes after
    // changing the arrays: a drawing that keeps a copy of them (a layer's
    // line batch) sees from it that the copy is stale.
    uint32_t revision = 0;
    glm::AABB bounds;

private:
    void upload(bool reupload, bool keepOldHandles);
    // Lists the vertex array for deletion in the context that made it.
    void dropVertexArrayLater();

    // The context the buffers were made in, and whether `vao` and
    // `indexBuffer` are this geometry's own (a copy starts with its
    // source's values).
    QOpenGLContext* bufferContext = nullptr;
    bool ownsVao = false;
    bool ownsIndexBuffer = false;

    bool uploadPending = false;
    bool pendingReupload = false;
    bool pendingKeepHandles = false;
};
