/*
 * Runs the preview against a real OpenGL context and checks pixels, restored GL state, load errors
 * and uploaded objects. Three tests go through load, which plays a job to its end, and then call
 * Draw; the other two fill the pending fields of a preview's private state by hand and call
 * runPreviewUploads directly. All rely on the context that SetUp makes current, and GL objects
 * must be released while it still is.
 */
#include "simulation/preview/MillingTridexelPreviewState.h"
#include "simulation/preview/PreviewGlState.h"
#include "simulation/preview/PreviewUpload.h"
#include "tests/scene/GlTestContext.h"
#include "tests/simulation/preview/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <QOpenGLFunctions_4_1_Core>

#include <cstring>
#include <stdexcept>

using cutsim::MillingTridexelPreview;
using cutsim::PreviewMaterial;
using cutsim::PreviewRunMode;
using previewtest::pumpPreview;

namespace {

// The shank of the header's default tool (flutes 18) stands in the top
// 3 mm of a 12 x 12 x 6 stock while a rapid passes: the top face around the
// tool gets the shank's mark.
const char* const kShankJob = ";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\n"
                              "G0 X6 Y6 Z-21\n"
                              "G1 X6.1\n";

class TriDexelDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        ASSERT_TRUE(gl.makeCurrent());
        // The view is 20 units wide and high and symmetric about zero, so the 12 x 12 stock fits
        // inside it.
        gl.camera.orthoLeft = -10.0f;
        gl.camera.orthoRight = 10.0f;
        gl.camera.orthoBottom = -10.0f;
        gl.camera.orthoTop = 10.0f;
        context.camera = [this]() -> const Camera* { return &gl.camera; };
    }

    void TearDown() override
    {
        // The upload tests never call load and leave preview null. GL objects can only be deleted
        // with their context current, hence the second condition.
        if (preview && gl.makeCurrent()) {
            preview->releaseGL();
        }
    }

    // Loads the job and plays it to the end, ready to draw.
    void load(const char* job, PreviewMaterial material)
    {
        // Each call replaces the previous preview, so a test that loads repeatedly must release
        // the old one's GL objects first. Changes to context, such as its limits, have to be made
        // before this call.
        preview = std::make_unique<MillingTridexelPreview>();
        preview->SetContext(context);
        preview->SetGCode(job, PreviewRunMode::FinalResult, material);
        preview->SetVisible(true);
        // With the tool and the path line hidden, neither can cover the stock at the pixel the
        // tests read.
        preview->SetToolVisible(false);
        preview->SetPathLineVisible(false);
        // Progress alone is not enough, as a cut or seek may still be running. The state test also
        // lets 5, the error state, through, so a caller that needs a good load checks for 4
        // itself.
        ASSERT_TRUE(pumpPreview(*preview, "the end", [&] {
            return preview->GetPreviewLoadState() >= 4 && !preview->IsCutting() &&
                   preview->GetCurrentProgress() == 1.0f && !preview->IsSeeking();
        }));
    }

    std::array<unsigned char, 4> drawCentre()
    {
        gl.clear();
        preview->Draw();
        return gl.pixel(GlTestContext::kSize / 2, GlTestContext::kSize / 2);
    }

    // Declared before preview and therefore destroyed after it.
    GlTestContext gl;
    cutsim::PreviewContext context;
    std::unique_ptr<MillingTridexelPreview> preview;
};

// Accepts a range of strong reds instead of one exact colour: (240, 10, 5) passes, (240, 40, 5)
// fails on green.
bool isShankMark(const std::array<unsigned char, 4>& p)
{
    return p[0] > 235 && p[1] < 30 && p[2] < 20;
}

