// The plain full-screen pass: the viewport follows the camera's drawing
// size, each named texture reaches its own sampler, and a pass without a
// program says so and draws nothing.
#include "tests/render/PassTestTextures.h"
#include "tests/scene/GlTestContext.h"

#include "render/PostPass.h"
#include "render/core/ShaderProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

namespace {

// Attributes found by name, as the anti-aliasing programs read from files.
const std::string kPostPassVertex = R"(#version 330
in vec2 position;
in vec2 uv;
out vec2 v_uv;
void main()
{
    v_uv = uv;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const std::string kPostPassFragment = R"(#version 330
in vec2 v_uv;
uniform sampler2D first;
uniform sampler2D second;
uniform vec2 viewport_size;
out vec4 color;
void main()
{
    color = vec4(texture(first, v_uv).r, texture(second, v_uv).g, viewport_size.x / 255.0, 1.0);
}
)";

GLuint solidTexture(QOpenGLFunctions_4_1_Core* gl, std::array<unsigned char, 4> rgba)
{
    return PassTestTextures::upload(gl, 1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace

TEST(PostPassGl, DrawsOverTheDrawingSizeWithEachTextureOnItsOwnSampler)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.valid() && gl.makeCurrent());
    gl.clear();
    PostPass pass(new ShaderProgram(kPostPassVertex, kPostPassFragment, std::string()));
    pass.textures["second"] = solidTexture(gl.gl, {0, 90, 0, 255});
    pass.textures["first"] = solidTexture(gl.gl, {170, 0, 0, 255});
    // Half the test target in logical pixels at a ratio of two.
    gl.camera.viewportWidth = 32.0f;
    gl.camera.viewportHeight = 32.0f;
    gl.camera.pixelRatio = 2.0f;
    pass.draw(&gl.camera);
    for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {63, 63}, {40, 5}})
        EXPECT_EQ(gl.pixel(x, y), (std::array<unsigned char, 4>{170, 90, 64, 255}));
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(PostPassGl, WithoutAProgramItSaysSoAndDrawsNothing)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.valid() && gl.makeCurrent());
    gl.clear();
    PostPass pass;
    testing::internal::CaptureStdout();
    pass.draw(&gl.camera);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "POSTPass shader not ready");
    EXPECT_EQ(gl.pixel(10, 10), (std::array<unsigned char, 4>{0, 0, 0, 255}));
}
