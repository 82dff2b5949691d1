// The batch renderer's flush in a real context: what reaches the pixels,
// the order of lines and triangles, a frame drawn once, and the GL state a
// flush leaves behind.
#include "render/gizmo/ImRender.h"
#include "tests/scene/GlTestContext.h"

#include <QOpenGLFunctions_4_1_Core>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ImRender::RenderCommand;

// Opaque primaries: a pixel covered by one of them reads 255 in its own channel and 0 in the
// other, which tells the line from the square.
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
// Through the middle of a pixel column (48 on one side, 15 on the other).
constexpr float kLineX = 0.515625f;

// The state a flush saves, read as one list of numbers.
std::vector<float> flushStateSnapshot(QOpenGLFunctions_4_1_Core& gl)
{
    // Flags, object names, enums and the line width all go into one float list, so a single vector
    // comparison covers the whole state. The order of the pushes is fixed, which makes two
    // snapshots comparable entry by entry.
    std::vector<float> values;
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE})
        values.push_back(gl.glIsEnabled(cap));
    for (GLenum name : {GL_CURRENT_PROGRAM, GL_VERTEX_ARRAY_BINDING, GL_ARRAY_BUFFER_BINDING,
                        GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                        GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA}) {
        GLint v = 0;
        gl.glGetIntegerv(name, &v);
        values.push_back(static_cast<float>(v));
    }
    // The query may write a front and a back value, so there is room for two. The first is enough,
    // as a core profile sets both faces together.
    GLint mode[2] = {};
    gl.glGetIntegerv(GL_POLYGON_MODE, mode);
    values.push_back(static_cast<float>(mode[0]));
    GLfloat width = 0.0f;
    gl.glGetFloatv(GL_LINE_WIDTH, &width);
    values.push_back(width);
    GLboolean depthMask = GL_FALSE;
    gl.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    values.push_back(depthMask);
    return values;
}

class ImRenderFlush : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before Init and keeps the test body from running, but
        // TearDown still runs. That is why TearDown asks for a valid context again before it
        // releases.
        if (!context.valid())
            GTEST_SKIP() << "no OpenGL 4.1 core context";
        ASSERT_TRUE(context.makeCurrent());
        context.clear();
        RenderCommand::Init();
    }

    void TearDown() override
    {
        if (context.valid())
            RenderCommand::Release();
    }

    // A left-half square over the middle of the view, in world units.
    static void leftSquare(const glm::vec4& colour)
    {
        // The square spans x from -0.9 to 0 and y from -0.5 to 0.5. The probe at (-0.5, 0) is
        // inside, a line at kLineX is clear of it, and one at -kLineX crosses it.
        RenderCommand::DrawQuad({-0.9f, -0.5f, 0}, {0.0f, -0.5f, 0}, {0.0f, 0.5f, 0},
                                {-0.9f, 0.5f, 0}, colour);
    }

    // Each test gets its own context. As a member it is destroyed after TearDown, so Release can
    // still delete GL objects in it.
    GlTestContext context;
};

