// The workspace drawing real frames in a host that plays the view: render
// targets, the frame's paths with and without occlusion, pictures, and
// clicks resolved by the frame.
#include "tests/render/WorkspaceGlFixture.h"

#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"

#include "render/FrameBuffer.h"
#include "render/SelectedOutlineHelper.h"
#include "render/core/LineBatch.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/SharedLineLooks.h"
#include "scene/AxisGeometry.h"
#include "scene/DynamicGeometry.h"
#include "workspace/commands/CommandManager.h"

#include <QImage>

#include <functional>
#include <vector>

namespace {

using namespace workspace_gl;

using FrameDraw = WorkspaceGl;
using OffscreenRender = WorkspaceGl;
using ClickSelect = WorkspaceGl;
using EmptyStartScene = WorkspaceGl;

// Red and green alone can't tell yellow from the clear colour: 232 and 234 pass both lower limits,
// and only the blue limit turns the background's 235 away.
bool isYellow(const std::array<unsigned char, 4>& rgba)
{
    return rgba[0] > 200 && rgba[1] > 200 && rgba[2] < 100;
}

} // namespace

// At a device pixel ratio of 2 the targets double to 2002 x 1400, while the view cube's rectangle
// stays in logical pixels: 872 + 128 = 1000, one short of the 1001 wide view.
TEST_F(FrameDraw, TargetsFollowTheDevicePixelSizeAndTheCubeTheRightEdge)
{
    // make_unique builds the new host before the assignment frees the old one, so without this
    // reset two workspaces would live at once.
    host.reset();
    host = std::make_unique<WorkspaceHost>(1001, 700, 2.0f);
    ASSERT_TRUE(host->valid());
    // The fixture's raw pointer still refers to the workspace just destroyed and has to be taken
    // again before use.
    app = host->app.get();
    host->frame();
    ASSERT_NE(app->gBuffer, nullptr);
    ASSERT_NE(app->colorTarget, nullptr);
    EXPECT_EQ(app->gBuffer->width, 2002);
    EXPECT_EQ(app->gBuffer->height, 1400);
    EXPECT_EQ(app->colorTarget->width, 2002);
    EXPECT_EQ(app->colorTarget->height, 1400);
    const float* cube = app->camera->viewCubeRect;
    EXPECT_EQ(cube[0], 872.0f);
    EXPECT_EQ(cube[1], 50.0f);
    EXPECT_EQ(cube[2], 128.0f);
    EXPECT_EQ(cube[3], 128.0f);
}

TEST_F(FrameDraw, WithoutOcclusionTheMainPassDrawsStraightIntoTheView)
{
    app->aoEnabled = false;
    solidBox(*app->scene, glm::vec3(-20, -20, 0), glm::vec3(20, 20, 10), glm::vec3(1, 0, 0));
    app->scene->getMeshByName("grid")->show(false);
    // The work origin's Z arrow points up at the camera from the box's
    // centre: hidden with its gizmo, so the centre shows the box.
    app->gizmoCollection->activeGizmo = nullptr;
    if (Mesh* axis = app->scene->getMeshByName("axis_axis"))
        axis->show(false);
    host->frame();
    // Background with the clear alpha of one half, the box in its colour.
    const auto corner = host->pixel(5, 5);
    EXPECT_TRUE(isBackground(corner));
    EXPECT_NEAR(corner[3], 128, 1);
    // The middle of the 400 x 300 view, where the camera looks at the work origin and so at the
    // box. The background's red of 232 would pass the first limit too; the green limit is what
    // proves the box was drawn.
    const auto centre = host->pixel(200, 150);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 60);
}

