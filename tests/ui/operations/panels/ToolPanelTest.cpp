// The tool panel's fields: loading a cutter, the step-over in both forms,
// edits into the right cutter, the switches and the layout by kind.
#include "ui/operations/panels/PathToolWidget.h"

#include "model/Pocket3DPath.h"
#include "project/ProjectManager.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test loads cutters into a new panel, edits its fields and reads the outcome from
// handedOut(), which shows what an operation would receive. The fixture leaves the project
// singleton alone, so a test that changes the project must reset it itself.
class ToolPanel : public testing::Test
{
protected:
    void open(PathType kind)
    {
        panel.setCurrentPathType(kind);
        panel.show();
    }
    template <class T> T* child(const char* name)
    {
        T* found = panel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    UnitDoubleSpinBox* field(const char* name) { return child<UnitDoubleSpinBox>(name); }
    // Independent of the real window, but a hidden parent such as a folded body also makes this
    // false.
    bool shown(const char* name) { return child<QWidget>(name)->isVisibleTo(&panel); }
    // Near the left edge: a check box takes clicks only on its indicator
    // and text, not across its whole width.
    void click(const char* name)
    {
        QAbstractButton* button = child<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Types into the field and finishes the edit with Return.
    void type(const char* name, const QString& text)
    {
        QDoubleSpinBox* box = field(name)->findChild<QDoubleSpinBox*>();
        // An ASSERT is possible here because the function returns void. It leaves only this
        // helper; the calling test goes on.
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The panel's cutters as the operation would receive them.
    std::vector<Tool> handedOut()
    {
        std::vector<Tool> tools;
        // The caller owns the cutters that the panel hands out, so each is copied and then
        // deleted.
        for (Tool* tool : panel.getToolList()) {
            tools.push_back(*tool);
            delete tool;
        }
        return tools;
    }

    // No id or number is set, so those keep the defaults of Tool.
    static Tool named(const QString& name, int type = 1)
    {
        Tool tool;
        tool.setToolName(name);
        tool.setToolType(type);
        return tool;
    }

    PathToolWidget panel;
};

} // namespace

TEST_F(ToolPanel, NoCutterShowsTheDefaults)
{
    open(PathType::Contour2D);
    // With no cutter and no operation the panel must still fill its fields and, as checked below,
    // hand out one usable cutter.
    panel.setCurrentTool(nullptr, nullptr);
    EXPECT_EQ(field("wgtDiameter")->text(), "3.175");
    EXPECT_EQ(child<QLabel>("lblChooseTool")->text(), "");
    EXPECT_EQ(field("wgtFeedRate")->text(), "500");
    EXPECT_EQ(field("wgtPlungeRate")->text(), "200");
    EXPECT_EQ(field("wgtSpindleSpeed")->text(), "12000");
    EXPECT_EQ(field("wgtStepDown")->text(), "0.200");
    ASSERT_EQ(handedOut().size(), 1u);
    // This kind works with a single cutter, so the choose button shows instead of the list.
    EXPECT_TRUE(shown("btnChooseTool"));
    EXPECT_FALSE(shown("wgtToolsList"));
}

TEST_F(ToolPanel, StepOverMillimetresFollowThePercentage)
{
    open(PathType::Pocket3D);
    Tool tool = named("Flat 6");
    tool.setDiameter(6.0);
    tool.setStepOver(50);
    // 50 % of a 6 mm diameter is 3.0 mm. 2.9995 is only 0.0005 away and counts as the same value,
    // so it is kept as stored.
    tool.setStepOverMM(2.9995);
    panel.setCurrentTool(&tool, nullptr);
    EXPECT_EQ(handedOut().front().getStepOverMM(), 2.9995);
    // 2.8 is 0.2 away from the 3.0 that the percentage gives, so the percentage wins and the
    // millimetres are replaced.
    tool.setStepOverMM(2.8);
    panel.setCurrentTool(&tool, nullptr);
    EXPECT_EQ(handedOut().front().getStepOverMM(), 3.0);
    EXPECT_EQ(field("wgtStepOver")->text(), "3.000");
    EXPECT_EQ(tool.getStepOverMM(), 2.8); // the caller's cutter is left alone
}

TEST_F(ToolPanel, TypedStepOverSetsThePercentage)
{
    open(PathType::Pocket3D);
    Tool vbit = named("V 90", 2);
    // For this type the Diameter field shows the tip diameter, which then serves as the base for
    // the percentage.
    vbit.setTipDiameter(0.2);
    panel.setCurrentTool(&vbit, nullptr);
    EXPECT_EQ(field("wgtDiameter")->text(), "0.200");
    // The locale supplies the decimal separator, such as a comma in "1,5"; a fixed "1.5" could be
    // misread under some locales.
    type("wgtStepOver", QLocale().toString(1.5)); // as the user's locale writes it
    // 1.5 mm over a diameter of 0.2 mm is 7.5, hence 750 %. The percentage is not capped at 100.
    EXPECT_DOUBLE_EQ(handedOut().front().getStepOver(), 750.0);
    EXPECT_EQ(handedOut().front().getStepOverMM(), 1.5);

    // A Diameter field reading 0 takes the cutter's own effective diameter.
    field("wgtDiameter")->setText("0");
    type("wgtStepOver", QLocale().toString(0.1));
    EXPECT_DOUBLE_EQ(handedOut().front().getStepOver(), 50.0);
}

TEST_F(ToolPanel, TheSecondFourAxisRowIsEditedAlone)
{
    open(PathType::Rotation4D);
    Tool rough = named("Rough"), middle = named("Middle"), finish = named("Finish");
    panel.setCurrentToolList({&rough, &middle, &finish}, nullptr);
    // Selecting the row decides which cutter the fields edit, so this must come before the typing.
    child<QListWidget>("listWidget")->setCurrentRow(1);
    type("wgtFeedRate", "1234");
    const std::vector<Tool> tools = handedOut();
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].getFeedrate(), 500);
    EXPECT_EQ(tools[1].getFeedrate(), 1234);
    EXPECT_EQ(tools[2].getFeedrate(), 500);
    // The edit reached the panel's copy only; the Tool passed in keeps its 500.
    EXPECT_EQ(middle.getFeedrate(), 500);
    EXPECT_FALSE(shown("wgtStepDown"));
    EXPECT_FALSE(shown("wgtPlungeRate"));
}

