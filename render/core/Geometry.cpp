/*
 * Keeps the GPU copy of a mesh in step with its CPU arrays. generate uploads at once when GL
 * functions are available and otherwise records a pending upload, which bindVertexArray carries
 * out at the next draw. Buffers are reused across contexts, but a vertex array belongs to one
 * context, so bindVertexArray makes a new one when the context changes. Ownership flags separate
 * names made here from names copied from another geometry, and names that cannot be deleted on the
 * spot go to GlNameRelease.
 */
#include "render/core/Geometry.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>

#include <glm/common.hpp>

#include <iostream>
#include <vector>

namespace {

// The foreign-VAO notice is written once per run of the program.
bool vaoNoticeWritten = false;

// The overloads give one call for every kind of storage. Plain arrays are uploaded in place;
// `written` is used just by the compact forms and must outlive the upload, since the returned
// pointer may point into it.
template <typename T> const T* uploadedElements(const std::vector<T>& values, std::vector<T>&)
{
    return values.data();
}

template <typename T> const T* uploadedElements(const DrawnVector<T>& values, std::vector<T>&)
{
    return values.data();
}

const std::uint32_t* uploadedElements(const IndexValues& values,
                                      std::vector<std::uint32_t>& written)
{
    // A sequence stands for 0, 1, 2 and so on, and is written out here: a size of 4 gives 0, 1, 2,
    // 3.
    if (!values.isSequence())
        return values.data();
    written.resize(values.size());
    for (std::size_t k = 0; k < written.size(); ++k)
        written[k] = static_cast<std::uint32_t>(k);
    return written.data();
}

// A compact array is uploaded from a copy written out for the upload only:
// the geometry keeps the compact form.
template <typename T>
const T* uploadedElements(const AttributeValues<T>& values, std::vector<T>& written)
{
    if (!values.isRepeated())
        return values.data();
    written.assign(values.size(), values.repeatedValue());
    return written.data();
}

// Creates and fills the buffer only while its name is 0, and leaves it bound either way. Later
// changes to the data do not reach an existing buffer; that takes a re-upload.
template <typename T, typename V> void ensureBufferOf(GeometryAttribute<T, V>& attribute)
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return;
    if (attribute.buffer == 0) {
        std::vector<T> written;
        gl->glGenBuffers(1, &attribute.buffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, attribute.buffer);
        gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(attribute.byteSize()),
                         attribute.data.empty() ? nullptr
                                                : uploadedElements(attribute.data, written),
                         GL_DYNAMIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, attribute.buffer);
}

// An existing buffer is kept unless `reupload` is set; then it is deleted and made anew under a
// fresh name instead of being refilled.
template <typename T, typename V>
void uploadAttribute(QOpenGLFunctions_4_1_Core* gl, GeometryAttribute<T, V>& attribute,
                     bool reupload)
{
    if (attribute.buffer != 0 && !reupload)
        return;
    if (attribute.buffer != 0)
        gl->glDeleteBuffers(1, &attribute.buffer);
    attribute.buffer = 0;
    ensureBufferOf(attribute);
}

} // namespace

Geometry::Geometry() = default;

// Copies the vertex array and index buffer names but not the flags that mark them as owned, nor
// `bufferContext` or the pending state; those start from their defaults.
Geometry::Geometry(const Geometry& other)
    : position(other.position), normal(other.normal), uv(other.uv), color(other.color),
      ao(other.ao), face_id(other.face_id), tangent(other.tangent), indices(other.indices),
      vao(other.vao), ownerContext(other.ownerContext), indexBuffer(other.indexBuffer),
      drawMode(other.drawMode), bounds(other.bounds)
{
}

// The destructor may run where no context, or another one, is current, so
// the names wait for their own context's next frame.
Geometry::~Geometry()
{
    // The two contexts can differ: bindVertexArray moves `ownerContext` along with a new vertex
    // array, while the buffers stay with the context of the last upload.
    QOpenGLContext* buffers = bufferContext ? bufferContext : ownerContext;
    for (uint32_t name : {position.buffer, normal.buffer, uv.buffer, color.buffer, ao.buffer(),
                          face_id.buffer, tangent.buffer()})
        GlNameRelease::later(buffers, GlNameRelease::Kind::Buffer, name);
    if (ownsIndexBuffer)
        GlNameRelease::later(buffers, GlNameRelease::Kind::Buffer, indexBuffer);
    dropVertexArrayLater();
}

void Geometry::dropVertexArrayLater()
{
    // Clearing the flag makes a second call do nothing, so a name is not queued twice. `vao` keeps
    // its old value, and callers that go on using the object replace or zero it.
    if (ownsVao)
        GlNameRelease::later(ownerContext, GlNameRelease::Kind::VertexArray, vao);
    ownsVao = false;
}