// Two suspended frames must neither serve nor drop the request; the first frame after resuming
// serves it once. The eye, grid and handles are checked after delivery as well, so whatever the
// picture changes for itself must be back when that frame ends.
TEST_F(FrameDraw, ASuspendedFrameDrawsNothingAndLeavesAPendingScreenshot)
{
    Mesh* box =
        solidBox(*app->scene, glm::vec3(-20, -20, 0), glm::vec3(20, 20, 10), glm::vec3(1, 0, 0));
    app->scene->selectMeshes({box}, true);
    // A transform type chosen: the handles show, and the screenshot must
    // leave them shown.
    app->gizmoController->setEnabled(true);
    // Compared exactly later on: the camera must get back the very same value, not one recomputed
    // close to it.
    const glm::vec3 eye = app->camera->eye;
    int delivered = 0;
    app->requestScreenshot([&](const QImage&) { ++delivered; });
    app->renderSuspended = true;
    host->frame();
    host->frame();
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(app->camera->eye, eye);
    EXPECT_TRUE(app->scene->getMeshByName("grid")->visibility());
    app->renderSuspended = false;
    host->frame();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(app->camera->eye, eye);
    EXPECT_TRUE(app->scene->getMeshByName("grid")->visibility());
    EXPECT_TRUE(app->gizmoController->visible);
}

// The odd width is what makes this test bite: 1001 pixels of three bytes are 3003 bytes, which
// QImage rounds up to 3004 to keep rows on four-byte boundaries. With a width divisible by four
// there would be no padding to get wrong.
TEST_F(OffscreenRender, ScreenshotRowsArePaddedAndTheImageIsUpright)
{
    host.reset();
    host = std::make_unique<WorkspaceHost>(1001, 700);
    ASSERT_TRUE(host->valid());
    app = host->app.get();
    // The new host has no work frame added at (100, 50, 0), so the camera looks at the world
    // origin instead.
    lookDown(*app->camera);
    QImage shot;
    app->requestScreenshot([&](const QImage& image) { shot = image; });
    host->frame();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), 1001);
    EXPECT_EQ(shot.height(), 700);
    EXPECT_EQ(shot.bytesPerLine(), 3004);
    EXPECT_EQ(shot.format(), QImage::Format_RGB888);
    // Unskewed: the last pixel of every row is background like the first.
    for (int y : {0, 1, 350, 699}) {
        // A stride wrong by one byte adds up row by row, to 699 bytes at the last row, so rows far
        // down are sampled besides the first two.
        SCOPED_TRACE(y);
        const QColor first = shot.pixelColor(0, y), last = shot.pixelColor(1000, y);
        EXPECT_EQ(first, last);
        EXPECT_NEAR(first.red(), 232, 1);
    }
}

// Requests name meshes by uuid, not by pointer, so a mesh may vanish between request and frame.
// The callback must still run then, with a null image, or its caller would wait for ever.
TEST_F(OffscreenRender, OnlyTheLastRequestIsServedAndAMissingMeshGivesANullImage)
{
    Mesh* box = solidBox(*app->scene, glm::vec3(0, 0, 0), glm::vec3(4, 4, 1), glm::vec3(1, 0, 0));
    int first = 0, second = 0;
    QImage image;
    app->requestOffscreenScreenshot({box->uuid}, 800, 600, OffscreenOctantView, false,
                                    [&](const QImage&) { ++first; });
    // Made before any frame has run, this request replaces the one above, whose callback is then
    // dropped without a call.
    app->requestOffscreenScreenshot({box->uuid}, 800, 600, OffscreenOctantView, false,
                                    [&](const QImage& i) {
                                        ++second;
                                        image = i;
                                    });
    host->frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    // A 4 x 4 part with the small-part margin: drawn small in the middle.
    EXPECT_GT(image.pixelColor(400, 300).red(), 200);
    EXPECT_LT(image.pixelColor(400, 300).green(), 60);
    EXPECT_EQ(image.pixelColor(400, 300).alpha(), 255);
    // The offscreen picture has a fully transparent background, unlike the view with its half
    // alpha. The point at x = 300 lies only 100 pixels left of the middle, so it bounds how large
    // the small part may be drawn.
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(image.pixelColor(300, 300).alpha(), 0);
    // A served request is used up: another frame must not deliver it again.
    host->frame();
    EXPECT_EQ(second, 1);

    // Copied because the uuid is a member of the box and goes with it at the delete below.
    const std::string gone = box->uuid;
    app->scene->remove(box);
    delete box;
    bool called = false;
    app->requestOffscreenScreenshot({gone}, 800, 600, OffscreenOctantView, false,
                                    [&](const QImage& i) {
                                        called = true;
                                        // The variable still holds the 800 x 600 picture from
                                        // before, so it can be null below only if this callback
                                        // replaced it.
                                        image = i;
                                    });
    host->frame();
    EXPECT_TRUE(called);
    EXPECT_TRUE(image.isNull());
}

