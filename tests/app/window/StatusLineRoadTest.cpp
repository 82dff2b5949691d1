// The Design page's status line by hand in the program's window: what it
// says while a created shape waits for its click, and after Undo.
#include "tests/app/window/FirstJobRoad.h"

#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/objects/CreateDlg.h"
#include "ui/objects/MoveDlg.h"
#include "workspace/commands/CommandManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

#include <glm/geometric.hpp>

namespace {

using testwait::pumpUntil;

using ShapePlacementHint = FirstJobRoad;

QLabel* statusSizeLine(QWidget* page)
{
    return qobject_cast<QLabel*>(roadsteps::shownNamed(page, QStringLiteral("lblGraphSize")));
}

// Create > 2DShape > Rectangle: the status line says to click in the view
// while the rectangle waits, keeps saying it after one is placed (the next
// click places another), and gives the line back when the panel closes.
TEST_F(ShapePlacementHint, TheStatusLineSaysToClickWhileAShapeWaits)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    QLabel* status = statusSizeLine(design.page);
    ASSERT_NE(status, nullptr);
    const QString idle = status->text();

    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Create")));
    auto* create = design.page->findChild<CreateDlg*>();
    ASSERT_TRUE(pumpUntil("the create panel", [&] { return byhand::onScreen(create); }));
    ASSERT_TRUE(byhand::click(create, QStringLiteral("btn_2DShape")));
    ASSERT_TRUE(byhand::click(create, QStringLiteral("btn_2D_Rectangle")));
    const QString hint = "Click in the view to place the rectangle";
    EXPECT_EQ(status->text(), hint);
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("rectangle-waits")).isEmpty());

    CommandManager& history = *CommandManager::instance();
    const std::size_t before = history.undoStack.size();
    Mesh* grid = design.scene->getMeshByName("grid");
    ASSERT_NE(grid, nullptr);
    grid->updateBoundingBox();
    const glm::AABB floor = grid->getWorldBounds();
    ASSERT_TRUE(byhand::clickView(*design.view,
                                  glm::vec3(0.7f * floor.max.x + 0.3f * floor.min.x,
                                            0.7f * floor.max.y + 0.3f * floor.min.y, floor.max.z)));
    ASSERT_TRUE(
        pumpUntil("the rectangle placed", [&] { return history.undoStack.size() == before + 1; }));
    EXPECT_EQ(status->text(), hint);

    ASSERT_TRUE(byhand::click(create, QStringLiteral("btnImgCloseWindow")));
    ASSERT_TRUE(pumpUntil("the panel closed", [&] { return !byhand::onScreen(create); }));
    EXPECT_NE(status->text(), hint);
    EXPECT_TRUE(status->text() == idle || status->text().startsWith(QLatin1String("Size")))
        << status->text().toStdString();
}

using UndoStatusText = FirstJobRoad;

QLabel* statusPositionLine(QWidget* page)
{
    return qobject_cast<QLabel*>(roadsteps::shownNamed(page, QStringLiteral("lblGraphPos")));
}

// The Move panel opened from the left menu, centre anchors marked and X 30
// typed with Return; the panel, still open.
MoveDlg* typedMoveToX30(QWidget* page)
{
    if (!byhand::click(page, QStringLiteral("MenuBtn_Move")))
        return nullptr;
    auto* move = page->findChild<MoveDlg*>();
    if (!pumpUntil("the move panel", [&] { return byhand::onScreen(move); }) ||
        !byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_3D_Center"))) ||
        !byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_center"))) ||
        !byhand::type(byhand::find(move, QStringLiteral("lineEdt_Move_X")), QStringLiteral("30"),
                      Qt::Key_Return))
        return nullptr;
    return move;
}

// A box moved to X 30 through the Move panel, then "MenuBtn_Undo": the
// status line shows the position it is back at, not the one it left.
TEST_F(UndoStatusText, TheStatusLineFollowsAnUndoneMove)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {10, 20, 5})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));
    QLabel* position = statusPositionLine(design.page);
    ASSERT_NE(position, nullptr);
    const QString before = position->text();
    ASSERT_TRUE(before.startsWith(QLatin1String("Position X: "))) << before.toStdString();

    CommandManager& history = *CommandManager::instance();
    history.clearHistory();
    MoveDlg* move = typedMoveToX30(design.page);
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(pumpUntil("the typed move", [&] { return history.undoStack.size() == 1; }));
    ASSERT_TRUE(pumpUntil("the moved position shown", [&] {
        return position->text().startsWith(QLatin1String("Position X: 30.000"));
    })) << position->text().toStdString();

    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Undo")));
    ASSERT_TRUE(pumpUntil("the move undone", [&] { return history.undoStack.empty(); }));
    EXPECT_EQ(position->text(), before);
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("after-undo")).isEmpty());
}

class AlignStatusText : public FirstJobRoad, public testing::WithParamInterface<const char*>
{
};

