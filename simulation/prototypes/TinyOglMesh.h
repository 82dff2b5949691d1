#pragma once
// The small mesh and material pieces the knife prototypes draw with: a
// texture material, an indexed mesh over a position buffer it may share
// with other meshes, and a list of meshes drawn with the sheet program.
// CPU data first: the texture's pixels are decoded when the material is
// made, its GL texture and the mesh's vertex array are made on the first
// draw in the drawing context and given back by releaseGL.
//
// The list draws with a shaded form of program A: the same sheet, walls
// and floors, lit by a fixed light and coloured by the material's texture
// across the sheet, where program A itself paints everything white and the
// texture never shows.

#include "simulation/prototypes/BufferRecord.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QOpenGLContext;
class ShaderProgram;

namespace TinyOGL {

// A 2D texture: the decoded pixels (tightly packed rows, first row at the
// bottom) and, once bound in a context, its GL name.
struct TextureStruct
{
    unsigned handle = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;
    QOpenGLContext* madeIn = nullptr;
};

class Material
{
public:
    virtual ~Material() = default;
    // Sets the program's uniforms of the material; false when it has
    // nothing to bind.
    virtual bool bind(ShaderProgram& program) = 0;
    virtual void setOption(int option) = 0;
    virtual void releaseGL() {}
};

class TextureMaterial : public Material
{
public:
    // The picture of the prototypes, "predefines/JG_Red.png" under the
    // program's data folder.
    static std::string defaultPicture();
    // Decodes `file`; a file that is missing or cannot be decoded leaves the
    // material without texture (it then binds nothing).
    explicit TextureMaterial(const std::string& file = defaultPicture());
    ~TextureMaterial() override;

    // Sets "diffuseTexture" to the material's unit with its texture bound
    // there, made on the first bind in the current context.
    bool bind(ShaderProgram& program) override;
    void setOption(int value) override { option = value; }
    void releaseGL() override;

    int textureUnit = 0;
    std::shared_ptr<TextureStruct> texture;
    int option = 0;
};

struct SharedModelMesh
{
    // Shared with the other meshes of a grid; "position", 3 components.
    std::shared_ptr<BufferRecord> positionBuffer;
    BufferRecord indexBuffer{"indices", 0, 1, {}, {}};
    unsigned vertexArray = 0;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec3> positions;
    glm::mat4 model{1.0f};
    std::shared_ptr<Material> material;
    ShaderProgram* program = nullptr;
    QOpenGLContext* madeIn = nullptr;
    // This mesh made the shared position buffer's GL name and gives it back.
    bool madePositionBuffer = false;
};

// A mesh of its own position buffer, with a new texture material.
std::shared_ptr<SharedModelMesh> makeSharedModelMesh(const std::vector<glm::vec3>& positions,
                                                     const std::vector<std::uint32_t>& indices);
// A mesh over an existing position buffer, with a new texture material.
std::shared_ptr<SharedModelMesh> makeSharedModelMesh(std::shared_ptr<BufferRecord> positions,
                                                     const std::vector<std::uint32_t>& indices);

// A block's meshes and its two programs; every mesh is drawn with program A
// (here its shaded form), program B is the screen-quad program.
class MeshList
{
public:
    MeshList();
    ~MeshList();
    MeshList(const MeshList&) = delete;
    MeshList& operator=(const MeshList&) = delete;

    // Adds a mesh and gives it program A.
    void add(std::shared_ptr<SharedModelMesh> mesh);
    // Draws every mesh: its model under `view`, `width` cells per row for
    // the walls' floors, with polygons as lines in wireframe mode. The
    // caller's program, vertex array, buffer and polygon mode are restored.
    // False when nothing was drawn.
    bool draw(const glm::mat4& view, const glm::mat4& projection, int width, bool wireframe);
    void releaseGL();

    std::vector<std::shared_ptr<SharedModelMesh>> meshes;
    std::unique_ptr<ShaderProgram> programA;
    std::unique_ptr<ShaderProgram> programB;
};

} // namespace TinyOGL
