/*
 * Renders one square with the preview's shader program in a real OpenGL context and compares
 * pixels with values worked out by hand. The fixture builds the program and gives each sampler its
 * own texture unit; a test then sets uniforms and textures, draws, and reads pixels back. Matrices
 * start as identity, so positions are clip coordinates and z = -0.5 means eye depth 0.5. The last
 * test only builds programs from faulty sources and checks the error text.
 */
#include "simulation/preview/PreviewShader.h"
#include "simulation/preview/PreviewUpload.h"
#include "tests/scene/GlTestContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include <QOpenGLFunctions_4_1_Core>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// What the stock shading makes of a base colour lit by ambient light 1
// only: tone mapping and gamma.
int shaded(float base)
{
    // Base 0 gives 0. Base 1 gives 2.54 / 3.16 = 0.80, which gamma raises to about 231 of 255, so
    // bases from 0 to 1 need no clamping.
    const float c = base * (2.51f * base + 0.03f) / (base * (2.43f * base + 0.59f) + 0.14f);
    return static_cast<int>(std::lround(std::pow(c, 1.0f / 2.2f) * 255.0f));
}

// Holds the context, the program and one mesh that each draw refills. The context must be current
// while the program and mesh are created and deleted.
class TriDexelShader : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        ASSERT_TRUE(gl.makeCurrent());
        f = gl.gl;
        program = cutsim::buildPreviewProgram(*f);
        // glUniform calls act on the program in use, so this has to come before the setters below.
        f->glUseProgram(program);
        for (const char* name : {"model", "viewProjection", "viewMatrix"}) {
            set(name, glm::mat4(1.0f));
        }
        // Samplers start at unit 0, and samplers of different types must not share a unit in one
        // draw. Each therefore gets its own unit, also in tests that bind no texture to it.
        setInt("materialImage", 0);
        setInt("collisionColumns", 1);
        setInt("regionBoundaries", 2);
        setInt("uVolumeFrame", 3);
    }

    void TearDown() override
    {
        // f stays null when the context checks in SetUp fail, and then there is nothing to delete.
        if (f) {
            cutsim::deletePreviewMesh(*f, quad);
            f->glDeleteProgram(program);
        }
    }

    void set(const char* name, const glm::mat4& m)
    {
        // An unknown name gives location -1, which glUniform ignores without an error, so a
        // misspelt uniform shows up only as a wrong pixel. glm stores matrices by column as OpenGL
        // expects, hence no transposing.
        f->glUniformMatrix4fv(f->glGetUniformLocation(program, name), 1, GL_FALSE,
                              glm::value_ptr(m));
    }
    void setInt(const char* name, int v)
    {
        f->glUniform1i(f->glGetUniformLocation(program, name), v);
    }
    void setFloat(const char* name, float v)
    {
        f->glUniform1f(f->glGetUniformLocation(program, name), v);
    }
    void setVec(const char* name, const glm::vec3& v)
    {
        f->glUniform3f(f->glGetUniformLocation(program, name), v.x, v.y, v.z);
    }
    void setVec2(const char* name, const glm::vec2& v)
    {
        f->glUniform2f(f->glGetUniformLocation(program, name), v.x, v.y);
    }

    // A stock fragment lit by ambient light 1 only, at eye depth 0.5.
    void stockLitByAmbientOnly()
    {
        setInt("stockSurface", 1);
        setFloat("uAmbientIntensity", 0.75f); // + 0.25 for a face looking up
        setFloat("uMaxDepth", 1.0f);
        setVec("cameraPosition", glm::vec3(0.0f, 0.0f, 1000.0f));
        setVec("uGlobalLightDir", glm::vec3(0.0f, 0.0f, 1.0f));
        setVec2("uResolution", glm::vec2(GlTestContext::kSize));
    }

    // The square (-1..1) at z, or with a model matrix, whatever it maps to.
    void drawSquare(float z, const glm::vec3& normal = glm::vec3(0.0f, 0.0f, 1.0f))
    {
        std::vector<tridexel::SurfaceVertex> v = {
            {{-1, -1, z}, normal}, {{1, -1, z}, normal}, {{1, 1, z}, normal}, {{-1, 1, z}, normal}};
        drawVertices(v);
    }

    void drawVertices(const std::vector<tridexel::SurfaceVertex>& v)
    {
        // Corners 0, 1, 2 and 0, 2, 3 form two triangles sharing the diagonal from 0 to 2, so the
        // four vertices have to be given in order around the square.
        cutsim::uploadPreviewMesh(*f, quad, v, {0, 1, 2, 0, 2, 3});
        gl.clear();
        f->glUseProgram(program);
        f->glBindVertexArray(quad.vao);
        f->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }

    GlTestContext gl;
    QOpenGLFunctions_4_1_Core* f = nullptr;
    GLuint program = 0;
    cutsim::PreviewGpuMesh quad;
};

} // namespace