TEST_F(ToolPanel, ValidityAndCheckedFields)
{
    open(PathType::Contour2D);
    Tool tool = named("Flat");
    panel.setCurrentTool(&tool, nullptr);
    EXPECT_TRUE(panel.isValid());
    // Number 0 makes the cutter invalid. It has to be loaded again because the panel works on its
    // own copy and does not see changes to this object.
    tool.setToolNumber(0);
    panel.setCurrentTool(&tool, nullptr);
    EXPECT_FALSE(panel.isValid());

    // A library cutter beyond a field's range shows as it is, flagged.
    tool.setToolNumber(1);
    // The number is valid again by now, so the feed rate is the only thing wrong and the panel
    // reports exactly one error.
    tool.setFeedrate(6000);
    panel.setCurrentTool(&tool, nullptr);
    EXPECT_EQ(field("wgtFeedRate")->text(), "6000");
    EXPECT_FALSE(field("wgtFeedRate")->rangeError().isEmpty());
    EXPECT_EQ(panelErrors(&panel).size(), 1);
}

TEST_F(ToolPanel, PocketSwitchSignalsEveryCall)
{
    open(PathType::Contour3D);
    QSignalSpy pocket(&panel, &PathToolWidget::sigPocketClicked);
    panel.setPocketChecked(true);
    // The second call changes nothing in the switch but must signal all the same, so the signal
    // cannot hang on a change of state alone.
    panel.setPocketChecked(true);
    ASSERT_EQ(pocket.count(), 2);
    EXPECT_TRUE(pocket.at(1).at(0).toBool());
    EXPECT_TRUE(panel.isPocketChecked());
    // The switch was on, so a click turns it off and the third signal carries false.
    click("chkSwitchPocket");
    ASSERT_EQ(pocket.count(), 3);
    EXPECT_FALSE(pocket.at(2).at(0).toBool());
}

