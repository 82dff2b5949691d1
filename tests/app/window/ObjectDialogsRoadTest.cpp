// The object dialogs by hand in the program's own window: a new custom
// three-axis project, a 10 x 20 x 5 mm box added as an STL through the menu
// (it lies 20 x 10 in the world) and picked in the 3D view, then each dialog
// opened by its left-menu button. A typed X with Enter in Move centres the
// box there as one step, "+90°" about Z turns it exactly, a locked scale of
// X scales all three sizes alike, and three Undo clicks give the first pose
// back exactly; Mirror
// about the object keeps its place, Array makes five copies as one step,
// Create's cylinder lands where the grid was clicked, and Trace's 3D page
// outlines the box into a drawing layer. Only input events reach the
// widgets; the file dialog is answered by the modal seam. The window is
// grabbed with the Move dialog open and after the array.
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/CustomDesignRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/ImportLayers.h"
#include "workspace/commands/ArrayCommand.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/CreatModelCommand.h"
#include "workspace/commands/MirrorCommand.h"
#include "workspace/commands/TransCommand.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

using testwait::pumpUntil;

using ObjectDialogsRoad = CustomDesignRoad;
using MoveThenPickRoad = CustomDesignRoad;

glm::AABB worldBox(Mesh* mesh)
{
    mesh->updateBoundingBox();
    return mesh->getWorldBounds();
}

// A point of the world in the frame of the current work coordinate system.
glm::vec3 inWork(Scene& scene, const glm::vec3& world)
{
    Mesh* system = scene.getCoordinateById(scene.currentCoordinateId);
    return system ? glm::vec3(glm::inverse(system->worldMatrix) * glm::vec4(world, 1.0f)) : world;
}

void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(a[axis], b[axis], tolerance) << what << " axis " << axis;
}

