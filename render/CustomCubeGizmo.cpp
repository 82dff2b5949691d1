/*
 * Draws a clickable orientation cube and its home button with OpenGL. The mouse handler only
 * records the pointer, the press and a finished click in the shared state; draw later turns that
 * click into a camera move, so a click has no effect until a frame is drawn. The first draw also
 * builds shaders, buffers and texture and keeps their names in the same state, from which the
 * destructor hands them over for release. Draw saves the caller's GL state before that set-up and
 * restores it whether or not the set-up succeeds.
 */
#include "render/CustomCubeGizmo.h"

#include "render/CubeGizmoState.h"
#include "render/CubeGlState.h"
#include "render/ViewCubeGeometry.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/Texture.h"

#include <QCoreApplication>
#include <QOpenGLFunctions_4_1_Core>
#include <QtGlobal>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

// With screen_space set, x and y are fractions of the viewport: 0 maps to -1, 0.5 to 0 and 1 to 1
// in clip space, and both matrices are ignored. Attribute locations 0, 1 and 2 are the ones
// defineCubeAttributes fills.
const char* const kCubeVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 modelview;
uniform mat4 projection;
uniform bool screen_space;
out vec2 fragment_uv;
out vec3 fragment_normal;
void main()
{
    fragment_uv = uv;
    fragment_normal = normal;
    if (screen_space)
        gl_Position = vec4(position.xy * 2.0 - 1.0, 0.0, 1.0);
    else
        gl_Position = projection * modelview * vec4(position, 1.0);
}
)";

// The top and bottom faces full bright, the sides a little darker; the
// hovered region tinted orange.
const char* const kCubeFragmentSource = R"(#version 330 core
in vec2 fragment_uv;
in vec3 fragment_normal;
uniform sampler2D diffuse_texture;
uniform bool use_texture;
uniform bool highlighted;
uniform vec4 solid_color;
out vec4 fragment_color;
void main()
{
    vec4 colour = use_texture ? texture(diffuse_texture, fragment_uv) : solid_color;
    if (!use_texture && colour.a <= 0.001)
        discard;
    if (use_texture)
        colour.rgb *= 0.82 + 0.18 * abs(normalize(fragment_normal).z);
    if (highlighted)
        colour.rgb = mix(colour.rgb, vec3(1.0, 0.42, 0.12), 0.62);
    fragment_color = colour;
}
)";

// The order must match kCubeUniformNames: setUpCube stores the location of name i in uniforms[i]
// and draw looks it up through these values, so UseTexture, which is 3, finds "use_texture".
enum Uniform { ModelView, Projection, ScreenSpace, UseTexture, Highlighted, SolidColour, Diffuse };
const char* const kCubeUniformNames[7] = {"modelview",      "projection",  "screen_space",
                                          "use_texture",    "highlighted", "solid_color",
                                          "diffuse_texture"};

GLuint compileCubeShader(QOpenGLFunctions_4_1_Core* gl, GLenum stage, const char* source)
{
    const GLuint shader = gl->glCreateShader(stage);
    if (shader == 0) {
        std::cout << "Failed to create shader.\n" << std::flush;
        return 0;
    }
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    GLint length = 0;
    gl->glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the ending null, so 1 means an empty log. The log is printed before the
    // status is read, so warnings from a successful compile show up too.
    if (length > 1) {
        std::vector<char> log(static_cast<std::size_t>(length), '\0');
        gl->glGetShaderInfoLog(shader, length, nullptr, log.data());
        std::cout << log.data() << "\n" << std::flush;
    }
    GLint compiled = GL_FALSE;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        gl->glDeleteShader(shader);
        std::cout << "Failed to compile shader.\n" << std::flush;
        return 0;
    }
    return shader;
}

// Describes one interleaved vertex: position, normal and uv at byte offsets 0, 12 and 24, from 3,
// 3 and 2 floats of 4 bytes. glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at
// the call and stores it in the bound vertex array, so both have to be bound beforehand.
void defineCubeAttributes(QOpenGLFunctions_4_1_Core* gl)
{
    constexpr GLsizei stride = ViewCube::kFloatsPerVertex * sizeof(float);
    const GLint sizes[3] = {3, 3, 2};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 3; ++i) {
        gl->glEnableVertexAttribArray(i);
        gl->glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
        gl->glVertexAttribDivisor(i, 0);
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
}

