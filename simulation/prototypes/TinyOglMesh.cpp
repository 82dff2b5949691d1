/*
 * Builds meshes over position records that several meshes may share, and draws a list of them with
 * the shaded sheet program. GL objects and textures are made lazily on the first draw, so meshes
 * and materials can be built without a context. MeshList::draw selects the program, sets its
 * uniforms, binds the material, prepares the buffers and then draws, restoring the caller's state
 * at the end. Release hands each name back with the context that made it and zeroes the handle,
 * which makes a later draw create it again.
 */
#include "simulation/prototypes/TinyOglMesh.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/RenderDataPath.h"
#include "render/core/ShaderProgram.h"
#include "render/core/Texture.h"
#include "simulation/prototypes/PrototypeShaders.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cstdlib>
#include <cstring>

namespace TinyOGL {

namespace {

// Copies the bytes rather than casting the pointer, so alignment does not matter. A tail shorter
// than one T is dropped: 26 bytes give two 12-byte vectors.
template <class T> std::vector<T> asValues(const BufferRecord& record)
{
    std::vector<T> values(record.bytes.size() / sizeof(T));
    if (!values.empty())
        std::memcpy(values.data(), record.bytes.data(), values.size() * sizeof(T));
    return values;
}

std::shared_ptr<SharedModelMesh> meshOver(std::shared_ptr<BufferRecord> positions,
                                          const std::vector<std::uint32_t>& indices)
{
    auto mesh = std::make_shared<SharedModelMesh>();
    // This is a snapshot: later changes to the record do not reach mesh->positions, while drawing
    // reads the record. It must come before the move below, which empties the pointer.
    mesh->positions = asValues<glm::vec3>(*positions);
    mesh->positionBuffer = std::move(positions);
    mesh->indices = indices;
    mesh->indexBuffer.assign(indices);
    mesh->material = std::make_shared<TextureMaterial>();
    return mesh;
}

// Expects the record's buffer to be bound to target, and clears the list so that no range is sent
// twice.
void sendPending(QOpenGLFunctions_4_1_Core& f, GLenum target, BufferRecord& record)
{
    for (const ByteRange& r : record.pendingUploads)
        f.glBufferSubData(target, static_cast<GLintptr>(r.offset), static_cast<GLsizeiptr>(r.size),
                          record.bytes.data() + r.offset);
    record.pendingUploads.clear();
}

// The mesh's vertex array and buffers in the current context: made and
// filled on the first draw, the pending ranges sent afterwards.
void prepare(QOpenGLFunctions_4_1_Core& f, SharedModelMesh& mesh)
{
    BufferRecord& positions = *mesh.positionBuffer;
    if (!mesh.vertexArray) {
        mesh.madeIn = RenderGl::currentContext();
        f.glGenVertexArrays(1, &mesh.vertexArray);
        f.glBindVertexArray(mesh.vertexArray);
        // Another mesh over the same record may have made the buffer already; this one then merely
        // attaches it. madePositionBuffer marks the mesh that has to give it back.
        if (!positions.handle) {
            f.glGenBuffers(1, &positions.handle);
            mesh.madePositionBuffer = true;
            f.glBindBuffer(GL_ARRAY_BUFFER, positions.handle);
            f.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.bytes.size()),
                           positions.bytes.data(), GL_DYNAMIC_DRAW);
            positions.pendingUploads.clear();
        }
        f.glBindBuffer(GL_ARRAY_BUFFER, positions.handle);
        f.glEnableVertexAttribArray(0);
        // The attribute takes its buffer from the current GL_ARRAY_BUFFER binding, so the bind
        // above is needed even when the buffer already existed.
        f.glVertexAttribPointer(0, positions.components, GL_FLOAT, GL_FALSE, 0, nullptr);
        f.glGenBuffers(1, &mesh.indexBuffer.handle);
        f.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer.handle);
        f.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(mesh.indexBuffer.bytes.size()),
                       mesh.indexBuffer.bytes.data(), GL_DYNAMIC_DRAW);
        // The upload above sent every index, including ranges still queued.
        mesh.indexBuffer.pendingUploads.clear();
    }
    f.glBindVertexArray(mesh.vertexArray);
    f.glBindBuffer(GL_ARRAY_BUFFER, positions.handle);
    // With a shared record, the first mesh drawn sends the ranges for all of them, since they read
    // the same buffer.
    sendPending(f, GL_ARRAY_BUFFER, positions);
}

} // namespace

std::string TextureMaterial::defaultPicture()
{
    return renderDataPath("predefines/JG_Red.png");
}

// A picture that cannot be loaded, or has other than 3 or 4 channels, leaves texture null. bind
// then returns false and the mesh is drawn in lit grey.
TextureMaterial::TextureMaterial(const std::string& file)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = Texture::loadImage(file, width, height, channels);
    if (!pixels)
        return;
    if ((channels == 3 || channels == 4) && width > 0 && height > 0) {
        texture = std::make_shared<TextureStruct>();
        texture->width = width;
        texture->height = height;
        texture->channels = channels;
        // The size_t cast comes first, so the product is not computed in int. The material keeps
        // its own copy of the pixels.
        texture->pixels.assign(pixels, pixels + std::size_t(width) * height * channels);
    }
    // Reached for rejected pictures too, so the loaded block is freed either way.
    std::free(pixels);
}

TextureMaterial::~TextureMaterial()
{
    releaseGL();
}

