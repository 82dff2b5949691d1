#pragma once
// One cutter of the preview as a solid: the tool's profile extended by a
// 20-unit shank stub, revolved about +Z, drawn lit and 80 % opaque with the
// cutter program. The flat-shaded triangles are built on the CPU; the
// first draw (context current) compiles the program and uploads them, and
// releaseGL() (also the destructor) gives the names back.

#include "render/gcodepreview/Shader.h"

#include "cutsim/CNCToolInfo.h"
#include "cutsim/Mesh.h"

#include <QOpenGLContext>
#include <QPointer>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Controller {

class ToolMesh
{
public:
    ToolMesh() = default;
    ToolMesh(const ToolMesh&) = delete;
    ToolMesh& operator=(const ToolMesh&) = delete;
    ~ToolMesh();

    // Drops the triangles and their GL objects; the program stays.
    void cleanup();
    // Throws the surface builder's std::invalid_argument on a bad profile.
    void createFromToolInfo(const cutsim::CNCToolInfo& info, int radialSegments);
    void setupMesh(const cutsim::Mesh& mesh);
    void draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& position,
              float angleDegrees);
    void releaseGL();
    // Translation by the position after a turn about +X by the angle: the
    // cutter turns about its own tip.
    static glm::mat4 placement(const glm::vec3& position, float angleDegrees);

    int vertexCount() const { return count; }
    // Position then normal per vertex, three vertices a triangle.
    const std::vector<float>& vertexData() const { return data; }
    std::int32_t toolNumber() const { return number; }
    const glm::vec3& color() const { return toolColor; }
    void setColor(const glm::vec3& color) { toolColor = color; }
    std::vector<std::uint32_t> glNames() const { return {vao, vbo, program.program}; }

private:
    void releaseBuffers();

    std::uint32_t vao = 0;
    std::uint32_t vbo = 0;
    int count = 0;
    std::int32_t number = 0;
    glm::vec3 toolColor{0.8f, 0.8f, 0.8f};
    Shader program;
    bool programTried = false;
    bool uploaded = false;
    // Null once that context is gone: its names went with it.
    QPointer<QOpenGLContext> madeIn;
    std::vector<float> data;
};

} // namespace Controller