TEST_F(TriDexelShader, DepthColoursFromNearToFar)
{
    stockLitByAmbientOnly();
    struct Case
    {
        const char* what;
        // 0.5 - 0.5 = 0 gives the near colour and 0.5 + 0.5 = 1 reaches uMaxDepth. 0.5 + 5 = 5.5
        // must give the same colour as 1, not one extrapolated past it.
        float offset; // shading depth = 0.5 + offset
        glm::vec3 colour;
    };
    const Case cases[] = {
        {"at depth 0", -0.5f, {0.86f, 0.88f, 0.82f}},
        {"at the maximum depth", 0.5f, {0.18f, 0.24f, 0.30f}},
        {"beyond it", 5.0f, {0.18f, 0.24f, 0.30f}},
    };
    for (const Case& c : cases) {
        setFloat("uShadingDepthOffset", c.offset);
        drawSquare(-0.5f);
        const auto p = gl.pixel(GlTestContext::kSize / 2, GlTestContext::kSize / 2);
        for (int k = 0; k < 3; ++k) {
            // A difference of 2 in 255 is allowed for rounding on the graphics side.
            EXPECT_NEAR(p[k], shaded(c.colour[k]), 2) << c.what << " channel " << k;
        }
    }
}

TEST_F(TriDexelShader, EyeDomeFactorIsHeldAtItsFloor)
{
    stockLitByAmbientOnly();
    // Brings the shading depth to 0, so the base is purely the near colour and the darkening
    // factor is the only unknown left.
    setFloat("uShadingDepthOffset", -0.5f);
    setFloat("uEdlStrength", 10000.0f);
    setInt("useDepthShading", 1);
    // Every neighbour empty: exp(-10000 x 0.5) is far below the floor.
    GLuint empty = 0;
    f->glGenTextures(1, &empty);
    // Unit 3 is the one SetUp gave to uVolumeFrame.
    f->glActiveTexture(GL_TEXTURE3);
    f->glBindTexture(GL_TEXTURE_2D, empty);
    const std::vector<float> zeros(16, 0.0f);
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, 4, 4, 0, GL_RED, GL_FLOAT, zeros.data());
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glActiveTexture(GL_TEXTURE0);
    drawSquare(-0.5f);
    const auto p = gl.pixel(GlTestContext::kSize / 2, GlTestContext::kSize / 2);
    const glm::vec3 nearColour(0.86f, 0.88f, 0.82f);
    for (int k = 0; k < 3; ++k) {
        // With the factor held at 0.35 the red base is 0.35 * 0.86 = 0.301. The factor applies
        // before tone mapping, so it belongs inside shaded().
        EXPECT_NEAR(p[k], shaded(0.35f * nearColour[k]), 2) << "channel " << k;
    }
    f->glDeleteTextures(1, &empty);
}