bool TextureMaterial::bind(ShaderProgram& program)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!f || !texture)
        return false;
    // The texture is made at the first bind because that needs a current context. Materials
    // sharing the picture find the handle set and reuse it.
    if (!texture->handle) {
        texture->madeIn = RenderGl::currentContext();
        texture->handle = Texture::createTexFromPixels(texture->pixels.data(), texture->width,
                                                       texture->height, texture->channels);
        if (!texture->handle)
            return false;
    }
    f->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
    f->glBindTexture(GL_TEXTURE_2D, texture->handle);
    program.setUniformInt("diffuseTexture", textureUnit);
    return true;
}

void TextureMaterial::releaseGL()
{
    if (!texture || !texture->handle)
        return;
    // Shared pictures stay with the last material that holds them.
    if (texture.use_count() == 1) {
        GlNameRelease::later(texture->madeIn, GlNameRelease::Kind::Texture, texture->handle);
        // The pixels are kept, so a later bind can make the texture again.
        texture->handle = 0;
        texture->madeIn = nullptr;
    }
}

std::shared_ptr<SharedModelMesh> makeSharedModelMesh(const std::vector<glm::vec3>& positions,
                                                     const std::vector<std::uint32_t>& indices)
{
    auto record = std::make_shared<BufferRecord>();
    record->name = "position";
    record->components = 3;
    record->assign(positions);
    return meshOver(std::move(record), indices);
}

std::shared_ptr<SharedModelMesh> makeSharedModelMesh(std::shared_ptr<BufferRecord> positions,
                                                     const std::vector<std::uint32_t>& indices)
{
    // meshOver dereferences the record, so null is replaced by an empty one with three components.
    if (!positions)
        positions = std::make_shared<BufferRecord>(BufferRecord{"position", 0, 3, {}, {}});
    return meshOver(std::move(positions), indices);
}

MeshList::MeshList()
    : programA(std::make_unique<ShaderProgram>(kProgramAVertex, kProgramAShadedFragment,
                                               kProgramAShadedGeometry)),
      programB(std::make_unique<ShaderProgram>(kProgramBVertex, kProgramBFragment, ""))
{
}

MeshList::~MeshList()
{
    releaseGL();
}

void MeshList::add(std::shared_ptr<SharedModelMesh> mesh)
{
    if (!mesh)
        return;
    // The mesh borrows a program owned by this list, so it must not be drawn with it after the
    // list is gone. Adding the mesh to a second list points it at that list's program.
    mesh->program = programA.get();
    meshes.push_back(std::move(mesh));
}

bool MeshList::draw(const glm::mat4& view, const glm::mat4& projection, int width, bool wireframe)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!f || meshes.empty())
        return false;
    GLint oldProgram = 0, oldVao = 0, oldArray = 0, oldTexture = 0, oldUnit = 0;
    // Two elements, because GL_POLYGON_MODE can return a front and a back mode.
    GLint oldMode[2] = {GL_FILL, GL_FILL};
    f->glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    f->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldArray);
    f->glGetIntegerv(GL_ACTIVE_TEXTURE, &oldUnit);
    f->glGetIntegerv(GL_POLYGON_MODE, oldMode);
    f->glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    bool drawn = false;
    for (const std::shared_ptr<SharedModelMesh>& mesh : meshes) {
        // A mesh without a usable program or indices is skipped, and the rest are still drawn. The
        // program must be in use before its uniforms are set below.
        if (!mesh->program || mesh->indices.empty() || !mesh->program->use())
            continue;
        ShaderProgram& program = *mesh->program;
        // The model matrix applies first, then the view.
        program.setUniformMat4("modelview", view * mesh->model);
        program.setUniformMat4("projection", projection);
        program.setUniformInt("width", width);
        if (!oldTexture) {
            f->glActiveTexture(GL_TEXTURE0);
            f->glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
        }
        const bool textured = mesh->material && mesh->material->bind(program);
        // Set for each mesh, because uniforms keep their value and the previous mesh may have
        // differed.
        program.setUniformInt("hasTexture", textured ? 1 : 0);
        // Leaves this mesh's vertex array bound, which supplies both the positions and the indices
        // to the draw call below.
        prepare(*f, *mesh);
        f->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT,
                          nullptr);
        drawn = true;
    }
    f->glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(oldMode[0]));
    // A texture binding belongs to the active unit, so unit 0 is selected for the rebind and the
    // caller's unit only afterwards.
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
    f->glActiveTexture(static_cast<GLenum>(oldUnit));
    f->glBindVertexArray(static_cast<GLuint>(oldVao));
    f->glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldArray));
    f->glUseProgram(static_cast<GLuint>(oldProgram));
    return drawn;
}

void MeshList::releaseGL()
{
    using GlNameRelease::Kind;
    for (const std::shared_ptr<SharedModelMesh>& mesh : meshes) {
        GlNameRelease::later(mesh->madeIn, Kind::VertexArray, mesh->vertexArray);
        GlNameRelease::later(mesh->madeIn, Kind::Buffer, mesh->indexBuffer.handle);
        // The shared position buffer goes back with the mesh that made it.
        if (mesh->madePositionBuffer && mesh->positionBuffer) {
            GlNameRelease::later(mesh->madeIn, Kind::Buffer, mesh->positionBuffer->handle);
            // Cleared in the shared record, so prepare sees that the buffer must be made and
            // filled again.
            mesh->positionBuffer->handle = 0;
            mesh->madePositionBuffer = false;
        }
        // A zero vertexArray sends the next draw through the creation branch of prepare.
        mesh->vertexArray = mesh->indexBuffer.handle = 0;
        // Meshes may share a material: once its handle is zero, further calls return at once.
        if (mesh->material)
            mesh->material->releaseGL();
        mesh->madeIn = nullptr;
    }
    GlNameRelease::drainCurrent();
}

} // namespace TinyOGL
