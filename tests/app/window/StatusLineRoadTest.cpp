// The Design page's status line by hand in the program's window: what it
// says while a created shape waits for its click.
#include "tests/app/window/FirstJobRoad.h"

#include "commands/CommandManager.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/objects/CreateDlg.h"

#include <QLabel>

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

} // namespace