TEST_F(ImRenderFlush, TrianglesAndLinesReachTheirPixels)
{
    leftSquare(kRed);
    RenderCommand::DrawLine({kLineX, -0.9f, 0}, {kLineX, 0.9f, 0}, kGreen);
    RenderCommand::Flush(&context.camera);
    EXPECT_EQ(context.pixelAt(-0.5f, 0.0f)[0], 255);
    EXPECT_EQ(context.pixelAt(kLineX, 0.0f)[1], 255);
    // This point is outside both the square and the line, so it shows that the flush did not paint
    // the whole view.
    EXPECT_EQ(context.pixelAt(0.8f, 0.8f)[0], 0);
    EXPECT_EQ(RenderCommand::s_LineVertexBuffer->count, 0u);
    EXPECT_EQ(RenderCommand::s_TriangleVertexBuffer->count, 0u);
    // The buffer object appears with the first flush that has something to draw; Init alone leaves
    // the id at 0.
    EXPECT_NE(RenderCommand::s_LineVertexBuffer->id, 0u);
    EXPECT_EQ(context.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ImRenderFlush, LinesLieOverTrianglesAddedLater)
{
    // The line is staged before the square that covers its column, yet the pixel is pure green.
    // The flush therefore draws triangles first and lines second, whatever the order of the calls.
    RenderCommand::DrawLine({-kLineX, -0.9f, 0}, {-kLineX, 0.9f, 0}, kGreen);
    leftSquare(kRed);
    RenderCommand::Flush(&context.camera);
    const auto onLine = context.pixelAt(-kLineX, 0.0f);
    EXPECT_EQ(onLine[1], 255);
    EXPECT_EQ(onLine[0], 0);
}

TEST_F(ImRenderFlush, AFrameIsDrawnOnceAndTheScaleChangesNoPixel)
{
    RenderCommand::SetDrawScale({3, 4, 5}, 20.0f);
    leftSquare(kRed);
    RenderCommand::Flush(&context.camera);
    const auto scaled = context.pixelAt(-0.5f, 0.0f);
    RenderCommand::SetDrawScale({0, 0, 0}, 1.0f);
    context.clear();
    leftSquare(kRed);
    RenderCommand::Flush(&context.camera);
    EXPECT_EQ(context.pixelAt(-0.5f, 0.0f), scaled);
    // Equality alone would also hold for two blank pixels, so the red value proves that the square
    // was drawn.
    EXPECT_EQ(scaled[0], 255);
    // Nothing added since: the next frame draws nothing.
    context.clear();
    // The view was just cleared, so red here could come only from vertices left over from the
    // previous flush.
    RenderCommand::Flush(&context.camera);
    EXPECT_EQ(context.pixelAt(-0.5f, 0.0f)[0], 0);
}

TEST_F(ImRenderFlush, AFlushPutsBackEverySavedStateAndAnEmptyOneTouchesNone)
{
    QOpenGLFunctions_4_1_Core& gl = *context.gl;
    GLuint vertexArray = 0, buffer = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glGenBuffers(1, &buffer);
    const GLuint program = gl.glCreateProgram();
    gl.glBindVertexArray(vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glUseProgram(program);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_CULL_FACE);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_FALSE);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Colour and alpha get different factors, and different equations below, so a restore that
    // wrote one value to both would change the snapshot.
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_COLOR, GL_SRC_ALPHA);
    gl.glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
    // glGetError hands out one recorded error per call. Emptying the record here lets the later
    // check speak for the flush alone.
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    const std::vector<float> before = flushStateSnapshot(gl);

    RenderCommand::Flush(&context.camera);
    EXPECT_EQ(flushStateSnapshot(gl), before);
    EXPECT_EQ(RenderCommand::s_LineVertexBuffer->id, 0u) << "an empty frame makes no object";

    leftSquare(kRed);
    // Both a square and a line are staged, so the state must survive the drawing of both batches.
    RenderCommand::DrawLine({kLineX, -0.9f, 0}, {kLineX, 0.9f, 0}, kGreen);
    RenderCommand::Flush(&context.camera);
    EXPECT_EQ(flushStateSnapshot(gl), before);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Filled although the caller left wireframe.
    EXPECT_EQ(context.pixelAt(-0.5f, 0.0f)[0], 255);

    gl.glUseProgram(0);
    gl.glBindVertexArray(0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteBuffers(1, &buffer);
    gl.glDeleteProgram(program);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glDepthMask(GL_TRUE);
}

TEST_F(ImRenderFlush, ReleaseDeletesTheBatchObjectsInTheirContext)
{
    leftSquare(kRed);
    RenderCommand::DrawLine({kLineX, -0.9f, 0}, {kLineX, 0.9f, 0}, kGreen);
    // This flush creates the GL objects. Without it the ids would be 0, which is never a buffer or
    // vertex array, and the checks below would pass without proving anything.
    RenderCommand::Flush(&context.camera);
    // The names are copied now because Release sets the batch pointers to null, after which the
    // ids can no longer be read.
    const GLuint names[] = {RenderCommand::s_LineVertexArray->id,
                            RenderCommand::s_TriangleVertexArray->id};
    const GLuint buffers[] = {RenderCommand::s_LineVertexBuffer->id,
                              RenderCommand::s_TriangleVertexBuffer->id};
    RenderCommand::Release();
    for (GLuint name : names)
        EXPECT_FALSE(context.gl->glIsVertexArray(name));
    for (GLuint name : buffers)
        EXPECT_FALSE(context.gl->glIsBuffer(name));
    RenderCommand::Init(); // TearDown releases again
}

} // namespace
