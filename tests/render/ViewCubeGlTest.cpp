// The view cube drawn in a real context: face colours where the test
// projects the face centres, the hover tint, the grey fallback without an
// atlas, clicks acted on at the next draw, and the GL state left as found.
#include "tests/base/LogCollector.h"
#include "tests/scene/GlTestContext.h"

#include "render/CubeGizmoState.h"
#include "render/CustomCubeGizmo.h"
#include "render/core/Texture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOpenGLFunctions_4_1_Core>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The tests let the cube rectangle fill the whole square target, so cube pixels and framebuffer
// pixels coincide and project needs no offset.
constexpr int kCubeSide = GlTestContext::kSize;

struct FaceCase
{
    const char* name;
    glm::vec3 centre; // on the cube of edge 1
    glm::vec2 uv;     // the atlas point there
    float shade;      // side faces are drawn at 0.82
};

// The three faces turned towards the fixture's eye at (3, -4.5, 6): its z is positive, its y
// negative, its x positive. The first entry is the one the tests hover or click, and the tint
// check finds it by address, so +Z must stay in front.
const FaceCase kVisibleFaces[] = {
    {"+Z", {0.0f, 0.0f, 0.5f}, {0.375f, 0.875f}, 1.0f},
    {"-Y", {0.0f, -0.5f, 0.0f}, {0.375f, 0.625f}, 0.82f},
    {"+X", {0.5f, 0.0f, 0.0f}, {0.625f, 0.625f}, 0.82f},
};

class ViewCubeGl : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests may use the context
    // without checking it again. The context has to be current before the first GL call, the
    // clear.
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
        gl.clear();
        // Texture names cached by an earlier test belong to its context.
        Texture::loaded_textures.clear();
        Camera& c = gl.camera;
        c.viewportWidth = c.viewportHeight = static_cast<float>(kCubeSide);
        c.viewCubeRect[0] = c.viewCubeRect[1] = 0.0f;
        c.viewCubeRect[2] = c.viewCubeRect[3] = static_cast<float>(kCubeSide);
        // Only the direction of the eye matters to the cube: project scales it to a fixed 2.5 from
        // the centre, whatever the distance to the target.
        c.eye = {3.0f, -4.5f, 6.0f};
        c.target = {0.0f, 0.0f, 0.0f};
        c.up = {0.0f, 0.0f, 1.0f};
    }

    // Where a point of the cube lands, in framebuffer pixels (origin lower
    // left), as the cube's own camera sees it.
    glm::ivec2 project(const glm::vec3& p) const
    {
        const Camera& c = gl.camera;
        const glm::mat4 view =
            glm::lookAt(glm::normalize(c.eye - c.target) * 2.5f, glm::vec3(0.0f), c.up);
        // The aspect of 1 matches the square cube rectangle. The near and far planes change only
        // depth, so they have no effect on the pixel returned.
        const glm::mat4 projection =
            glm::perspective(glm::radians(45.0f), 1.0f, c.nearPlane, c.farPlane);
        const glm::vec4 clip = projection * view * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to 0..kCubeSide: the cube's middle, at 0, lands on kCubeSide / 2. The
        // conversion to integers drops the fraction.
        return glm::ivec2((ndc + 1.0f) * 0.5f * static_cast<float>(kCubeSide));
    }

    // Mouse coordinates (origin top left) of a framebuffer pixel.
    void hover(CustomCubeGizmo& cube, glm::ivec2 pixel)
    {
        // Button and state of -1 report a plain move. Row 0 at the bottom becomes kCubeSide - 1
        // from the top; without the -1 every position would be one row off.
        cube.handleMouse(&gl.camera, pixel.x, kCubeSide - 1 - pixel.y, -1, -1);
    }

    // Presses and releases at one pixel, so the movement is zero and it counts as a click. This
    // only leaves the click pending: a draw must follow before the camera or the home link reacts.
    // The ASSERT returns from this helper alone, and the calling test goes on.
    void click(CustomCubeGizmo& cube, glm::ivec2 pixel)
    {
        const int x = pixel.x, y = kCubeSide - 1 - pixel.y;
        cube.handleMouse(&gl.camera, x, y, 0, 1);
        cube.handleMouse(&gl.camera, x, y, 0, 0);
        ASSERT_TRUE(cube.state().clickPending);
    }

    static std::string atlasPath()
    {
        return QCoreApplication::applicationDirPath().toStdString() +
               "/data/predefines/texture.png";
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own context and camera.
    // That is why SetUp empties the static texture cache.
    GlTestContext gl;
};

// Compares on the 0 to 255 scale and ignores alpha. The 4 levels of tolerance leave room for
// filtering and rounding.
void expectColour(const std::array<unsigned char, 4>& pixel, const glm::vec3& rgb, const char* what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[static_cast<std::size_t>(c)], rgb[c], 4.0f) << what << " channel " << c;
}

} // namespace