// Columns 2 x 2 of size 1 from (0, -1). Every fragment lies exactly on the
// grid's upper x edge (x = 2), so it reads the last column: the lower row's
// region covers it (shank mark), the upper row's change point lies above
// it (no mark, the black base colour).
TEST_F(TriDexelShader, CollisionLookupAtTheUpperEdgeReadsTheLastColumn)
{
    // Local (2, y, z) drawn at world (z, y, -0.5).
    glm::mat4 model(0.0f);
    // These are columns: local x goes to world z, y stays, and local z goes to world x. With the
    // shift, x = 2 lands at 2 - 2.5 = -0.5, in front of the eye.
    model[0] = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    model[1] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    model[2] = glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    model[3] = glm::vec4(0.0f, 0.0f, -2.5f, 1.0f);
    set("model", model);
    setInt("showCollisions", 1);
    setVec2("collisionMin", glm::vec2(0.0f, -1.0f));
    setFloat("collisionCell", 1.0f);
    setVec("baseColor", glm::vec3(0.0f));

    // In the lower row the last column is (0, 1), one point from offset 0; in the upper row it is
    // (1, 1), one point from offset 1. Both first columns are empty, so a mark can come only from
    // the last column. The index (2 - 0) / 1 = 2 is one too high and has to be held at 1.
    const GLuint entries[8] = {0, 0, 0, 1, 0, 0, 1, 1}; // (offset, count) row by row
    // Pairs of height and mark. The fragments' local z runs from -1 to 1, so the change point at
    // -10 lies below them all and the one at 10 above them all.
    const float points[4] = {-10.0f, 1.0f, 10.0f, 1.0f};
    GLuint columns = 0;
    GLuint boundaries = 0;
    GLuint buffer = 0;
    f->glGenTextures(1, &columns);
    f->glGenTextures(1, &boundaries);
    f->glGenBuffers(1, &buffer);
    f->glActiveTexture(GL_TEXTURE1);
    f->glBindTexture(GL_TEXTURE_2D, columns);
    // Integer textures can't be filtered linearly; without GL_NEAREST this one would be
    // incomplete.
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32UI, 2, 2, 0, GL_RG_INTEGER, GL_UNSIGNED_INT, entries);
    f->glActiveTexture(GL_TEXTURE2);
    f->glBindTexture(GL_TEXTURE_BUFFER, boundaries);
    f->glBindBuffer(GL_TEXTURE_BUFFER, buffer);
    f->glBufferData(GL_TEXTURE_BUFFER, sizeof points, points, GL_STATIC_DRAW);
    f->glTexBuffer(GL_TEXTURE_BUFFER, GL_RG32F, buffer);
    f->glActiveTexture(GL_TEXTURE0);

    std::vector<tridexel::SurfaceVertex> v = {{{2, -1, -1}, {0, 0, 1}},
                                              {{2, -1, 1}, {0, 0, 1}},
                                              {{2, 1, 1}, {0, 0, 1}},
                                              {{2, 1, -1}, {0, 0, 1}}};
    drawVertices(v);
    // A quarter of the way up is y = -0.5, in the lower row from -1 to 0; three quarters is y =
    // 0.5, in the upper row.
    const auto low = gl.pixel(GlTestContext::kSize / 2, GlTestContext::kSize / 4);
    EXPECT_NEAR(low[0], 242, 2);
    EXPECT_NEAR(low[1], 20, 2);
    EXPECT_NEAR(low[2], 10, 2);
    const auto high = gl.pixel(GlTestContext::kSize / 2, 3 * GlTestContext::kSize / 4);
    EXPECT_EQ(int(high[0]) + high[1] + high[2], 0);
    f->glDeleteTextures(1, &columns);
    f->glDeleteTextures(1, &boundaries);
    f->glDeleteBuffers(1, &buffer);
}

TEST_F(TriDexelShader, BuildFailuresCarryTheirLog)
{
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    // missing() is declared but has no body, so the shader compiles and the failure comes only at
    // linking.
    const char* unlinked = "#version 330 core\nout vec4 color;\nvec4 missing();\n"
                           "void main() { color = missing(); }\n";
    const char* broken = "#version 330 core\nvoid main() { this is not GLSL }\n";
    struct Case
    {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* prefix;
    };
    // The last case pairs a broken vertex shader with the fragment that can't link; the shader
    // prefix shows that the compile error is reported first.
    const Case cases[] = {
        {"undefined function", vertex, unlinked, "TriDexel preview link: "},
        {"fragment syntax", vertex, broken, "TriDexel preview shader: "},
        {"vertex syntax", broken, unlinked, "TriDexel preview shader: "},
    };
    for (const Case& c : cases) {
        try {
            cutsim::buildPreviewProgram(*f, c.vertex, c.fragment);
            ADD_FAILURE() << c.what << ": built";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // rfind from position 0 finds only a match at the very start, so this tests that the
            // text begins with the prefix.
            EXPECT_EQ(text.rfind(c.prefix, 0), 0u) << c.what << ": " << text;
            EXPECT_GT(text.size(), std::string(c.prefix).size()) << c.what << ": the log follows";
        }
    }
}