TEST_F(ObjectDialogsRoad, EachDialogFromTheLeftMenuDoesItsEditAsOneStep)
{
    roadsteps::DesignPage design;
    ASSERT_TRUE(openCustomDesign(design));
    MainWidget& view = *design.view;
    Scene& scene = *design.scene;
    CutterPathDesignArea& page = *design.page;
    CommandManager& history = *CommandManager::instance();

    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {10, 20, 5})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));
    history.clearHistory();
    const glm::mat4 first = box->worldMatrix;
    // The program lays an opened model's long side along X: the box stands
    // 20 x 10 x 5 in the world.
    const glm::vec3 size = worldBox(box).getDiagonal();
    expectNear(size, {20, 10, 5}, 1e-4f, "the box");

    // Move, anchored on the centre: X 30 with Enter.
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Move")));
    auto* move = page.findChild<MoveDlg*>();
    ASSERT_TRUE(pumpUntil("the move dialog", [&] { return byhand::onScreen(move); }));
    ASSERT_TRUE(byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_3D_Center"))));
    ASSERT_TRUE(byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_center"))));
    const float yBefore = inWork(scene, worldBox(box).getCenter()).y;
    ASSERT_TRUE(byhand::type(byhand::find(move, QStringLiteral("lineEdt_Move_X")),
                             QStringLiteral("30"), Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the typed move", [&] { return history.undoStack.size() == 1; }));
    EXPECT_NE(dynamic_cast<TransCommand*>(history.undoStack.front()), nullptr);
    const glm::vec3 moved = inWork(scene, worldBox(box).getCenter());
    EXPECT_NEAR(moved.x, 30.0f, 1e-3f);
    EXPECT_NEAR(moved.y, yBefore, 1e-3f);
    byhand::saveGrab(window, QStringLiteral("object-dialogs-move"));

    // Rotation: "+90°" of the Z row; the move dialog closes on the way.
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Rotation")));
    auto* rotate = page.findChild<RotateDlg*>();
    ASSERT_TRUE(pumpUntil("the rotate dialog", [&] { return byhand::onScreen(rotate); }));
    EXPECT_FALSE(move->isVisible());
    ASSERT_TRUE(byhand::click(rotate, QStringLiteral("btnRotate_addXY")));
    ASSERT_TRUE(pumpUntil("the quarter turn", [&] { return history.undoStack.size() == 2; }));
    // A quarter turn about the world's Z, and nothing else.
    const glm::mat4 turn = box->worldMatrix * glm::inverse(first);
    expectNear(glm::vec3(turn[0]), {0, 1, 0}, 1e-6f, "the turned X axis");
    expectNear(glm::vec3(turn[1]), {-1, 0, 0}, 1e-6f, "the turned Y axis");
    expectNear(glm::vec3(turn[2]), {0, 0, 1}, 1e-6f, "the Z axis");
    const glm::vec3 turnedSize = worldBox(box).getDiagonal();
    expectNear(turnedSize, {size.y, size.x, size.z}, 1e-4f, "the turned box");

    // Scale with the ratio locked: X 40 scales all three alike.
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Scale")));
    auto* scale = page.findChild<ScaleDlg*>();
    ASSERT_TRUE(pumpUntil("the scale dialog", [&] { return byhand::onScreen(scale); }));
    auto* lock = byhand::findAs<QCheckBox>(scale, QStringLiteral("Lock ratio"));
    ASSERT_NE(lock, nullptr);
    if (!lock->isChecked()) {
        ASSERT_TRUE(byhand::clickMark(lock));
    }
    ASSERT_TRUE(byhand::type(byhand::find(scale, QStringLiteral("UnitDouble_ScaleX")),
                             QStringLiteral("40"), Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the scale", [&] { return history.undoStack.size() == 3; }));
    const float ratio = 40.0f / turnedSize.x;
    expectNear(worldBox(box).getDiagonal(), {40, turnedSize.y * ratio, turnedSize.z * ratio}, 1e-3f,
               "the scaled box");

    // Three clicks on Undo: back to the first pose. Compared to 1e-6: the
    // placement's quarter turn holds cosines of a few 1e-8 whose last bit
    // is no part of the pose, and one run in many ended 6e-8 off there.
    for (int step = 3; step > 0; --step) {
        ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Undo")));
        ASSERT_TRUE(pumpUntil("an undo", [&] { return history.undoStack.size() == step - 1u; }));
    }
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(box->worldMatrix[column][row], first[column][row], 1e-6f)
                << "the first pose, column " << column << " row " << row;

    // Mirror about the object: the box keeps its world place, its local
    // box is its geometry's with X turned over; one undo restores it.
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Mirror")));
    auto* mirror = page.findChild<MirrorDlg*>();
    ASSERT_TRUE(pumpUntil("the mirror dialog", [&] { return byhand::onScreen(mirror); }));
    const std::size_t beforeMirror = history.undoStack.size();
    const glm::mat4 unmirrored = box->worldMatrix;
    const glm::AABB placed = worldBox(box);
    box->geometry->updateBoundingBox();
    const glm::AABB geometry = box->geometry->bounds;
    ASSERT_TRUE(byhand::click(mirror, QStringLiteral("btnMirrorOK")));
    ASSERT_TRUE(
        pumpUntil("the mirror", [&] { return history.undoStack.size() == beforeMirror + 1; }));
    EXPECT_NE(dynamic_cast<MirrorCommand*>(history.undoStack.front()), nullptr);
    const glm::AABB mirrored = worldBox(box);
    expectNear(mirrored.min, placed.min, 1e-4f, "the mirrored box's low corner");
    expectNear(mirrored.max, placed.max, 1e-4f, "the mirrored box's high corner");
    const glm::AABB local = box->getLocalBounds();
    expectNear(local.min, {-geometry.max.x, geometry.min.y, geometry.min.z}, 1e-4f, "local low");
    expectNear(local.max, {-geometry.min.x, geometry.max.y, geometry.max.z}, 1e-4f, "local high");
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Undo")));
    ASSERT_TRUE(pumpUntil("the mirror undone", [&] { return box->worldMatrix == unmirrored; }));

    // Array: three columns, two rows, 5 mm apart.
    ASSERT_TRUE(roadsteps::pickModel(design, box));
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Array")));
    auto* array = page.findChild<ArrayDlg*>();
    ASSERT_TRUE(pumpUntil("the array dialog", [&] { return byhand::onScreen(array); }));
    ASSERT_TRUE(byhand::type(byhand::find(array, QStringLiteral("lineEdt_ArrayIneral_X")),
                             QStringLiteral("5")));
    ASSERT_TRUE(byhand::type(byhand::find(array, QStringLiteral("lineEdt_ArrayIneral_Y")),
                             QStringLiteral("5")));
    ASSERT_TRUE(
        byhand::type(byhand::find(array, QStringLiteral("lineEdt_Array_X")), QStringLiteral("3")));
    ASSERT_TRUE(
        byhand::type(byhand::find(array, QStringLiteral("lineEdt_Array_Y")), QStringLiteral("2")));
    const std::size_t beforeArray = history.undoStack.size();
    const glm::vec3 source = worldBox(box).getCenter();
    ASSERT_TRUE(byhand::click(array, QStringLiteral("btnArrayOK")));
    ASSERT_TRUE(
        pumpUntil("the array", [&] { return history.undoStack.size() == beforeArray + 1; }));
    auto* arrayed = dynamic_cast<ArrayCommand*>(history.undoStack.front());
    ASSERT_NE(arrayed, nullptr);
    std::vector<std::pair<float, float>> offsets;
    for (Mesh* copy : arrayed->clones) {
        const glm::vec3 at = worldBox(copy).getCenter() - source;
        offsets.emplace_back(std::round(at.x * 1000.0f) / 1000.0f,
                             std::round(at.y * 1000.0f) / 1000.0f);
    }
    std::sort(offsets.begin(), offsets.end());
    // Steps of the box's size and the spacing: 25 along X, 15 along Y.
    const float stepX = size.x + 5.0f;
    const float stepY = size.y + 5.0f;
    const std::vector<std::pair<float, float>> expected = {
        {0.0f, stepY}, {stepX, 0.0f}, {stepX, stepY}, {2.0f * stepX, 0.0f}, {2.0f * stepX, stepY}};
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(offsets[i].first, expected[i].first, 1e-3f) << i;
        EXPECT_NEAR(offsets[i].second, expected[i].second, 1e-3f) << i;
    }
    byhand::saveGrab(window, QStringLiteral("object-dialogs-array"));

    // Create: a cylinder placed by a click on the grid.
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Create")));
    auto* create = page.findChild<CreateDlg*>();
    ASSERT_TRUE(pumpUntil("the create dialog", [&] { return byhand::onScreen(create); }));
    ASSERT_TRUE(byhand::click(create, QStringLiteral("btn_3DCylinder")));
    Mesh* grid = scene.getMeshByName("grid");
    ASSERT_NE(grid, nullptr);
    const glm::AABB stock = worldBox(grid);
    const glm::vec3 clicked(stock.min.x + 0.2f * (stock.max.x - stock.min.x),
                            stock.max.y - 0.2f * (stock.max.y - stock.min.y), stock.max.z);
    const std::size_t beforeCreate = history.undoStack.size();
    ASSERT_TRUE(byhand::clickView(view, clicked));
    ASSERT_TRUE(
        pumpUntil("the cylinder", [&] { return history.undoStack.size() == beforeCreate + 1; }));
    auto* created = dynamic_cast<CreatModelCommand*>(history.undoStack.front());
    ASSERT_TRUE(created && created->primitive);
    const glm::vec3 cylinder = worldBox(created->primitive).getCenter();
    const float pixel =
        (view.application()->camera->orthoRight - view.application()->camera->orthoLeft) /
        static_cast<float>(view.width());
    EXPECT_NEAR(cylinder.x, clicked.x, 2.0f * pixel);
    EXPECT_NEAR(cylinder.y, clicked.y, 2.0f * pixel);
    ASSERT_TRUE(byhand::click(create, QStringLiteral("btnImgCloseWindow")));

    // Trace: the box's outline into a drawing layer.
    ASSERT_TRUE(roadsteps::pickModel(design, box));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    const int layersBefore = system->getGraphics().size();
    ASSERT_TRUE(byhand::click(&page, QStringLiteral("MenuBtn_Track")));
    auto* trace = page.findChild<TraceDlg*>();
    ASSERT_TRUE(pumpUntil("the trace dialog", [&] { return byhand::onScreen(trace); }));
    ASSERT_TRUE(byhand::click(trace, QStringLiteral("pushButton_ok_3D")));
    ASSERT_TRUE(pumpUntil("the trace", [&] { return !trace->isVisible(); }));
    ASSERT_EQ(system->getGraphics().size(), layersBefore + 1);
    Graphics* layer = system->getGraphics().back();
    EXPECT_EQ(static_cast<int>(layer->getType()), importlayers::DrawingLayer);
    int outlines = 0;
    for (const std::string& id : layer->getMeshesUuidList())
        if (Mesh* root = scene.getMeshById(id))
            root->traverse([&](Mesh* node) {
                if (node->kind == MeshType::Vector2D && node->geometry)
                    ++outlines;
            });
    EXPECT_GT(outlines, 0);
}

} // namespace

// Two boxes opened one after the other stand at the same place; the taller
// one, moved away by the Move dialog, no longer stands over the other: a
// click on the other's top picks the other, not the moved box at its old
// place.
TEST_F(MoveThenPickRoad, AClickPicksTheModelWhereItStandsAfterTheOtherWasMoved)
{
    roadsteps::DesignPage design;
    ASSERT_TRUE(openCustomDesign(design));
    Scene& scene = *design.scene;

    script.answerFile({roadsteps::writeBoxStl(files.filePath("low.stl"), {30, 20, 4})});
    Mesh* low = nullptr;
    ASSERT_TRUE(roadsteps::addModel(design, low));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("tall.stl"), {12, 10, 8})});
    Mesh* tall = nullptr;
    ASSERT_TRUE(roadsteps::addModel(design, tall));
    // The tall box stands over the low one's middle: the click there takes it.
    const glm::vec3 lowMiddle = worldBox(low).getCenter();
    ASSERT_TRUE(roadsteps::pickModel(design, tall));

    // Move, anchored on the centre: an X 20 mm past the low box, with Enter.
    const float clear = inWork(scene, worldBox(low).max).x + 20.0f;
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Move")));
    auto* move = design.page->findChild<MoveDlg*>();
    ASSERT_TRUE(pumpUntil("the move dialog", [&] { return byhand::onScreen(move); }));
    ASSERT_TRUE(byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_3D_Center"))));
    ASSERT_TRUE(byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_center"))));
    ASSERT_TRUE(byhand::type(byhand::find(move, QStringLiteral("lineEdt_Move_X")),
                             QString::number(clear), Qt::Key_Return));
    ASSERT_TRUE(pumpUntil("the tall box moved",
                          [&] { return worldBox(tall).min.x > worldBox(low).max.x; }));

    // A click on the low box's top, where the tall one stood.
    ASSERT_TRUE(roadsteps::pickModel(design, low))
        << "selected: "
        << (scene.selectedMeshes.empty() ? std::string("nothing")
                                         : scene.selectedMeshes.front()->name);
    EXPECT_NEAR(worldBox(low).getCenter().x, lowMiddle.x, 1e-4f) << "the low box stayed";
    byhand::saveGrab(window, QStringLiteral("move-then-pick"));
}