TEST_F(ToolPanel, Pocket3DLayoutAndFinishingNote)
{
    open(PathType::Pocket3D);
    EXPECT_TRUE(shown("wgtStepOver"));
    EXPECT_TRUE(shown("chkSwitch_MultipleDepths"));
    EXPECT_TRUE(shown("wgtSideAllowance"));
    EXPECT_TRUE(shown("wgtBottomAllowance"));
    EXPECT_TRUE(shown("wgtStepDown"));
    EXPECT_FALSE(shown("lblFinishingTips"));
    // Multiple depths are on when this kind is opened, so the click below turns them off.
    EXPECT_TRUE(panel.multipleDepths());

    click("chkSwitch_MultipleDepths");
    EXPECT_FALSE(panel.multipleDepths());
    // Without multiple depths there is no step down to enter, and the finishing note appears
    // instead.
    EXPECT_FALSE(shown("wgtStepDown"));
    EXPECT_TRUE(shown("lblFinishingTips"));

    // Setting the switch from code must update the layout just as a click does.
    panel.setMultipleDepths(true);
    EXPECT_TRUE(shown("wgtStepDown"));
    EXPECT_FALSE(shown("lblFinishingTips"));
}

TEST_F(ToolPanel, FoldedSummaryNamesTheCutterAndAllowances)
{
    open(PathType::Pocket3D);
    Tool tool = named("Ball 3");
    panel.setCurrentTool(&tool, nullptr);
    // Both allowances are set explicitly, so the expected text does not depend on their defaults.
    panel.setSideAllowance(0);
    panel.setBottomAllowance(0);
    // The fold writes the summary: the cutter's name on the first line, then the allowances with
    // three decimals.
    click("btnWgtTitle");
    EXPECT_TRUE(panel.isFolded());
    EXPECT_EQ(child<QLabel>("lblParamDatas")->text(),
              "Ball 3\nSide Allowance : 0.000|Bottom Allowance : 0.000");
}

TEST_F(ToolPanel, MachineFindingsShowUnderTheirFields)
{
    ProjectManager& manager = ProjectManager::getInstance();
    // The project is shared by the whole process, so this test starts from a clean state and
    // restores it at the end.
    manager.resetProjectInfo();
    // The limit is in place before the cutter is loaded, since loading is what first compares the
    // values with the machine.
    manager.getProjectInfo().machine.maxFeedRate = 4000;
    open(PathType::Contour2D);
    Tool tool = named("Flat");
    tool.setFeedrate(4500);
    panel.setCurrentTool(&tool, nullptr);
    EXPECT_EQ(field("wgtFeedRate")->rangeError(),
              "Feed Rate 4500 mm/min exceeds the machine's limit of 4000 mm/min.");
    // The default plunge rate of 200 is far below 4000, so only the feed rate is flagged.
    EXPECT_EQ(field("wgtPlungeRate")->rangeError(), "");
    EXPECT_EQ(field("wgtSpindleSpeed")->rangeError(), "");
    // Finishing an edit checks again: 3000 is within the limit and the message goes away.
    type("wgtFeedRate", "3000");
    EXPECT_EQ(field("wgtFeedRate")->rangeError(), "");
    // The plunge rate is measured against the same maxFeedRate, so 4100 is too high here as well.
    type("wgtPlungeRate", "4100");
    EXPECT_EQ(field("wgtPlungeRate")->rangeError(),
              "Plunge Rate 4100 mm/min exceeds the machine's limit of 4000 mm/min.");
    // Reached even when a check above fails, since EXPECT does not end the test. Otherwise the
    // limit of 4000 would leak into later tests.
    manager.resetProjectInfo();
}

// The list's move buttons carry no text: the application's style sheet
// gives them their arrows, so a sheet that lost the rules shows blank keys.
TEST(ToolPanelStyle, MoveButtonsShowArrowsUnderTheApplicationSheet)
{
    QFile sheet(":/qss/whiteStyle.qss");
    // Without the sheet the checks below would say nothing about its rules, so the test stops
    // here.
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    PathToolWidget panel;
    // Set on this panel rather than on the application, so other tests keep their style.
    panel.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    // Showing the panel makes Qt apply the sheet to the buttons, which is when they receive their
    // icons.
    panel.show();
    for (const char* name : {"toolButton_move_up", "toolButton_move_down"}) {
        auto* button = panel.findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->text().isEmpty()) << name;
        // An icon object exists even without an image, so the test asks for a real 20 by 20
        // pixmap.
        EXPECT_FALSE(button->icon().pixmap(20, 20).isNull()) << name;
        EXPECT_EQ(button->iconSize(), QSize(20, 20)) << name;
    }
}
