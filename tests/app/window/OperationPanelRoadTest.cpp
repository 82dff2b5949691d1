// An operation's panel on the Design page by hand: the objects it works on
// when it was opened with nothing selected.
#include "tests/app/window/FirstJobRoad.h"

#include "ui/design/OperationObjectsLine.h"

#include <QLabel>

namespace {

using testwait::pumpUntil;

using OperationPanelSelection = FirstJobRoad;

// A pocket opened with nothing selected says so; the rectangle then picked
// in the view is what it says it works on, and Calculate cuts it and keeps
// it as the pocket's own.
TEST_F(OperationPanelSelection, APanelOpenedEmptyWorksOnTheSelectionPickedAfter)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing));
    BasePathWgt* panel = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Pocket"), panel, pocket));
    ASSERT_TRUE(pocket->getSelectedMeshesUuid().empty());

    auto* line = qobject_cast<QLabel*>(
        roadsteps::shownNamed(design.page, QStringLiteral("lblOperationObjects")));
    ASSERT_NE(line, nullptr) << "the panel does not say what it works on";
    EXPECT_EQ(line->text(), "Select the objects to work on in the view.");

    const glm::AABB bounds = drawing->getWorldBounds();
    ASSERT_TRUE(byhand::clickView(
        *design.view, glm::vec3((bounds.min.x + bounds.max.x) / 2, bounds.min.y, bounds.max.z)));
    ASSERT_TRUE(pumpUntil("the panel following the pick", [&] {
        return line->text() == "Works on the selected object.";
    })) << line->text().toStdString();
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("panel-selection")).isEmpty());

    ASSERT_TRUE(chooseFlat6(*panel));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return pocket->getPathState() != PathState::None || !script.boxes.empty();
    }));
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    EXPECT_EQ(pocket->getSelectedMeshesUuid(), std::vector<std::string>{drawing->uuid});
    EXPECT_EQ(line->text(), "Works on its 1 chosen object.");
}

} // namespace