TEST_F(ViewCubeGl, FaceCentresCarryTheirAtlasCellsAndTheHoveredFaceItsTint)
{
    int width = 0, height = 0, channels = 0;
    // The test keeps the decoded pixels until std::free at its end. After the null check only
    // EXPECT is used, so a wrong colour can't skip that call.
    unsigned char* atlas = Texture::loadImage(atlasPath(), width, height, channels);
    ASSERT_NE(atlas, nullptr) << atlasPath();
    CustomCubeGizmo cube;
    hover(cube, project(kVisibleFaces[0].centre));
    cube.draw(&gl.camera);
    EXPECT_FALSE(cube.state().ownsTexture);
    for (const FaceCase& face : kVisibleFaces) {
        // Rows of the decoded picture run from its bottom, as v does.
        const int x = static_cast<int>(face.uv.x * static_cast<float>(width));
        const int y = static_cast<int>(face.uv.y * static_cast<float>(height));
        // In a picture 800 by 800, uv (0.375, 0.875) is column 300, row 700, hence texel 700 * 800
        // + 300 = 560300, multiplied by the bytes per texel.
        const unsigned char* texel =
            atlas + (static_cast<std::size_t>(y) * width + x) * static_cast<std::size_t>(channels);
        glm::vec3 expected = glm::vec3(texel[0], texel[1], texel[2]) * face.shade;
        // The tint goes over the shaded colour and replaces 62 percent of it. A white +Z texel
        // keeps 0.38 * 255 = 96.9 in green and gains 0.62 * 107.1 = 66.4, so about 163 is
        // expected.
        if (&face == &kVisibleFaces[0])
            expected = glm::mix(expected, glm::vec3(255.0f, 107.1f, 30.6f), 0.62f);
        const glm::ivec2 at = project(face.centre);
        expectColour(gl.pixel(at.x, at.y), expected, face.name);
    }
    std::free(atlas);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewCubeGl, WithoutTheAtlasItWarnsAndDrawsAGreyCube)
{
    // Collecting starts before the cube exists, so a warning is caught whether construction or
    // drawing raises it.
    LogCollector log;
    CustomCubeGizmo cube("/nonexistent/brenwick/texture.png");
    // The top left pixel, mouse position (0, 0). With nothing hovered no tint mixes into the greys
    // compared below.
    hover(cube, {0, kCubeSide - 1}); // over no region
    cube.draw(&gl.camera);
    EXPECT_TRUE(
        log.contains("CustomCubeGizmo texture unavailable: /nonexistent/brenwick/texture.png"))
        << log.text().toStdString();
    EXPECT_TRUE(cube.state().ownsTexture);
    // Side faces are expected at 0.82 of this, about (164, 168, 174).
    const glm::vec3 grey(200.0f, 205.0f, 212.0f);
    for (const FaceCase& face : kVisibleFaces) {
        const glm::ivec2 at = project(face.centre);
        expectColour(gl.pixel(at.x, at.y), grey * face.shade, face.name);
    }
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewCubeGl, AClickActsAtTheNextDrawOnWhatLiesUnderTheMouse)
{
    int homeCalls = 0;
    // The link is static and its second callback holds a reference to homeCalls, so it must be
    // taken out again before this test returns.
    Camera::setWorkFrameLink({[] { return false; },
                              [&homeCalls](glm::mat4&) {
                                  ++homeCalls;
                                  return false;
                              }});
    CustomCubeGizmo cube;
    // The home button (lower left of the cube rectangle): home, no turn.
    const glm::vec3 eyeBefore = gl.camera.eye;
    click(cube, {6, 6});
    // Set by hand so that the check after the draw proves the draw resets it.
    gl.camera.clicked = true;
    cube.draw(&gl.camera);
    EXPECT_EQ(homeCalls, 1);
    EXPECT_EQ(gl.camera.eye, eyeBefore);
    EXPECT_FALSE(cube.state().clickPending);
    EXPECT_FALSE(gl.camera.clicked);

    // Face +Z: straight above the home target.
    gl.camera.homeEye = {0.0f, 0.0f, 300.0f};
    gl.camera.homeTarget = {5.0f, 5.0f, 0.0f};
    click(cube, project(kVisibleFaces[0].centre));
    cube.draw(&gl.camera);
    EXPECT_EQ(homeCalls, 1);
    EXPECT_EQ(gl.camera.target, gl.camera.homeTarget);
    // The offset (-5, -5, 300) has length sqrt(90050), about 300.08. The eye is therefore expected
    // at z 300.08 rather than 300: the turn keeps the distance, not the height.
    const float homeDistance = glm::length(gl.camera.homeEye - gl.camera.homeTarget);
    EXPECT_NEAR(glm::length(gl.camera.eye - glm::vec3(5.0f, 5.0f, homeDistance)), 0.0f, 1e-3f);
    // The view now runs along Z, so the earlier up vector (0, 0, 1) would be parallel to it and
    // define no orientation.
    EXPECT_EQ(gl.camera.up, glm::vec3(0.0f, 1.0f, 0.0f));
    Camera::setWorkFrameLink({});
}

