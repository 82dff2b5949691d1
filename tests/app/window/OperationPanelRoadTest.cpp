// An operation's panel on the Design page by hand: the objects it works on
// when it was opened with nothing selected, and the values Close leaves.
#include "tests/app/window/FirstJobRoad.h"

#include "ui/design/OperationObjectsLine.h"
#include "widgets/UnitDoubleSpinBox.h"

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

    ASSERT_TRUE(chooseCutter(*panel));
    // 2 mm deep: a pocket with no depth cuts nothing, and fails.
    ASSERT_TRUE(byhand::type(panel, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")));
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

namespace {

using PanelCloseKeepsValues = FirstJobRoad;

double fieldNumber(QWidget* root, const char* name)
{
    auto* field =
        qobject_cast<UnitDoubleSpinBox*>(roadsteps::shownNamed(root, QString::fromLatin1(name)));
    EXPECT_NE(field, nullptr) << name << " is not on screen";
    return field ? field->text().toDouble() : -1.0;
}

struct PanelValues
{
    double endDepth, clearance, retract;
};

void typeValues(BasePathWgt& panel, const PanelValues& values)
{
    for (const auto& [name, value] : {std::pair{"lineEditEndDepth", values.endDepth},
                                      std::pair{"lineEditClearanceHeight", values.clearance},
                                      std::pair{"lineEditRetractHeight", values.retract}})
        ASSERT_TRUE(byhand::type(&panel, QString::fromLatin1(name), QString::number(value)));
}

void expectHolds(const Paths& operation, const PanelValues& values)
{
    EXPECT_DOUBLE_EQ(operation.getDepth()->getEndDepth(), values.endDepth);
    EXPECT_DOUBLE_EQ(operation.getSafePosition().getSafeZ(), values.clearance);
    EXPECT_DOUBLE_EQ(operation.getSafePosition().getStartZ(), values.retract);
}

// What a refused Calculate stored stands on the card after Close, the end
// depth with the heights beside it; what was only typed and closed is
// kept for none of the fields, and the panel opened again shows the
// operation's values.
TEST_F(PanelCloseKeepsValues, CloseShowsWhatTheOperationHoldsForEveryField)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));
    BasePathWgt* panel = nullptr;
    Paths* pocket = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Pocket"), panel, pocket));

    const PanelValues stored{3.0, 12.0, 7.0};
    typeValues(*panel, stored);
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnMainCalculate")));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().text, "Please select a tool before generating the toolpath.");
    expectHolds(*pocket, stored);
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_cancel")));
    ASSERT_TRUE(pumpUntil("the operation list", [&] { return !byhand::onScreen(panel); }));
    EXPECT_DOUBLE_EQ(fieldNumber(design.page, "dspbEndDepth"), stored.endDepth);
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("card-after-close")).isEmpty());

    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnImgShowDetail")));
    ASSERT_TRUE(pumpUntil("the panel again", [&] { return byhand::onScreen(panel); }));
    typeValues(*panel, {5.0, 20.0, 9.0});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_cancel")));
    ASSERT_TRUE(pumpUntil("the operation list", [&] { return !byhand::onScreen(panel); }));
    expectHolds(*pocket, stored);
    EXPECT_DOUBLE_EQ(fieldNumber(design.page, "dspbEndDepth"), stored.endDepth);

    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnImgShowDetail")));
    ASSERT_TRUE(pumpUntil("the panel again", [&] { return byhand::onScreen(panel); }));
    EXPECT_DOUBLE_EQ(fieldNumber(panel, "lineEditEndDepth"), stored.endDepth);
    EXPECT_DOUBLE_EQ(fieldNumber(panel, "lineEditClearanceHeight"), stored.clearance);
    EXPECT_DOUBLE_EQ(fieldNumber(panel, "lineEditRetractHeight"), stored.retract);
}

} // namespace
