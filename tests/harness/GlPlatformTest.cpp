// Draws one triangle into a framebuffer object through an OpenGL 4.1 core
// context and reads pixels back: proves the display, driver and profile that
// every drawing test relies on.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_4_1_Core>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// This is only a request: a driver may hand back another version or profile, so the test checks
// the format of the created context rather than this one.
QSurfaceFormat coreFormat()
{
    QSurfaceFormat format;
    format.setVersion(4, 1);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

// The positions are already in clip space, with no matrix applied. Location 0 must match the
// attribute index enabled and described in the test.
const char* kVertexShader = R"(#version 410 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); })";

const char* kFragmentShader = R"(#version 410 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.0, 0.0, 1.0); })";

// Reads from the framebuffer bound at the time, with y counted from the bottom row, so the context
// must be current and the framebuffer object still bound.
std::array<unsigned char, 4> pixelAt(QOpenGLFunctions_4_1_Core* gl, int x, int y)
{
    std::array<unsigned char, 4> rgba{};
    gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace

TEST(GlPlatform, CoreContextDrawsTriangleIntoFramebuffer)
{
    QOpenGLContext context;
    context.setFormat(coreFormat());
    ASSERT_TRUE(context.create());
    // Version 4.1 becomes 41; a 3.3 context gives 33 and stops the test here.
    ASSERT_GE(context.format().majorVersion() * 10 + context.format().minorVersion(), 41);
    ASSERT_EQ(context.format().profile(), QSurfaceFormat::CoreProfile);

    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    ASSERT_TRUE(context.makeCurrent(&surface));

    auto* gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(gl->initializeOpenGLFunctions());

    const int size = 64;
    auto fbo = std::make_unique<QOpenGLFramebufferObject>(size, size);
    ASSERT_TRUE(fbo->bind());
    gl->glViewport(0, 0, size, size);
    gl->glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);

    QOpenGLShaderProgram program;
    ASSERT_TRUE(program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader));
    ASSERT_TRUE(program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader));
    ASSERT_TRUE(program.link()) << program.log().toStdString();
    ASSERT_TRUE(program.bind());

    // A triangle that covers the centre but not the lower-left corner.
    const float vertices[] = {-0.5f, -0.5f, 0.9f, -0.2f, 0.0f, 0.9f};
    // A core profile has no default vertex array object: without one bound, the attribute setup
    // and the draw would be GL errors.
    GLuint vao = 0;
    GLuint vbo = 0;
    gl->glGenVertexArrays(1, &vao);
    gl->glBindVertexArray(vao);
    gl->glGenBuffers(1, &vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    gl->glFinish();
    EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Pixel 32 has its centre at 32.5 / 64 * 2 - 1, about 0.016 on both axes, inside the triangle.
    // Pixel 1 lies at about -0.95, left of the leftmost vertex at -0.5, so it keeps the blue clear
    // colour.
    const auto centre = pixelAt(gl, size / 2, size / 2);
    const auto corner = pixelAt(gl, 1, 1);
    EXPECT_EQ(centre, (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(corner, (std::array<unsigned char, 4>{0, 0, 255, 255}));

    gl->glDeleteBuffers(1, &vbo);
    gl->glDeleteVertexArrays(1, &vao);
    // Freed by hand because deleting the framebuffer needs the context current; at the end of the
    // scope it would come after doneCurrent.
    fbo.reset();
    context.doneCurrent();
}