void makeCubeBuffer(QOpenGLFunctions_4_1_Core* gl, const std::vector<float>& vertices,
                    uint32_t& vao, uint32_t& vbo)
{
    gl->glGenVertexArrays(1, &vao);
    gl->glGenBuffers(1, &vbo);
    gl->glBindVertexArray(vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
    defineCubeAttributes(gl);
}

// The one-time set-up; true when the cube can be drawn.
bool setUpCube(QOpenGLFunctions_4_1_Core* gl, CubeGizmoState& s, const std::string& atlas)
{
    if (s.initialised)
        return s.program != 0;
    // Set before any work: the failure returns below leave program at 0, and later draws then stop
    // at the check above instead of compiling again each frame.
    s.initialised = true;
    const GLuint vertex = compileCubeShader(gl, GL_VERTEX_SHADER, kCubeVertexSource);
    if (vertex == 0)
        return false;
    const GLuint fragment = compileCubeShader(gl, GL_FRAGMENT_SHADER, kCubeFragmentSource);
    if (fragment == 0) {
        gl->glDeleteShader(vertex);
        return false;
    }
    s.program = gl->glCreateProgram();
    gl->glAttachShader(s.program, vertex);
    gl->glAttachShader(s.program, fragment);
    gl->glLinkProgram(s.program);
    gl->glDeleteShader(vertex);
    gl->glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl->glGetProgramiv(s.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        gl->glGetProgramiv(s.program, GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte keeps the log a valid string when the reported length is 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        gl->glGetProgramInfoLog(s.program, length, nullptr, log.data());
        qWarning("CustomCubeGizmo shader link failed: %s", log.data());
        gl->glDeleteProgram(s.program);
        s.program = 0;
        return false;
    }
    // Recorded only once the program has linked. The destructor passes it along with the names,
    // because a name is valid only in its own context or one sharing with it.
    s.madeIn = RenderGl::currentContext();
    makeCubeBuffer(gl, ViewCube::cubeVertices(), s.cubeVao, s.cubeVbo);
    makeCubeBuffer(gl, ViewCube::overlayVertices(), s.overlayVao, s.overlayVbo);

    int width = 0, height = 0, channels = 0;
    s.texture = Texture::loadTexture(atlas, width, height, channels, true);
    if (s.texture == 0) {
        qWarning("CustomCubeGizmo texture unavailable: %s", atlas.c_str());
        // One pixel replaces the atlas, so the textured path of the shader needs no special case.
        // The filters have to be set: the default minifying filter expects mipmaps, and without
        // them the texture would be incomplete.
        const unsigned char grey[4] = {200, 205, 212, 255};
        gl->glGenTextures(1, &s.texture);
        gl->glBindTexture(GL_TEXTURE_2D, s.texture);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        s.ownsTexture = true;
    }
    for (std::size_t i = 0; i < s.uniforms.size(); ++i)
        s.uniforms[i] = gl->glGetUniformLocation(s.program, kCubeUniformNames[i]);
    return true;
}

} // namespace

CustomCubeGizmo::CustomCubeGizmo(std::string atlasPath)
    : cubeState(std::make_unique<CubeGizmoState>()), atlasFile(std::move(atlasPath))
{
    if (atlasFile.empty())
        atlasFile =
            QCoreApplication::applicationDirPath().toStdString() + "/data/predefines/texture.png";
}

CustomCubeGizmo::~CustomCubeGizmo()
{
    CubeGizmoState& s = *cubeState;
    using GlNameRelease::Kind;
    GlNameRelease::later(s.madeIn, Kind::Buffer, s.overlayVbo);
    GlNameRelease::later(s.madeIn, Kind::VertexArray, s.overlayVao);
    GlNameRelease::later(s.madeIn, Kind::Buffer, s.cubeVbo);
    GlNameRelease::later(s.madeIn, Kind::VertexArray, s.cubeVao);
    GlNameRelease::later(s.madeIn, Kind::Program, s.program);
    // After a successful atlas load ownsTexture stays false, and that texture is not released
    // here.
    if (s.ownsTexture)
        GlNameRelease::later(s.madeIn, Kind::Texture, s.texture);
}

bool CustomCubeGizmo::handleMouse(Camera* camera, int x, int y, int button, int action)
{
    if (!camera)
        return false;
    CubeGizmoState& s = *cubeState;
    s.mouseX = x;
    s.mouseY = y;
    const bool inside = ViewCube::insideRect(*camera, x, y);
    // A press outside clears pressedInside, so a drag that starts in the scene and ends over the
    // cube does not count as a click.
    if (button == 0 && action > 0) {
        s.pressedInside = inside;
        s.pressX = x;
        s.pressY = y;
        return inside;
    }
    if (button == 0 && action == 0 && s.pressedInside) {
        const int dx = x - s.pressX, dy = y - s.pressY;
        // Less than 3 pixels of travel is a click: a move of (2, 2) gives 8 and counts, (3, 0)
        // gives 9 and is a drag. A release outside the rectangle drops the click but is still
        // taken, as its press was.
        s.clickPending = inside && dx * dx + dy * dy < 9;
        s.pressedInside = false;
        return true;
    }
    return inside || s.pressedInside;
}

void CustomCubeGizmo::draw(Camera* camera)
{
    auto* gl = RenderGl::functions();
    if (!camera || !gl)
        return;
    CubeGizmoState& s = *cubeState;
    const CubeGlState saved(gl);
    if (!setUpCube(gl, s, atlasFile)) {
        saved.restore();
        return;
    }
    const std::array<int, 4> device = ViewCube::deviceViewport(*camera);
    const float distance = camera->viewCubeDistance;

    // A pending click acts on what lies under the mouse now; the turn shows
    // from the next frame, as this frame's scene is already drawn.
    const bool homeHovered = ViewCube::overHome(*camera, s.mouseX, s.mouseY);
    const int hovered = ViewCube::hoveredRegion(*camera, distance, s.mouseX, s.mouseY);
    // The home button wins over a region behind it. The click is used up even when it hits
    // neither, so it cannot fire on a later frame after the camera has moved.
    if (s.clickPending) {
        if (homeHovered)
            camera->toHomeForCoordinate();
        else if (hovered >= 0)
            ViewCube::turnCamera(*camera, hovered);
        s.clickPending = false;
        camera->clicked = false;
    }

    gl->glViewport(device[0], device[1], device[2], device[3]);
    // glClear ignores the viewport but obeys the scissor box, so the box and its test are set
    // before the clear; otherwise the depth of the whole view would be wiped. The depth mask has
    // to be on as well, or the clear writes nothing. Clearing to 1.0 keeps scene depth from hiding
    // the cube.
    gl->glScissor(device[0], device[1], device[2], device[3]);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glDepthMask(GL_TRUE);
    gl->glClearDepth(1.0);
    gl->glClear(GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthRange(0.0, 1.0);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDisable(GL_POLYGON_OFFSET_LINE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glFrontFace(GL_CCW);
    gl->glCullFace(GL_BACK);
    gl->glDisable(GL_CULL_FACE);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const auto& u = s.uniforms;
    gl->glUseProgram(s.program);
    const glm::mat4 modelView = ViewCube::cubeViewMatrix(*camera, distance);
    const glm::mat4 projection = ViewCube::cubeProjection(*camera);
    gl->glUniformMatrix4fv(u[ModelView], 1, GL_FALSE, glm::value_ptr(modelView));
    gl->glUniformMatrix4fv(u[Projection], 1, GL_FALSE, glm::value_ptr(projection));
    gl->glUniform1i(u[ScreenSpace], 0);
    gl->glUniform1i(u[UseTexture], 1);
    gl->glUniform1i(u[Diffuse], 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, s.texture);
    // One draw call per region, because highlighted is a uniform and holds for a whole call. The
    // regions share one buffer and differ only in their vertex range.
    for (int i = 0; i < ViewCube::kRegionCount; ++i) {
        const ViewCube::Region& r = ViewCube::regions()[static_cast<std::size_t>(i)];
        gl->glBindVertexArray(s.cubeVao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, s.cubeVbo);
        defineCubeAttributes(gl);
        gl->glUniform1i(u[Highlighted], i == hovered ? 1 : 0);
        gl->glDrawArrays(GL_TRIANGLES, r.firstVertex, r.vertexCount);
    }

    // The home button over the cube.
    gl->glDisable(GL_DEPTH_TEST);
    // With the depth test off, the button covers the cube whatever depth the cube has written.
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glUniform1i(u[ScreenSpace], 1);
    gl->glUniform1i(u[UseTexture], 0);
    gl->glBindVertexArray(s.overlayVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    defineCubeAttributes(gl);
    gl->glUniform1i(u[Highlighted], 0);
    gl->glUniform4f(u[SolidColour], 1.0f, 1.0f, 1.0f, 0.0f);
    gl->glDrawArrays(GL_TRIANGLES, 0, 6);
    const float g = homeHovered ? 0.88f : 0.72f;
    gl->glUniform4f(u[SolidColour], g, g, g, 1.0f);
    gl->glDrawArrays(GL_TRIANGLES, 6, 9);

    saved.restore();
}