Geometry* Geometry::clone() const
{
    auto* copy = new Geometry(*this);
    // The names copied from the source must survive, so the upload is told to overwrite them
    // without deleting.
    copy->generate(true, true);
    return copy;
}

void Geometry::generate(bool reupload, bool keepOldHandles)
{
    ++revision;
    drawn_edits::edited();
    // Example: a clone made without a context waits with its handles kept. If generate(true,
    // false) then runs in a context, the earlier request still counts and the handles are kept.
    if (RenderGl::functions()) {
        // A waiting upload folds into this one.
        const bool keep = keepOldHandles || (uploadPending && pendingKeepHandles);
        uploadPending = false;
        upload(reupload || pendingReupload, keep);
        pendingReupload = false;
        pendingKeepHandles = false;
    } else {
        // Requests made while waiting add up: one call asking for a re-upload is enough.
        pendingReupload = pendingReupload || reupload;
        // Handles of another geometry (a clone's source) must never be
        // deleted, so one request to keep them holds until the upload.
        pendingKeepHandles = (uploadPending && pendingKeepHandles) || keepOldHandles;
        uploadPending = true;
    }
    // With no positions the bounds stay as they were.
    if (!position.data.empty())
        updateBoundingBox();
}

// Needs a current context; both callers check for GL functions first. Sets no attribute pointers,
// so the new vertex array starts without any.
void Geometry::upload(bool reupload, bool keepOldHandles)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    // The context may be one that draws no scene frame (a window's
    // compositing context, current while a file is read): what the models
    // made in it left behind goes before it makes more, or it piles up
    // there with every project.
    GlNameRelease::drainCurrent();
    if (!keepOldHandles) {
        // Vertex array names are per context, so the same number may mean another array elsewhere.
        // It is deleted directly only in its own context; otherwise the call below queues it.
        if (ownsVao && vao != 0 && context == ownerContext && gl->glIsVertexArray(vao)) {
            gl->glDeleteVertexArrays(1, &vao);
            ownsVao = false;
        }
        dropVertexArrayLater();
        vao = 0;
        ownerContext = nullptr;
        if (ownsIndexBuffer && indexBuffer != 0)
            gl->glDeleteBuffers(1, &indexBuffer);
        indexBuffer = 0;
    } else {
        // The kept values stay with whoever owns them; ours go back later.
        dropVertexArrayLater();
        if (ownsIndexBuffer)
            GlNameRelease::later(bufferContext ? bufferContext : ownerContext,
                                 GlNameRelease::Kind::Buffer, indexBuffer);
    }
    ownsIndexBuffer = false;
    gl->glGenVertexArrays(1, &vao);
    // Must come before the index buffer is bound, because that binding is stored in the vertex
    // array.
    gl->glBindVertexArray(vao);
    ownerContext = context;
    ownsVao = true;
    bufferContext = context;

    uploadAttribute(gl, position, reupload);
    if (normal.enabled)
        uploadAttribute(gl, normal, reupload);
    if (uv.enabled)
        uploadAttribute(gl, uv, reupload);
    if (color.enabled)
        uploadAttribute(gl, color, reupload);
    if (face_id.enabled)
        uploadAttribute(gl, face_id, reupload);
    if (ao.enabled())
        uploadAttribute(gl, ao.edit(), reupload);
    if (tangent.enabled())
        uploadAttribute(gl, tangent.edit(), reupload);

    // The index buffer is made anew at every upload, whatever `reupload` says.
    gl->glGenBuffers(1, &indexBuffer);
    ownsIndexBuffer = true;
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    std::vector<uint32_t> written;
    const IndexValues& order = indices.data;
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.byteSize()),
                     order.empty() ? nullptr : uploadedElements(order, written), GL_DYNAMIC_DRAW);
}

