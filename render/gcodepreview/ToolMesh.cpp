/*
 * Turns a cutter's profile into a surface of revolution and draws it lit and slightly transparent.
 * Building only fills a CPU array of positions and normals; draw() later compiles the program,
 * makes the buffers and uploads the array when it has changed. Replacing the tool drops the
 * buffers but keeps the program, while releaseGL() gives up both and keeps the CPU array, so a
 * later draw can start again from it.
 */
#include "render/gcodepreview/ToolMesh.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/gcodepreview/PreviewShaderSources.h"

#include "cutsim/RevolutionMesh.h"
#include "geometry/MathConstants.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Controller {

ToolMesh::~ToolMesh()
{
    releaseGL();
}

// Clearing the flag makes the next draw fill the new buffers. The context is left in place because
// both calls need it.
void ToolMesh::releaseBuffers()
{
    GlNameRelease::later(madeIn, GlNameRelease::Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, GlNameRelease::Kind::Buffer, vbo);
    vao = vbo = 0;
    uploaded = false;
}

void ToolMesh::releaseGL()
{
    releaseBuffers();
    program.releaseGL();
    // Lets the next draw compile again. cleanup() leaves this flag alone, so changing tools does
    // not rebuild the program.
    programTried = false;
    madeIn = nullptr;
}

void ToolMesh::cleanup()
{
    releaseBuffers();
    count = 0;
    data.clear();
}

// The old mesh is cleared first, so a tool without a profile draws nothing instead of the former
// tool.
void ToolMesh::createFromToolInfo(const cutsim::CNCToolInfo& info, int radialSegments)
{
    cleanup();
    number = info.number;
    if (info.profileRadii.empty() || info.profileHeights.empty()) {
        std::cerr << "Tool " << number << " has no profile data" << std::endl;
        return;
    }
    std::vector<float> radii = info.profileRadii;
    std::vector<float> heights = info.profileHeights;
    float r = info.diameter * 0.5f;
    // Without a usable diameter the widest point of the profile serves as the shank radius.
    if (r < 1e-6f)
        r = std::max(r, *std::max_element(radii.begin(), radii.end()));
    // Closes the gap between the profile's end and the shank with a flat step. For a diameter of
    // 10 and a profile ending at radius 3, height 12, this adds (5, 12), and the shank below then
    // runs to (5, 32). A difference within 0.0001 adds no step.
    if (std::fabs(radii.back() - r) > 1e-4f) {
        radii.push_back(r);
        heights.push_back(heights.back());
    }
    radii.push_back(r);
    heights.push_back(heights.back() + 20.0f);
    cutsim::Mesh surface;
    cutsim::BuildRevolutionMesh(surface, radii, heights, radialSegments, glm::vec3(0, 0, 1));
    setupMesh(surface);
}

void ToolMesh::setupMesh(const cutsim::Mesh& mesh)
{
    if (mesh.vertices.empty() || mesh.triangles.empty()) {
        std::cerr << "Tool mesh is empty" << std::endl;
        return;
    }
    data.clear();
    // Each triangle takes 3 vertices of 6 floats, which makes 18.
    data.reserve(mesh.triangles.size() * 18);
    for (const glm::u32vec3& t : mesh.triangles) {
        const glm::vec3 p0 = mesh.vertices[t.x];
        const glm::vec3 p1 = mesh.vertices[t.y];
        const glm::vec3 p2 = mesh.vertices[t.z];
        // One normal for the whole triangle gives flat facets, which is why corners are copied and
        // not shared through indices. The corner order decides which way the normal points.
        const glm::vec3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        for (const glm::vec3& p : {p0, p1, p2})
            data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
    }
    // Counts vertices, not floats: 100 triangles give 300 here and 1800 floats in the array.
    count = static_cast<int>(mesh.triangles.size() * 3);
    uploaded = false;
}

// The turn applies first, about the mesh's own origin, and the move second, so the position itself
// is not rotated. At 90 degrees the point (0, 0, 20) goes to (0, -20, 0) and is then shifted by
// the position.
glm::mat4 ToolMesh::placement(const glm::vec3& position, float angleDegrees)
{
    glm::mat4 model = glm::translate(glm::mat4(1.0f), position);
    if (angleDegrees != 0.0f)
        model = glm::rotate(model, angleDegrees * Math::kRadPerDegF, glm::vec3(1.0f, 0.0f, 0.0f));
    return model;
}

void ToolMesh::draw(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& position,
                    float angleDegrees)
{
    auto* gl = RenderGl::functions();
    if (!gl || count < 1)
        return;
    if (!programTried) {
        // Set before the attempt, so a program that fails is not compiled again, with its error
        // printed, on every frame.
        programTried = true;
        program.loadFromContent(tool_vert, tool_frag);
    }
    if (!program.isLinked())
        return;
    // The array and the buffer are made and released together, so testing one covers both.
    if (vao == 0) {
        madeIn = RenderGl::currentContext();
        gl->glGenVertexArrays(1, &vao);
        gl->glGenBuffers(1, &vbo);
    }
    if (!uploaded) {
        gl->glBindVertexArray(vao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                         data.data(), GL_STATIC_DRAW);
        // A vertex is 6 floats, 24 bytes, with the normal starting at byte 12. The vertex array
        // remembers this layout, so later draws only bind it.
        gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        gl->glEnableVertexAttribArray(1);
        gl->glBindVertexArray(0);
        uploaded = true;
    }
    const glm::mat4 model = placement(position, angleDegrees);
    // The uniforms below go to the program in use, so this must come first.
    program.use();
    program.setMat4("model", model);
    program.setMat4("view", view);
    program.setMat4("projection", projection);
    program.setVec3("toolColor", toolColor);
    program.setVec3("lightDir", glm::vec3(0.577f, 0.577f, 0.577f));
    gl->glBindVertexArray(vao);
    // Blending lets a fifth of what is already drawn show through, so the cutter has to be drawn
    // after what should be seen behind it. Blending is switched off again below, while the depth
    // test stays on.
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDrawArrays(GL_TRIANGLES, 0, count);
    gl->glDisable(GL_BLEND);
    gl->glBindVertexArray(0);
}

} // namespace Controller
