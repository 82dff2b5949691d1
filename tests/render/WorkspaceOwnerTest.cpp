// Building and tearing down the 3D workspace: the helper meshes, the axis
// marker, the text and screen-quad layers, the occlusion settings and the
// two hub connections.
#include "tests/render/WorkspaceFixture.h"

#include "render/PostPass.h"
#include "render/PostPassAO.h"
#include "render/ScreenQuad.h"
#include "render/core/FontUtil.h"
#include "render/core/Material.h"
#include "render/gizmo/GizmoCollection.h"
#include "scene/AxisHelper.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "scene/Sprite.h"

#include <algorithm>

namespace {

// Nothing here deletes the box: the caller gets a raw pointer and hands it to the scene with
// addNoSave.
Mesh* ownerBox(const std::string& name)
{
    auto* node = new Mesh(new CubeGeometry(glm::vec3(0.0f), glm::vec3(1.0f)), new Material(),
                          MeshType::Model);
    node->name = name;
    return node;
}

// Compares pointers, so another mesh of the same name in the layer does not count.
bool inLayer(Scene& scene, const std::string& layer, const Mesh* mesh)
{
    const std::vector<Mesh*>& list = scene.layers[layer];
    return std::find(list.begin(), list.end(), mesh) != list.end();
}

using WorkspaceOwner = WorkspaceFixture;

} // namespace

TEST_F(WorkspaceOwner, BuildsTheHelperMeshesAndOwnsTheOneInstance)
{
    EXPECT_EQ(Application::this_instance, app.get());
    Scene& main = scene();
    struct Helper
    {
        const char* name;
        bool visible;
    };
    // The four helpers share two rules, not pickable and kept in the "nosave" layer, and differ in
    // visibility: only the grid starts visible. A missing helper ends the test at the ASSERT,
    // before the pointer is used.
    for (const Helper& h : {Helper{"grid", true}, Helper{"mousepoint", false},
                            Helper{"highlightbox", false}, Helper{"axishelper", false}}) {
        SCOPED_TRACE(h.name);
        Mesh* mesh = main.getMeshByName(h.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->visibility(), h.visible);
        EXPECT_FALSE(mesh->pickable);
        EXPECT_TRUE(inLayer(main, "nosave", mesh));
    }
    EXPECT_EQ(main.getMeshByName("highlightbox")->kind, MeshType::BoundingBox);
    const glm::AABB grid = app->getGridSize();
    EXPECT_EQ(grid.min, glm::vec3(-200.0f, -200.0f, -5.0f));
    EXPECT_EQ(grid.max, glm::vec3(200.0f, 200.0f, 5.0f));
    EXPECT_EQ(app->getGtidBondBox().max, grid.max);
    // No coordinate system exists yet: "dgmesh" stays a helper.
    Mesh* dynamic = main.getMeshByName("dgmesh");
    ASSERT_NE(dynamic, nullptr);
    // Its default square is no part of the work: hidden, never picked.
    EXPECT_FALSE(dynamic->visibility());
    EXPECT_FALSE(dynamic->pickable);
    // One hidden circle per gizmo part mesh (none yet).
    EXPECT_EQ(main.layers["axis_sprite"].size(), app->gizmoCollection->partMeshes.size());
    ASSERT_NE(app->secondScene, nullptr);
    EXPECT_TRUE(app->secondScene->layers.empty());
    EXPECT_NE(app->fxaaPass, nullptr);
    EXPECT_NE(app->aoPass, nullptr);
    EXPECT_EQ(app->getPreviewBackend(), cutsim::PreviewBackend::TriDexel);
    EXPECT_FALSE(app->isDexelCutting());
    // The expected colour is written in byte values: 232 / 255 is about 0.910. The comparison is
    // exact, without a tolerance.
    EXPECT_EQ(app->backgroundColor, glm::vec3(232.0f, 234.0f, 235.0f) / 255.0f);

    // The first workspace is destroyed before the second is built. Assigning the new one straight
    // to app would construct it while the old one still lived, and the old destructor would then
    // run after the new workspace had put itself in this_instance.
    app.reset();
    EXPECT_EQ(Application::this_instance, nullptr);
    // A second workspace builds the same way after the first is gone.
    app = std::make_unique<Application>(800, 600);
    EXPECT_EQ(Application::this_instance, app.get());
    EXPECT_NE(scene().getMeshByName("grid"), nullptr);
}