// Compares field by field, so a field added to PreviewGlState is not checked until it is added
// here. Units 0, 1 and 3 are compared by 2D texture and unit 2 by buffer texture, matching the
// units set in setOddState.
bool sameState(const cutsim::PreviewGlState& a, const cutsim::PreviewGlState& b)
{
    return a.program == b.program && a.vertexArray == b.vertexArray &&
           a.arrayBuffer == b.arrayBuffer && a.texture2d[0] == b.texture2d[0] &&
           a.texture2d[1] == b.texture2d[1] && a.texture2d[3] == b.texture2d[3] &&
           a.bufferTexture2 == b.bufferTexture2 && a.textureBuffer == b.textureBuffer &&
           a.activeTexture == b.activeTexture && a.drawFramebuffer == b.drawFramebuffer &&
           a.readFramebuffer == b.readFramebuffer && a.renderbuffer == b.renderbuffer &&
           std::memcmp(a.viewport, b.viewport, sizeof a.viewport) == 0 &&
           a.scissorTest == b.scissorTest && a.blendSrcRgb == b.blendSrcRgb &&
           a.blendDstRgb == b.blendDstRgb && a.blendSrcAlpha == b.blendSrcAlpha &&
           a.blendDstAlpha == b.blendDstAlpha && a.blendEquationRgb == b.blendEquationRgb &&
           a.blendEquationAlpha == b.blendEquationAlpha && a.unpackAlignment == b.unpackAlignment &&
           a.depthFunc == b.depthFunc && a.depthMask == b.depthMask && a.depthTest == b.depthTest &&
           a.cullFace == b.cullFace && a.blend == b.blend;
}

// Unusual values for every piece of state the preview touches.
void setOddState(QOpenGLFunctions_4_1_Core& f, GLuint texture, GLuint buffer)
{
    for (const GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE3}) {
        f.glActiveTexture(unit);
        f.glBindTexture(GL_TEXTURE_2D, texture);
    }
    f.glActiveTexture(GL_TEXTURE2);
    f.glBindBuffer(GL_TEXTURE_BUFFER, buffer);
    // Unit 1 stays active at the end, so code that simply leaves unit 0 active is noticed.
    f.glActiveTexture(GL_TEXTURE1);
    f.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    f.glEnable(GL_BLEND);
    f.glBlendFuncSeparate(GL_ONE, GL_DST_COLOR, GL_ZERO, GL_SRC_ALPHA);
    f.glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    f.glDepthFunc(GL_LESS);
    f.glEnable(GL_CULL_FACE);
    f.glEnable(GL_SCISSOR_TEST);
    // The box covers the whole target, so the enabled scissor test cuts nothing off the picture.
    f.glScissor(0, 0, GlTestContext::kSize, GlTestContext::kSize);
}

} // namespace

TEST_F(TriDexelDraw, MarksOnlyWithTextureAndResultViewAndStateIsRestored)
{
    load(kShankJob, PreviewMaterial::Standard);
    // load also returns on an error, so this pins the result to a successful load.
    ASSERT_EQ(preview->GetPreviewLoadState(), 4);
    QOpenGLFunctions_4_1_Core& f = *gl.gl;
    GLuint texture = 0;
    GLuint buffer = 0;
    f.glGenTextures(1, &texture);
    f.glGenBuffers(1, &buffer);

    struct Case
    {
        const char* what;
        bool textureVisible;
        cutsim::ResultView view;
        bool marked;
    };
    // The mark needs both switches, and only the first case has both. The cases run on one loaded
    // preview, which shows that the switches act without a reload.
    const Case cases[] = {
        {"marks shown", true, cutsim::ResultView::CollisionMarks, true},
        {"texture off", false, cutsim::ResultView::CollisionMarks, false},
        {"plain result view", true, cutsim::ResultView::Plain, false},
    };
    for (const Case& c : cases) {
        preview->SetTextureVisible(c.textureVisible);
        preview->SetResultView(c.view);
        gl.clear();
        setOddState(f, texture, buffer);
        // Taken after setOddState and directly before Draw, so any difference afterwards comes
        // from Draw.
        const cutsim::PreviewGlState before = cutsim::savePreviewGlState(f);
        preview->Draw();
        EXPECT_TRUE(sameState(before, cutsim::savePreviewGlState(f))) << c.what;
        // Scissoring also applies to clears and framebuffer blits, so it must not carry over into
        // the pixel read or the next round; setOddState enables both again.
        f.glDisable(GL_SCISSOR_TEST);
        f.glDisable(GL_BLEND);
        const auto centre = gl.pixel(GlTestContext::kSize / 2, GlTestContext::kSize / 2);
        EXPECT_EQ(isShankMark(centre), c.marked)
            << c.what << ": " << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
        // A black pixel would also count as unmarked, so without this check the last two cases
        // could pass with nothing drawn.
        EXPECT_GT(int(centre[0]) + centre[1] + centre[2], 60) << c.what << ": the stock is drawn";
    }
    EXPECT_NE(preview->state().gl.depthFramebuffer, 0u) << "the standard look shades by depth";
    EXPECT_EQ(preview->GetPreviewLoadError(), "");
    f.glDeleteTextures(1, &texture);
    f.glDeleteBuffers(1, &buffer);
}