// A box moved to X 30 through the Move panel, then one of the set-up
// panel's quick aligns and Apply: the status line shows where the box now
// is, what a fresh pick of it shows, not the position it left.
TEST_P(AlignStatusText, TheStatusLineFollowsTheSetUpPanelsApply)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("3-Axis Relief Carving"), design));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {10, 20, 5})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));
    QLabel* position = statusPositionLine(design.page);
    ASSERT_NE(position, nullptr);

    MoveDlg* move = typedMoveToX30(design.page);
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(pumpUntil("the moved position shown", [&] {
        return position->text().startsWith(QLatin1String("Position X: 30.000"));
    })) << position->text().toStdString();
    ASSERT_TRUE(byhand::click(move, QStringLiteral("btnImgCloseWindow")));

    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_NE(panel, nullptr);
    auto* centre = qobject_cast<QAbstractButton*>(
        byhand::findAll(panel, QString::fromLatin1(GetParam())).value(0));
    ASSERT_TRUE(centre && byhand::scrollTo(centre));
    if (!centre->isChecked()) {
        ASSERT_TRUE(byhand::clickMark(centre));
    }
    QWidget* apply = byhand::findAll(panel, QStringLiteral("btnAlign")).value(0);
    ASSERT_TRUE(byhand::scrollTo(apply));
    const glm::AABB before = box->getWorldBounds();
    ASSERT_TRUE(byhand::click(apply));
    ASSERT_TRUE(pumpUntil("the box aligned or scaled", [&] {
        const glm::AABB now = box->getWorldBounds();
        return glm::distance(now.getCenter(), before.getCenter()) > 0.5f ||
               glm::distance(now.getDiagonal(), before.getDiagonal()) > 0.5f;
    }));
    const QString aligned = position->text();
    const QString alignedSize = statusSizeLine(design.page)->text();
    EXPECT_TRUE(aligned.startsWith(QLatin1String("Position X: "))) << aligned.toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("after-align-apply")).isEmpty());

    // Let go and picked again: the same words.
    Scene& scene = *design.scene;
    const glm::AABB bounds = box->getWorldBounds();
    ASSERT_TRUE(byhand::clickView(*design.view,
                                  glm::vec3(bounds.max.x + 40, bounds.max.y + 40, bounds.min.z)));
    ASSERT_TRUE(pumpUntil("nothing selected", [&] { return scene.selectedMeshes.empty(); }));
    ASSERT_TRUE(roadsteps::pickModel(design, box));
    ASSERT_TRUE(pumpUntil("the picked position shown", [&] {
        return position->text().startsWith(QLatin1String("Position X: "));
    }));
    EXPECT_EQ(position->text(), aligned);
    EXPECT_EQ(statusSizeLine(design.page)->text(), alignedSize);
}

INSTANTIATE_TEST_SUITE_P(QuickAligns, AlignStatusText,
                         testing::Values("rbTopCenter", "rbCenter", "rbBottomCenter",
                                         "autoscaleButton"));

class StatusAfterNew : public FirstJobRoad, public testing::WithParamInterface<const char*>
{
};

// A rectangle picked, then "New" from the project menu and a new project
// of the same mode: the status line no longer tells the size and place of
// the object the old project had selected.
TEST_P(StatusAfterNew, ANewProjectClearsTheLastObjectsSize)
{
    const QString mode = QString::fromUtf8(GetParam());
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newSchemeProject(*window, mode, design));
    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("r.dxf"), 60, 40)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    QLabel* size = statusSizeLine(design.page);
    QLabel* position = statusPositionLine(design.page);
    ASSERT_TRUE(size && position);
    ASSERT_TRUE(pumpUntil("the rectangle's size shown", [&] {
        return size->text().startsWith(QLatin1String("Size Length:60.000"));
    })) << size->text().toStdString();

    // The project menu's "New"; the question whether to save the old
    // project is answered "Do not save".
    script.answer(QMessageBox::Discard);
    ASSERT_TRUE(chooseInProjectMenu(QStringLiteral("New")));
    ASSERT_TRUE(roadsteps::clickModeCard(mode));
    ASSERT_TRUE(pumpUntil("the new project's page", [&] {
        return byhand::onScreen(window->designArea()) && design.scene->selectedMeshes.empty();
    }));
    QLabel* sizeNow = statusSizeLine(window->designArea());
    QLabel* positionNow = statusPositionLine(window->designArea());
    ASSERT_TRUE(sizeNow && positionNow);
    EXPECT_FALSE(sizeNow->text().startsWith(QLatin1String("Size")))
        << sizeNow->text().toStdString();
    EXPECT_TRUE(positionNow->text().isEmpty()) << positionNow->text().toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("after-new")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, StatusAfterNew,
                         testing::Values("Custom 3-Axis Machining", "Laser Engraving & Cutting",
                                         "2D Vector Machining"));

} // namespace