TEST_F(WorkspaceOwner, AxisMarkerTextAndScreenQuadAreSetUpForTheViewSize)
{
    // The marker shows its upper side, as for a point above the work, and
    // stays hidden itself until a frame is being placed.
    AxisHelper* axis = app->axisHelper;
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->size, 30.0f);
    EXPECT_EQ(axis->orientation(), glm::mat3(1.0f));
    EXPECT_TRUE(axis->iconZ->visibility());
    EXPECT_FALSE(axis->iconNegZ->visibility());
    EXPECT_FALSE(axis->visibility());

    // Text and the screen-quad layer know the view's size before any
    // context exists; text follows a resize.
    ASSERT_NE(app->screenQuad, nullptr);
    EXPECT_EQ(app->screenQuad->width, 1001);
    EXPECT_EQ(app->screenQuad->height, 700);
    ASSERT_NE(FontUtil::instance, nullptr);
    const glm::vec4 corner(1001.0f, 700.0f, 0.0f, 1.0f);
    // The projection takes the view's far corner to (1, 1) in clip space: 2 * 1001 / 1001 - 1 = 1.
    // After the resize below, a projection left at the old width would give 2 * 800 / 1001 - 1,
    // about 0.6.
    EXPECT_EQ(FontUtil::instance->projection * corner, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
    app->viewport(0, 0, 800, 600);
    EXPECT_EQ(FontUtil::instance->projection * glm::vec4(800.0f, 600.0f, 0.0f, 1.0f),
              glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));

    app.reset();
    EXPECT_EQ(FontUtil::instance, nullptr);
}

// Goes over one table three times: it reads the untouched values, sets and reads back with the
// pass present, then does the same after the pass is gone. Radius 200, for example, reads 24 at
// first, 96 once clamped, and 24 again without a pass.
TEST_F(WorkspaceOwner, OcclusionSettingsAreClampedAndFallBackWithoutAPass)
{
    struct Case
    {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> get;
        float given, stored, fallback;
    };
    // The lambdas in the table hold this reference, so app must stay alive until the last loop;
    // only its aoPass is dropped.
    Application& a = *app;
    const Case cases[] = {
        {"radius low", [&](float v) { a.setAORadiusPixels(v); },
         [&] { return a.getAORadiusPixels(); }, 1.0f, 2.0f, 24.0f},
        {"radius high", [&](float v) { a.setAORadiusPixels(v); },
         [&] { return a.getAORadiusPixels(); }, 200.0f, 96.0f, 24.0f},
        {"bias", [&](float v) { a.setAOBiasRatio(v); }, [&] { return a.getAOBiasRatio(); }, 0.0f,
         0.001f, 0.01f},
        {"power", [&](float v) { a.setAOPower(v); }, [&] { return a.getAOPower(); }, 10.0f, 4.0f,
         1.0f},
        {"strength", [&](float v) { a.setAOStrength(v); }, [&] { return a.getAOStrength(); }, -0.5f,
         0.0f, 0.65f},
        {"debug high", [&](float v) { a.setAODebugView(static_cast<int>(v)); },
         [&] { return static_cast<float>(a.getAODebugView()); }, 7.0f, 4.0f, 0.0f},
        {"debug low", [&](float v) { a.setAODebugView(static_cast<int>(v)); },
         [&] { return static_cast<float>(a.getAODebugView()); }, -3.0f, 0.0f, 0.0f},
    };
    // The pass starts at the fallback values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.get(), c.fallback);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(c.given);
        EXPECT_FLOAT_EQ(c.get(), c.stored);
    }
    // From here a setter call must be accepted without a pass and leave no trace: the getter
    // answers with the fallback.
    a.aoPass.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(c.given);
        EXPECT_FLOAT_EQ(c.get(), c.fallback);
    }
    EXPECT_TRUE(a.isAOEnabled());
    // The on/off switch does not depend on the pass: it still changes after aoPass is gone.
    a.setAOEnabled(false);
    EXPECT_FALSE(a.isAOEnabled());
}

TEST_F(WorkspaceOwner, SelectionRequestsApplyWithoutAnUndoStep)
{
    Mesh* a = ownerBox("a");
    Mesh* b = ownerBox("b");
    scene().addNoSave(a);
    scene().addNoSave(b);
    std::vector<std::vector<Mesh*>> inForce;
    Sigs::get()->sigSelectEndMeshes.connect(
        [&](std::vector<Mesh*> meshes) { inForce.push_back(meshes); });
    // Counted after the boxes are added, so that the number compared below reflects the selection
    // requests alone.
    const size_t undoBefore = CommandManager::instance()->undoStack.size();

    Sigs::get()->sigSelectMeshes(std::vector<Mesh*>{a, b});
    EXPECT_EQ(scene().selectedMeshes, (std::vector<Mesh*>{a, b}));
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), undoBefore);

    // Emptied so that back() can only be the announcement of the empty selection. The ASSERT below
    // keeps back() from being called on an empty vector, which is undefined.
    inForce.clear();
    Sigs::get()->sigSelectMeshes(std::vector<Mesh*>{});
    EXPECT_TRUE(scene().selectedMeshes.empty());
    ASSERT_FALSE(inForce.empty());
    EXPECT_TRUE(inForce.back().empty());
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), undoBefore);
}

TEST_F(WorkspaceOwner, SpriteSignalAddsToTheSpriteLayer)
{
    auto* sprite = new Sprite(glm::vec2(1.0f, 1.0f), std::string());
    // The test does not touch the layer itself: a handler connected to the signal has to put the
    // sprite there.
    Sigs::get()->sigAddSprite(sprite);
    EXPECT_TRUE(inLayer(scene(), "sprite", sprite));
}