TEST_F(ClickSelect, AClickOnABoxSelectsItAndAnEmptyClickClearsIt)
{
    Mesh* box =
        solidBox(*app->scene, glm::vec3(-20, -20, 0), glm::vec3(20, 20, 10), glm::vec3(1, 0, 0));
    host->frame();
    app->inputMouse(200, 150, 0, 1);
    app->inputMouse(200, 150, 0, 0);
    // The press and release only leave a click waiting; the selection is made in this frame, so
    // checking before it would see the old state.
    host->frame();
    EXPECT_EQ(app->scene->selectedMeshes, std::vector<Mesh*>{box});
    EXPECT_EQ(app->gizmoController->boundMeshes, std::vector<Mesh*>{box});
    app->inputMouse(20, 20, 0, 1);
    app->inputMouse(20, 20, 0, 0);
    host->frame();
    EXPECT_TRUE(app->scene->selectedMeshes.empty());
}

TEST_F(EmptyStartScene, TheDynamicMeshDrawsNothingUntilItHasContent)
{
    app->aoEnabled = false;
    app->scene->getMeshByName("grid")->show(false);
    // Centres the view on the sampled area: the spots below run from 10 to 90 on both axes, in
    // world coordinates and not in the work frame.
    lookDown(*app->camera, glm::vec3(50.0f, 50.0f, 0.0f));
    Mesh* dynamic = app->scene->getMeshByName("dgmesh");
    ASSERT_NE(dynamic, nullptr);
    auto* geometry = dynamic_cast<DynamicGeometry*>(dynamic->geometry.get());
    ASSERT_NE(geometry, nullptr);
    // Shown, as a pass that shows a whole layer would: still nothing drawn
    // where the geometry's default square would lie.
    dynamic->show(true);
    host->frame();
    const auto at = [&](float x, float y) {
        const glm::vec2 p = viewPixel(*app->camera, 400, 300, glm::vec3(x, y, 0.0f));
        return host->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    for (const glm::vec2 spot : {glm::vec2(50, 50), glm::vec2(10, 10), glm::vec2(90, 20),
                                 glm::vec2(20, 90), glm::vec2(90, 90)})
        EXPECT_TRUE(isBackground(at(spot.x, spot.y))) << spot.x << ", " << spot.y;

    // Filled, it draws its content.
    geometry->updateInput(
        "position", std::vector<glm::vec3>{{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}});
    geometry->updateInput("normal", std::vector<glm::vec3>(4, glm::vec3(0, 0, 1)));
    geometry->updateInput("uv", std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Two triangles sharing the diagonal from (40, 40) to (60, 60). The spot (50, 50) checked
    // below lies on that diagonal, and (10, 10) lies outside the square.
    geometry->updateIndices({0, 1, 2, 0, 2, 3});
    geometry->flush();
    host->frame();
    EXPECT_TRUE(isYellow(at(50, 50)));
    EXPECT_TRUE(isBackground(at(10, 10)));
}

namespace {

using SelectedLayer = WorkspaceGl;

// A board layer of long wavering strokes, enough of them to be batched and
// enough segments to be drawn by tiles with its depth and colour kept
// while the view stands.
Mesh* strokeLayer(Scene& scene)
{
    // 80 strokes of 2000 pieces give 160,000 segments. Lowering either number may take the layer
    // off the batched and tiled path that the test below depends on.
    constexpr int kStrokes = 80, kPieces = 2000;
    auto* group = new Mesh("layer", nullptr, MeshType::ModelLayer);
    for (int k = 0; k < kStrokes; ++k) {
        std::vector<glm::vec3> ends;
        const float y = -100.0f + 2.5f * float(k);
        for (int piece = 0; piece < kPieces; ++piece) {
            const float x0 = -50.0f + 100.0f * float(piece) / kPieces;
            const float x1 = -50.0f + 100.0f * float(piece + 1) / kPieces;
            // Each piece adds both of its ends. The second end uses piece + 1 in x and in the
            // waver, so it equals the next piece's first end and the stroke has no gaps: piece 2
            // runs from 0.02 to 0, and piece 3 starts at 0.
            ends.push_back({x0, y + 0.01f * float(piece % 3), 0.0f});
            ends.push_back({x1, y + 0.01f * float((piece + 1) % 3), 0.0f});
        }
        auto* outline = new Mesh(std::string(), nullptr, MeshType::Vector2D);
        outline->geometry = new AxisGeometry(ends, glm::vec3(1.0f, 0.0f, 0.0f));
        outline->material = SharedLineLooks::plain(glm::vec3(0.85f, 0.45f, 0.15f));
        group->add(outline);
    }
    scene.addToCoordinate(group);
    // Runs after the strokes are attached, so that the box can take them in.
    group->updateBoundingBox();
    return group;
}

} // namespace

// A selected layer's frames keep what they made (the layer's colour and the
// halo's mask) while nothing changes, and a real edit shows in the next.
TEST_F(SelectedLayer, ASettledFrameKeepsItsWorkAndAMoveHideOrRecolourShowsInTheNext)
{
    Mesh* layer = strokeLayer(*app->scene);
    app->scene->selectMeshes({layer}, true);
    const auto settle = [&] {
        for (int frame = 0; frame < 3; ++frame)
            host->frame(1.0f / 60.0f);
    };
    const auto kept = [&] {
        // The batch may be absent, so it is tested before it is asked; a layer without one counts
        // as not kept.
        return layer->lineBatch() && layer->lineBatch()->colourWasKept() &&
               app->selectedOutline->maskWasKept();
    };
    settle();
    // Without kept work to begin with, finding it not kept after an edit would prove nothing.
    ASSERT_TRUE(kept());

    struct Edit
    {
        const char* what;
        std::function<void(Mesh&)> make;
    };
    // The edits are not undone and add up, so each touches a different outline; the indices must
    // stay below the 80 strokes.
    const Edit edits[] = {
        {"an outline moved",
         [](Mesh& l) {
             Mesh& outline = *l.children[7];
             outline.localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.5f, 0.0f));
             // The matrix was written straight into the field, so the transform has to be
             // synchronised by hand before the frame.
             outline.syncTransform();
         }},
        {"an outline hidden", [](Mesh& l) { l.children[20]->show(false); }},
        {"an outline recoloured",
         [](Mesh& l) { l.children[33]->setColor(glm::vec3(0.1f, 0.2f, 0.9f), true); }},
    };
    for (const Edit& edit : edits) {
        const QImage before = host->fbo->toImage();
        edit.make(*layer);
        // Exactly one frame: settling here would let the work be kept again and hide a change that
        // shows up late.
        host->frame(1.0f / 60.0f);
        ASSERT_NE(layer->lineBatch(), nullptr);
        EXPECT_FALSE(layer->lineBatch()->colourWasKept()) << edit.what;
        EXPECT_FALSE(app->selectedOutline->maskWasKept()) << edit.what;
        EXPECT_NE(host->fbo->toImage(), before) << edit.what;
        // Brings back the kept state, which the next edit in the list needs as its starting point.
        settle();
        EXPECT_TRUE(kept()) << edit.what << ", settled again";
    }
}