// True means an array of this geometry is bound in the current context. It may be a fresh one
// without attribute pointers.
bool Geometry::bindVertexArray()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl || !context)
        return false;
    if (uploadPending) {
        uploadPending = false;
        upload(pendingReupload, pendingKeepHandles);
        pendingReupload = false;
        pendingKeepHandles = false;
    }
    if (vao != 0) {
        const bool valid = gl->glIsVertexArray(vao);
        // A valid name in a foreign context belongs to some other array there, so validity alone
        // does not allow reuse. The notice logs what that array holds.
        if (context != ownerContext && valid && !vaoNoticeWritten) {
            vaoNoticeWritten = true;
            // Attribute state can be queried only for the bound array, so the current binding is
            // saved and then restored.
            GLint previous = 0;
            gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
            gl->glBindVertexArray(vao);
            GLint buffer = 0, size = 0, stride = 0, divisor = 0;
            gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
            gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
            gl->glBindVertexArray(static_cast<GLuint>(previous));
            std::clog << "[ProjectGeometry][vao-context-recreated] foreignVao=" << vao
                      << " ownerContext=" << static_cast<const void*>(ownerContext)
                      << " currentContext=" << static_cast<const void*>(context)
                      << " attribute=0 buffer=" << buffer << " size=" << size
                      << " stride=" << stride << " divisor=" << divisor << std::endl;
        }
        if (context == ownerContext && valid) {
            gl->glBindVertexArray(vao);
            return true;
        }
    }
    GLuint fresh = 0;
    gl->glGenVertexArrays(1, &fresh);
    if (fresh == 0)
        return false;
    gl->glBindVertexArray(fresh);
    // A generated name becomes a vertex array when it is first bound, so this test has to follow
    // the bind.
    if (!gl->glIsVertexArray(fresh))
        return false;
    // The array of the context drawn before is given back there.
    dropVertexArrayLater();
    // The release above reads the old `vao` and `ownerContext`, so they are replaced after it.
    vao = fresh;
    ownerContext = context;
    ownsVao = true;
    return true;
}

void Geometry::updateBoundingBox()
{
    bounds = glm::AABB();
    // The box of extend() point by point, in one loop the compiler keeps in
    // registers: after the first point the box is never empty again, so
    // extend's emptiness test per point decides nothing.
    const std::vector<glm::vec3>& points = position.data;
    if (points.empty())
        return;
    // Both corners start at the first point: (1, 5, 0) and (3, 2, 0) give the box from (1, 2, 0)
    // to (3, 5, 0).
    glm::vec3 low = points.front(), high = points.front();
    for (std::size_t k = 1; k < points.size(); ++k) {
        low = glm::min(low, points[k]);
        high = glm::max(high, points[k]);
    }
    bounds.min = low;
    bounds.max = high;
}

std::vector<glm::vec3> Geometry::getTriangleList() const
{
    if (position.data.empty())
        return {};
    // Without indices the positions already are the list. With them, shared corners are repeated:
    // 0, 1, 2, 0, 2, 3 over four points gives six entries. An index out of range makes at() throw.
    if (indices.data.empty())
        return position.data;
    std::vector<glm::vec3> triangles;
    triangles.reserve(indices.data.size());
    for (std::size_t k = 0; k < indices.data.size(); ++k)
        triangles.push_back(position.data.at(indices.data[k]));
    return triangles;
}

// Deletes the GPU side and keeps the CPU arrays. Without GL functions it changes nothing, so the
// names are not lost.
void Geometry::releaseGpuObjects()
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!gl)
        return;
    auto dropBuffer = [gl](uint32_t& buffer) {
        if (buffer != 0)
            gl->glDeleteBuffers(1, &buffer);
        buffer = 0;
    };
    dropBuffer(position.buffer);
    dropBuffer(normal.buffer);
    dropBuffer(uv.buffer);
    dropBuffer(color.buffer);
    if (ao.find())
        dropBuffer(ao.edit().buffer);
    dropBuffer(face_id.buffer);
    if (tangent.find())
        dropBuffer(tangent.edit().buffer);
    if (ownsIndexBuffer)
        dropBuffer(indexBuffer);
    // An index buffer that is not owned is forgotten here without being deleted.
    indexBuffer = 0;
    ownsIndexBuffer = false;
    if (ownsVao && vao != 0 && context == ownerContext && gl->glIsVertexArray(vao)) {
        gl->glDeleteVertexArrays(1, &vao);
        ownsVao = false;
    }
    dropVertexArrayLater();
    vao = 0;
    ownerContext = nullptr;
    bufferContext = nullptr;
    // The next bindVertexArray uploads everything again. No foreign handle is left at this point,
    // so there is none to keep.
    uploadPending = true;
    pendingReupload = true;
    pendingKeepHandles = false;
}

// The template is local to this source file; these overloads open it to other code, one per
// attribute type.
void Geometry::ensureBuffer(GeometryAttribute<float>& attribute)
{
    ensureBufferOf(attribute);
}
void Geometry::ensureBuffer(GeometryAttribute<glm::vec2>& attribute)
{
    ensureBufferOf(attribute);
}
void Geometry::ensureBuffer(PointAttribute& attribute)
{
    ensureBufferOf(attribute);
}
void Geometry::ensureBuffer(GeometryAttribute<glm::vec4>& attribute)
{
    ensureBufferOf(attribute);
}
// For a repeated value the buffer receives every element written out, while the attribute stays
// compact.
void Geometry::ensureBuffer(RepeatableAttribute<glm::vec2>& attribute)
{
    ensureBufferOf(attribute);
}
void Geometry::ensureBuffer(RepeatableAttribute<glm::vec3>& attribute)
{
    ensureBufferOf(attribute);
}