// Sets mostly values that differ from GL's defaults, so a draw that resets state to defaults
// instead of restoring it is caught too.
TEST_F(ViewCubeGl, DrawLeavesEveryStateItTouchesAsFound)
{
    auto* f = gl.gl;
    GLuint vao = 0, buffer = 0, texture = 0;
    f->glGenVertexArrays(1, &vao);
    f->glGenBuffers(1, &buffer);
    f->glGenTextures(1, &texture);
    f->glBindVertexArray(vao);
    f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, texture);
    // The texture sits on unit 0 while unit 2 is active, so the binding and the active unit are
    // checked separately.
    f->glActiveTexture(GL_TEXTURE2);
    f->glViewport(1, 2, 30, 40);
    f->glScissor(3, 4, 5, 6);
    f->glDepthFunc(GL_GREATER);
    f->glBlendFuncSeparate(GL_ONE, GL_DST_COLOR, GL_ZERO, GL_SRC_ALPHA);
    f->glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
    f->glCullFace(GL_FRONT);
    f->glFrontFace(GL_CW);
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    f->glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    f->glDepthRange(0.25, 0.75);
    f->glClearDepth(0.5);
    f->glDepthMask(GL_FALSE);
    f->glDisable(GL_DEPTH_TEST);
    for (GLenum cap : {GL_SCISSOR_TEST, GL_BLEND, GL_CULL_FACE, GL_STENCIL_TEST,
                       GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE})
        f->glEnable(cap);

    // GL scales depth range and clear depth over the whole integer range, so 0.25 and 0.75 stay
    // distinct here. A refused query would leave -1 both times and compare equal; the glGetError
    // check at the end exposes that.
    const auto integers = [f](GLenum what, int count) {
        std::vector<GLint> v(static_cast<std::size_t>(count), -1);
        f->glGetIntegerv(what, v.data());
        return v;
    };
    // Each count must cover all the values GL writes for that query, or glGetIntegerv would write
    // past the vector.
    const GLenum queries[][2] = {
        {GL_CURRENT_PROGRAM, 1},
        {GL_VERTEX_ARRAY_BINDING, 1},
        {GL_ARRAY_BUFFER_BINDING, 1},
        {GL_ACTIVE_TEXTURE, 1},
        {GL_VIEWPORT, 4},
        {GL_SCISSOR_BOX, 4},
        {GL_DEPTH_FUNC, 1},
        {GL_BLEND_SRC_RGB, 1},
        {GL_BLEND_DST_RGB, 1},
        {GL_BLEND_SRC_ALPHA, 1},
        {GL_BLEND_DST_ALPHA, 1},
        {GL_BLEND_EQUATION_RGB, 1},
        {GL_BLEND_EQUATION_ALPHA, 1},
        {GL_CULL_FACE_MODE, 1},
        {GL_FRONT_FACE, 1},
        {GL_POLYGON_MODE, 2},
        {GL_COLOR_WRITEMASK, 4},
        {GL_DEPTH_RANGE, 2},
        {GL_DEPTH_CLEAR_VALUE, 1},
        {GL_DEPTH_WRITEMASK, 1},
        {GL_DEPTH_TEST, 1},
        {GL_SCISSOR_TEST, 1},
        {GL_BLEND, 1},
        {GL_CULL_FACE, 1},
        {GL_STENCIL_TEST, 1},
        {GL_POLYGON_OFFSET_FILL, 1},
        {GL_POLYGON_OFFSET_LINE, 1},
    };
    std::vector<std::vector<GLint>> before;
    for (const auto& q : queries)
        before.push_back(integers(q[0], static_cast<int>(q[1])));
    // Texture bindings are read per active unit, so this switches to unit 0 and then sets unit 2.
    // It may run only after the table is compared, or it would hide a draw that left another unit
    // active.
    const auto unitZero = [f] {
        f->glActiveTexture(GL_TEXTURE0);
        GLint bound = -1;
        f->glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        f->glActiveTexture(GL_TEXTURE2);
        return bound;
    };

    // Built after the snapshot, so state changed by construction or by the first draw's setup
    // counts as well. project works from the camera, so the odd GL viewport doesn't disturb the
    // hover position.
    CustomCubeGizmo cube;
    hover(cube, project(kVisibleFaces[0].centre));
    cube.draw(&gl.camera);
    for (std::size_t i = 0; i < std::size(queries); ++i)
        EXPECT_EQ(integers(queries[i][0], static_cast<int>(queries[i][1])), before[i])
            << "query " << i;
    EXPECT_EQ(unitZero(), static_cast<GLint>(texture));
    EXPECT_EQ(f->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    f->glBindVertexArray(0);
    f->glDeleteVertexArrays(1, &vao);
    f->glDeleteBuffers(1, &buffer);
    f->glDeleteTextures(1, &texture);
}