TEST_F(TriDexelDraw, CircuitBoardLookRunsNoDepthPrePass)
{
    load(previewtest::lineJob(4).c_str(), PreviewMaterial::Pcb);
    const auto centre = drawCentre();
    // Name 0 means that no depth framebuffer was created; the Standard test above expects the
    // opposite.
    EXPECT_EQ(preview->state().gl.depthFramebuffer, 0u);
    EXPECT_TRUE(preview->state().gl.pcbMapValid);
    EXPECT_GT(int(centre[0]), int(centre[2])) << "copper, not the standard blue-grey";
}

// Every limit the context reports too small ends the frame with its error
// as the load state 5, the state restored, and the control window still
// showing the text.
TEST_F(TriDexelDraw, LimitErrorsFailTheLoad)
{
    struct Case
    {
        const char* what;
        cutsim::PreviewGlLimits limits;
        const char* error; // null: no error
    };
    // Each case shrinks one limit and leaves the other large, so the error text shows which check
    // fired.
    const Case cases[] = {
        {"collision map wider than a texture",
         {10, 1 << 20},
         "TriDexel collision map exceeds OpenGL texture limit"},
        {"more change points than a texture buffer",
         {1 << 14, 1},
         "TriDexel regions exceed OpenGL texture buffer limit"},
    };
    for (const Case& c : cases) {
        // The limits are copied into the lambda, and the hook is set before load hands the context
        // to the new preview.
        context.glLimits = [limits = c.limits](const cutsim::PreviewGlLimits&) { return limits; };
        load(kShankJob, PreviewMaterial::Standard);
        gl.clear();
        const cutsim::PreviewGlState before = cutsim::savePreviewGlState(*gl.gl);
        preview->Draw();
        EXPECT_TRUE(sameState(before, cutsim::savePreviewGlState(*gl.gl))) << c.what;
        EXPECT_EQ(preview->GetPreviewLoadState(), 5) << c.what;
        EXPECT_EQ(preview->GetPreviewLoadError(), c.error) << c.what;
        // A failed load must also refuse to start cutting.
        preview->StartCut();
        EXPECT_FALSE(preview->IsCutting()) << c.what;

        ImGuiContext* imgui = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(400.0f, 300.0f);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        // Called for its side effect: it builds the font atlas, which NewFrame needs along with a
        // display size. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
        preview->SetControlsVisible(true);
        preview->Draw();
        // The lookup works on the current ImGui context, so it has to come before DestroyContext.
        EXPECT_NE(ImGui::FindWindowByName("TriDexel Preview"), nullptr) << c.what;
        ImGui::EndFrame();
        ImGui::DestroyContext(imgui);
        // The next round replaces this preview, and TearDown sees only the last one. That last
        // preview is released twice, so releaseGL must tolerate a repeated call.
        preview->releaseGL();
    }
}

