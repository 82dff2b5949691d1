// The chamfer dialogs: their kind titles, the 3D dialog's refusal of tool
// values the panel rejects before any number is committed, and its mark of
// an operation handed back from a successful apply until the user leaves.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Chamfer3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/dialogs/Chamfer2DPathWgt.h"
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using namespace panelkit;

Tool* namedCutter(int number, int feed)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("V 90"));
    tool->setToolNumber(number);
    tool->setFeedrate(feed);
    return tool;
}

class ChamferDialogs : public testing::Test
{
protected:
    void SetUp() override { ProjectManager::getInstance().resetProjectInfo(); }
    void TearDown() override { ProjectManager::getInstance().resetProjectInfo(); }

    // Loads a 3D chamfer whose cutter has the given feed and counts applies.
    void load(int feed, int answer)
    {
        chamfer.setType(PathType::Chamfer3D);
        chamfer.setPathName(QStringLiteral("[T2]Rim"));
        chamfer.appendTool(namedCutter(2, feed));
        dialog.setPathInfo(&chamfer);
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this, answer](Paths*) {
            ++applies;
            return answer;
        });
        showSettled(&dialog);
    }

    ModalScript script;
    Chamfer3DPath chamfer;
    Chamfer3DPathWgt dialog;
    int applies = 0;
};

TEST_F(ChamferDialogs, KindTitlesBeforeAnyOperation)
{
    Chamfer2DPathWgt flat;
    EXPECT_EQ(child<PathTitleWidget>(&flat, "widget_pathTitle")->getTitle(), "2D Chamfer");
    EXPECT_EQ(child<PathTitleWidget>(&dialog, "widget_pathTitle")->getTitle(), "3D Chamfer");
    EXPECT_EQ(flat.getPathType(), PathType::Chamfer2D);
    EXPECT_EQ(dialog.getPathType(), PathType::Chamfer3D);
}

TEST_F(ChamferDialogs, RejectedToolValuesStopBeforeAnyCommit)
{
    load(0, 0);
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().title, "Tips");
    EXPECT_EQ(script.boxes.front().text, "Input data error.");
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(chamfer.getPathName(), "[T2]Rim");
    EXPECT_EQ(chamfer.getTools().at(0)->getFeedrate(), 0);
}

TEST_F(ChamferDialogs, HandedBackFromASuccessfulApplyUntilClose)
{
    load(1000, 0);
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(chamfer.isReturnedToList);
    EXPECT_TRUE(dialog.isVisible()); // the dialog stays open
    click(child<QPushButton>(&dialog, "pushButton_cancel_2"));
    EXPECT_FALSE(chamfer.isReturnedToList);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ChamferDialogs, ARefusedApplyLeavesTheMarkClear)
{
    load(1000, -1);
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(chamfer.isReturnedToList);
}

} // namespace
