// Mesh: GL objects made and filled in the drawing context, the draw, and
// the names given back.
#include "render/gcodepreview/PreviewMesh.h"

#include "geometry/MathConstants.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstddef>

namespace Controller {

namespace {

// Attribute 0 reads four floats starting at x, so the position fields of Vertex must stay adjacent
// and in order. The vertex array and its GL_ARRAY_BUFFER must be bound before the call, as
// glVertexAttribPointer records the buffer bound at that moment.
void bindVertexLayout(QOpenGLFunctions_4_1_Core* gl)
{
    const GLsizei stride = sizeof(Vertex);
    gl->glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, line_no)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, tool)));
    gl->glEnableVertexAttribArray(3);
}

template <typename T>
void upload(QOpenGLFunctions_4_1_Core* gl, GLenum target, const std::vector<T>& data)
{
    gl->glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)),
                     data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
}

} // namespace

// Brings the program and buffers up to date and tells whether drawing can go on. It does its work
// lazily, steered by the zero names and the dirty flags, so an unchanged mesh costs only a few
// tests per frame. A current GL context is needed.
bool Mesh::prepareGL()
{
    auto* gl = RenderGl::functions();
    if (!gl)
        return false;
    // The build is tried once; releaseGL() clears the flag, which allows another try.
    if (!programTried) {
        programTried = true;
        program.loadFromContent(programTexts.vertex, programTexts.fragment);
    }
    // A program that did not build draws nothing (no error every frame).
    if (!program.isLinked())
        return false;
    if (vao == 0) {
        // Vertex arrays are not shared between contexts, so the context that made them is kept for
        // releaseGL().
        madeIn = RenderGl::currentContext();
        gl->glGenVertexArrays(1, &vao);
        gl->glGenBuffers(1, &vbo);
        gl->glBindVertexArray(vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        bindVertexLayout(gl);
        // The element buffer binding is part of the vertex array's state, so ebo is bound while
        // vao is bound, and binding vao later brings it back.
        if (!arrayLines) {
            gl->glGenBuffers(1, &ebo);
            gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        }
        gl->glBindVertexArray(0);
        // The new buffers have no contents yet, so the upload below must run even when the lists
        // themselves have not changed.
        mainDirty = true;
    }
    // The vertex array is bound first: an upload to GL_ELEMENT_ARRAY_BUFFER goes to the element
    // buffer of whichever vertex array is bound.
    if (mainDirty) {
        gl->glBindVertexArray(vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (arrayLines) {
            upload(gl, GL_ARRAY_BUFFER, lineVertices);
            // The toolpath lives on the GPU from now on.
            std::vector<Vertex>().swap(lineVertices);
        } else {
            upload(gl, GL_ARRAY_BUFFER, vertexList);
            upload(gl, GL_ELEMENT_ARRAY_BUFFER, indexList);
        }
        gl->glBindVertexArray(0);
        mainDirty = false;
    }
    // Axis objects are made only once there is axis geometry. Later changes refill the same names,
    // so the outer test covers both the first build and a refresh.
    if (!axisVertexList.empty() && (axisVao == 0 || axisDirty)) {
        if (axisVao == 0) {
            gl->glGenVertexArrays(1, &axisVao);
            gl->glGenBuffers(1, &axisVbo);
            gl->glGenBuffers(1, &axisEbo);
        }
        gl->glBindVertexArray(axisVao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, axisVbo);
        upload(gl, GL_ARRAY_BUFFER, axisVertexList);
        bindVertexLayout(gl);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, axisEbo);
        upload(gl, GL_ELEMENT_ARRAY_BUFFER, axisIndexList);
        gl->glBindVertexArray(0);
        axisDirty = false;
    }
    return true;
}

// Draws the toolpath first and the axis arrows after it, both with the same program and model
// matrix. Every frame sets all uniforms again, so changes to the mesh's fields show at the next
// draw without a dirty flag.
void Mesh::draw(const glm::mat4& view, const glm::mat4& projection)
{
    if (!prepareGL())
        return;
    auto* gl = RenderGl::functions();
    // The rotation is multiplied on the right below, so vertices turn about the X axis first and
    // are then shifted by the display origin.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), displayOrigin);
    if (!vertexList.empty()) {
        const int last = static_cast<int>(vertexList.size()) - 1;
        // The clamp keeps a position outside the list on its first or last vertex, whose w is the
        // turn in degrees.
        const int i = std::clamp(displayPosition, 0, last);
        const float a = vertexList[static_cast<std::size_t>(i)].w;
        if (a != 0.0f)
            model = glm::rotate(model, a * Math::kRadPerDegF, glm::vec3(1.0f, 0.0f, 0.0f));
    }
    program.use();
    program.setMat4("model", model);
    program.setMat4("view", view);
    program.setMat4("projection", projection);
    const GLuint id = program.program;
    // A name the linked program does not use gives location -1, which glUniform calls ignore
    // without an error.
    const auto at = [gl, id](const char* name) { return gl->glGetUniformLocation(id, name); };
    gl->glUniform1i(at("displayIndex"), displayPosition);
    gl->glUniform1f(at("vertex_type_display"), static_cast<float>(typeMask));
    gl->glUniform1i(at("hideFastMoves"), hideFastMoves ? 1 : 0);
    gl->glUniform1i(at("axisBillboardEnabled"), 1);
    // The first two columns of the inverse view are the camera's right and up directions in world
    // space. Labels spread along them face the viewer; normalising removes any scale in the view.
    const glm::mat4 inverseView = glm::inverse(view);
    const glm::vec3 right = glm::normalize(glm::vec3(inverseView[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(inverseView[1]));
    gl->glUniform3fv(at("cameraRight"), 1, glm::value_ptr(right));
    gl->glUniform3fv(at("cameraUp"), 1, glm::value_ptr(up));
    gl->glUniform3fv(at("axisLabelAnchors[0]"), 1, glm::value_ptr(anchors[0]));
    gl->glUniform3fv(at("axisLabelAnchors[1]"), 1, glm::value_ptr(anchors[1]));
    gl->glUniform3fv(at("axisLabelAnchors[2]"), 1, glm::value_ptr(anchors[2]));
    gl->glUniform1i(at("edlEnabled"), edlEnabled ? 1 : 0);
    gl->glUniform1f(at("edlStrength"), edlStrength);
    gl->glUniform1f(at("edlRadius"), edlRadius);

    gl->glBindVertexArray(vao);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(GL_BACK);
    if (arrayLines) {
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // The count is kept apart from lineVertices, because that list is emptied after its
        // upload.
        if (arrayCount > 0)
            gl->glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(arrayCount));
    } else {
        gl->glPolygonMode(GL_FRONT_AND_BACK, lines ? GL_LINE : GL_FILL);
        if (!indexList.empty())
            gl->glDrawElements(lines ? GL_LINES : GL_TRIANGLES,
                               static_cast<GLsizei>(indexList.size()), GL_UNSIGNED_INT, nullptr);
    }
    gl->glBindVertexArray(0);
    if (axesEnabled && axisVao != 0 && !axisIndexList.empty()) {
        gl->glBindVertexArray(axisVao);
        // The toolpath may have left the polygon mode at GL_LINE, which would draw the arrows as
        // wire frames.
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(axisIndexList.size()),
                           GL_UNSIGNED_INT, nullptr);
        gl->glBindVertexArray(0);
    }
    gl->glDisable(GL_CULL_FACE);
}

// Hands the names over for release together with their context instead of deleting them here, so
// this can be called while another context is current. The names and madeIn must be passed on
// before they are reset. Afterwards the mesh is as if never prepared: the next prepareGL() makes
// new objects and builds the program again.
void Mesh::releaseGL()
{
    GlNameRelease::later(madeIn, GlNameRelease::Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Buffer, vbo);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Buffer, ebo);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::VertexArray, axisVao);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Buffer, axisVbo);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Buffer, axisEbo);
    vao = vbo = ebo = axisVao = axisVbo = axisEbo = 0;
    madeIn = nullptr;
    program.releaseGL();
    programTried = false;
    mainDirty = true;
    axisDirty = true;
}

// Objects that have not been made, such as ebo with array drawing, appear as 0.
std::vector<std::uint32_t> Mesh::glNames() const
{
    return {vao, vbo, ebo, axisVao, axisVbo, axisEbo, program.program};
}

} // namespace Controller