TEST_F(TriDexelDraw, BricksFollowFullResetsAndEmptyMeshes)
{
    QOpenGLFunctions_4_1_Core& f = *gl.gl;
    // This preview never loads a job; it only supplies a private state to fill by hand. TearDown
    // does not know it, so the test releases its GL objects itself at the end.
    MillingTridexelPreview holder;
    MillingTridexelPreview::Private& d = holder.state();
    const cutsim::PreviewGlLimits limits{1 << 14, 1 << 20};
    tridexel::SurfaceMesh quad;
    // Three default vertices are enough, because the test counts meshes and draws none.
    quad.vertices.resize(3);
    quad.indices = {0, 1, 2};
    d.pendingBricks = {{0, quad}, {1, quad}, {2, quad}};
    cutsim::runPreviewUploads(f, d, limits);
    ASSERT_EQ(d.gl.brickMeshes.size(), 3u);
    // Remembered so that the deletion of brick 0 can be checked on the GL object as well as in the
    // map.
    const GLuint first = d.gl.brickMeshes[0].vao;

    // An empty brick deletes its mesh; one never uploaded is ignored.
    d.pendingBricks = {{1, {}}, {7, {}}};
    cutsim::runPreviewUploads(f, d, limits);
    EXPECT_EQ(d.gl.brickMeshes.count(1), 0u);
    EXPECT_EQ(d.gl.brickMeshes.size(), 2u);

    // A full reset drops every brick before the new ones arrive.
    d.dropBrickMeshes = true;
    d.pendingBricks = {{5, quad}};
    cutsim::runPreviewUploads(f, d, limits);
    ASSERT_EQ(d.gl.brickMeshes.size(), 1u);
    EXPECT_EQ(d.gl.brickMeshes.count(5), 1u);
    EXPECT_FALSE(f.glIsVertexArray(first));
    // An upload consumes the queue; otherwise the same bricks would be sent again on the next
    // call.
    EXPECT_TRUE(d.pendingBricks.empty());

    // A frame without change points still gets a buffer of one element.
    auto frame = std::make_shared<tridexel::CollisionFrame>();
    frame->columnsX = 2;
    frame->columnsY = 1;
    // One entry per column: 2 x 1 gives 2. No change points are added.
    frame->columns.resize(2);
    d.pendingCollisionFrame = frame;
    cutsim::runPreviewUploads(f, d, limits);
    EXPECT_EQ(d.gl.uploadedCollisionFrame, frame);
    GLint bytes = 0;
    f.glBindBuffer(GL_TEXTURE_BUFFER, d.gl.regionBoundaryBuffer);
    f.glGetBufferParameteriv(GL_TEXTURE_BUFFER, GL_BUFFER_SIZE, &bytes);
    // Zero change points still give a single element of 8 bytes.
    EXPECT_EQ(bytes, 8);

    // A PCB map larger than the context takes is dropped silently.
    d.pendingPcbMap = tridexel::PcbMapImage{20, 10, 0.05f, std::vector<std::uint8_t>(200, 1)};
    // The map is 20 wide and the texture limit here is 16. The same map is then queued again and
    // accepted under the larger limit of 16384.
    cutsim::runPreviewUploads(f, d, {16, 1 << 20});
    EXPECT_FALSE(d.gl.pcbMapValid);
    d.pendingPcbMap = tridexel::PcbMapImage{20, 10, 0.05f, std::vector<std::uint8_t>(200, 1)};
    cutsim::runPreviewUploads(f, d, limits);
    EXPECT_TRUE(d.gl.pcbMapValid);
    EXPECT_EQ(d.gl.pcbTextureWidth, 20);
    cutsim::releasePreviewGl(f, d.gl);
}

TEST_F(TriDexelDraw, ToolMeshesAreRebuiltOnlyWhenTheToolChanges)
{
    QOpenGLFunctions_4_1_Core& f = *gl.gl;
    MillingTridexelPreview holder;
    MillingTridexelPreview::Private& d = holder.state();
    const cutsim::PreviewGlLimits limits{1 << 14, 1 << 20};
    d.status.toolValid = true;
    d.status.toolMechanical = true;
    d.status.toolDiameter = 6.0f;
    d.status.tipDiameter = 6.0f;
    d.status.fluteLength = 20.0f;
    cutsim::runPreviewUploads(f, d, limits);
    EXPECT_EQ(d.gl.toolMesh.count, 144 * 3);
    EXPECT_GT(d.gl.assemblyMeshes[2].count, 0);

    // toolStatus holds the status from the last mesh build. A move alone triggers no build, so its
    // position stays at zero while status already says (5, 1, 2).
    d.status.toolPosition = glm::vec3(5.0f, 1.0f, 2.0f);
    cutsim::runPreviewUploads(f, d, limits);
    EXPECT_EQ(d.toolStatus.toolPosition, glm::vec3(0.0f)) << "a move is only a new pose";

    d.status.toolDiameter = 4.0f;
    d.status.tipDiameter = 4.0f;
    cutsim::runPreviewUploads(f, d, limits);
    EXPECT_EQ(d.toolStatus.toolDiameter, 4.0f);
    // The new diameter causes a rebuild that copies the whole status, so the earlier move now
    // shows up as well.
    EXPECT_EQ(d.toolStatus.toolPosition, d.status.toolPosition);
    cutsim::releasePreviewGl(f, d.gl);
}
