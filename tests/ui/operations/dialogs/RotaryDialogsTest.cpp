// The rotary relief and four-axis dialogs on a headless workspace with the
// real facade: the rotary relief's direction and tailstock sections and
// what its apply stores (direction, stock flag from the project, one-stage
// lists), the four-axis dialog's three stage cutters and its refusals, and
// the order in which each dialog leaves.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/RotationVReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "ui/operations/dialogs/Relief4AxisPathWgt.h"
#include "ui/operations/dialogs/RotationReliefPathWgt.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace panelkit;

// Each caller hands the new cutter straight to appendTool, so no test keeps a pointer to free. The
// number is what an apply writes into the bracketed prefix of the path name: cutters 4, 1 and 7
// give "[T4,1,7]".
Tool* cutter(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Ball %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    return tool;
}

// The dialog must hold a PathTitleWidget, as the result of findChild is used unchecked.
QString titleOf(const QWidget* dialog)
{
    return dialog->findChild<PathTitleWidget*>()->getTitle();
}

void setStockShape(StockShapeType shape)
{
    // The shape lives in the ProjectManager singleton, not in the fixture or the operation; the
    // rotary relief's apply reads it from there.
    ProjectManager::getInstance().getProjectInfo().stStockInfo.StockShape = shape;
}

// Whether the dialog was still visible at each return to the list.
std::shared_ptr<QList<bool>> visibilityAtLeave(BasePathWgt& dialog)
{
    // The list is shared between the caller and the slot, because the connection stays on the
    // dialog after the caller's local copy has gone out of scope.
    auto seen = std::make_shared<QList<bool>>();
    QObject::connect(&dialog, &BasePathWgt::sigBackToPathList, [seen, &dialog](Paths* path) {
        // Only a null path counts as a return to the list; a signal that carries an operation is
        // not recorded.
        if (!path)
            *seen << dialog.isVisible();
    });
    return seen;
}

class RotaryDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // gtest calls SetUp after the fixture is constructed, so both dialogs already exist when
        // the state is reset.
        resetFacadeState();
        for (BasePathWgt* dialog :
             {static_cast<BasePathWgt*>(&rotary), static_cast<BasePathWgt*>(&fourAxis)})
            QObject::connect(dialog, &BasePathWgt::sigApplyPath, [this](Paths*) {
                // Takes the page's place: it counts the applies that got as far as the signal and
                // answers 0. A refused apply shows up as a count that did not move.
                ++applies;
                return 0;
            });
    }
    void TearDown() override { resetFacadeState(); }

    void showRotary(const QList<int>& numbers)
    {
        // The cutters go in before setPathInfo, because the dialog fills its tool panel from the
        // operation at that call. They are appended to the fixture's one relief, so a second call
        // in the same test would add to the cutters already there.
        for (int number : numbers)
            relief.appendTool(cutter(number));
        rotary.setPathInfo(&relief);
        showSettled(&rotary);
    }
    void showStages(RotationV4DPath& path, const QList<int>& numbers)
    {
        for (int number : numbers)
            path.appendTool(cutter(number));
        fourAxis.setPathInfo(&path);
        // Showing comes last: isVisible is false for every child of a dialog that is not shown, so
        // visibility checks mean nothing before this.
        showSettled(&fourAxis);
    }
    template <typename T> T* in(const QWidget* dialog, const char* name)
    {
        T* found = child<T>(dialog, name);
        // An ASSERT macro cannot be used in a function that returns a value, so a missing widget
        // is logged by name here and the null still goes back to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void calculate(const QWidget* dialog) { click(in<QPushButton>(dialog, "btnMainCalculate")); }

    // Members are built in this order and destroyed in reverse: the sandbox and workspace are
    // ready before the dialogs are constructed, and relief outlives the rotary dialog that points
    // to it.
    AppDataSandbox sandbox; // no kind defaults
    HeadlessWorkspace workspace;
    ModalScript script;
    RotationReliefPath relief;
    RotationReliefPathWgt rotary;
    Relief4AxisPathWgt fourAxis;
    int applies = 0;
};

TEST_F(RotaryDialogs, KindsTitlesAndWhatTheFourAxisFormShows)
{
    EXPECT_EQ(rotary.getPathType(), PathType::RotationRelief);
    EXPECT_EQ(fourAxis.getPathType(), PathType::Rotation4D);
    EXPECT_EQ(titleOf(&rotary), "Rotary Carving");
    EXPECT_EQ(titleOf(&fourAxis), "4-Axis Rough / Middle / Finish");
    // With no kind defaults in the sandbox, a new dialog holds no operation until setPathInfo
    // gives it one.
    EXPECT_EQ(rotary.getPathInfo(), nullptr);
    EXPECT_EQ(fourAxis.getPathInfo(), nullptr);
    EXPECT_EQ(in<QPushButton>(&rotary, "pushButton_direction")->text(), "  Direction");
    EXPECT_EQ(in<QPushButton>(&rotary, "pushButton_fold_4axislimit")->text(), " Tailstock");

    RotationV4DPath stages;
    showStages(stages, {1, 2, 3});
    // Buttons, labels and containers are all looked up as plain QWidget so that one loop covers
    // them. The dialog itself is on screen by now, so a false isVisible comes from the widget or a
    // container around it.
    for (const char* hidden :
         {"widget_Depth", "widget_SafePosition", "pushButton_direction", "label_direction",
          "widget_13", "pushButton_fold_4axislimit", "label_fold_4axislimit", "widget_40",
          "widget_RamingStrategy", "line_7"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(in<QWidget>(&fourAxis, hidden)->isVisible());
    }
    EXPECT_TRUE(fourAxis.toolPanel()->isVisible());
    auto* note = in<QLabel>(&fourAxis, "label_note");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith("Simultaneous 4-axis: tools are used from top"));
    // y grows downwards, so the smaller value puts the note above the tool panel.
    EXPECT_LT(note->y(), fourAxis.toolPanel()->y());
}

TEST_F(RotaryDialogs, DirectionTwoLoadsVerticalAndStoresOne)
{
    // Loading 2 checks Vertical, but the apply stores what the radio buttons say, 1 for Vertical
    // and 0 for Horizontal. An operation with 2 therefore becomes 1 after a calculate with nothing
    // touched.
    relief.setDirection(2);
    showRotary({1});
    EXPECT_TRUE(in<QRadioButton>(&rotary, "radioButton_Vertical")->isChecked());
    calculate(&rotary);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(relief.getDirection(), 1);

    click(in<QRadioButton>(&rotary, "radioButton_Horizontal"));
    calculate(&rotary);
    EXPECT_EQ(relief.getDirection(), 0);
}

TEST_F(RotaryDialogs, FoldedSectionsShowTheirSummaries)
{
    relief.setHaveTailTop(true);
    relief.setDirection(1);
    showRotary({1});
    auto* tailFold = in<QPushButton>(&rotary, "pushButton_fold_4axislimit");
    auto* tailSummary = in<QLabel>(&rotary, "label_fold_4axislimit");
    EXPECT_FALSE(tailSummary->isVisible()); // open from the start
    click(tailFold);
    EXPECT_TRUE(tailSummary->isVisible());
    EXPECT_EQ(tailSummary->text(), "Tailstock:Enable Tailstock");
    EXPECT_FALSE(in<QWidget>(&rotary, "widget_40")->isVisible());
    // The fold button is flat while its section is open and raised while it is folded; the last
    // check of the test sees it flat again.
    EXPECT_FALSE(tailFold->isFlat());

    click(in<QPushButton>(&rotary, "pushButton_direction"));
    EXPECT_EQ(in<QLabel>(&rotary, "label_direction")->text(), "Direction:Vertical");
    EXPECT_FALSE(in<QWidget>(&rotary, "widget_13")->isVisible());

    // A load refreshes the summaries and keeps the sections folded.
    RotationReliefPath other;
    other.setHaveTailTop(false);
    rotary.setPathInfo(&other);
    EXPECT_EQ(tailSummary->text(), "Tailstock:Disable Tailstock");
    EXPECT_TRUE(tailSummary->isVisible());
    click(tailFold);
    EXPECT_FALSE(tailSummary->isVisible());
    EXPECT_TRUE(in<QWidget>(&rotary, "widget_40")->isVisible());
    EXPECT_TRUE(tailFold->isFlat());
}

TEST_F(RotaryDialogs, TheSquareFlagFollowsTheProjectAtApply)
{
    // The flag starts opposite to the first expected result, and the shape is set only after the
    // load. The false for RoundBar can then come neither from the stored flag nor from a value
    // read at load time.
    relief.setIsSquareStockShape(true);
    showRotary({1});
    setStockShape(RoundBar);
    calculate(&rotary);
    EXPECT_FALSE(relief.getIsSquareStockShape());
    setStockShape(Square);
    calculate(&rotary);
    EXPECT_TRUE(relief.getIsSquareStockShape());
    EXPECT_EQ(applies, 2);
}

TEST_F(RotaryDialogs, TheApplyStoresOneStageAndTheTailstock)
{
    relief.setPathName("[T9]Bar");
    // The lists hold more than one stage on purpose. The panel shows the first entry of each
    // allowance list, and the apply writes back one-entry lists, so {0.25, 0.5, 0.75} ends as
    // {0.25}.
    relief.setMachiningAllowance({0.25, 0.5, 0.75});
    relief.setLstSideAllowance({0.125, 0.5});
    relief.setListFinishing({true, false});
    // Of cutters 3 and 4 only the first is taken. The apply replaces the bracketed prefix and
    // keeps the rest of the name, turning "[T9]Bar" into "[T3]Bar".
    showRotary({3, 4});
    const PathToolWidget* tool = rotary.toolPanel();
    EXPECT_DOUBLE_EQ(tool->valueBottomAllowance(), 0.25);
    EXPECT_DOUBLE_EQ(tool->valueSideAllowance(), 0.125);
    EXPECT_FALSE(tool->multipleDepths());
    click(in<QCheckBox>(&rotary, "checkBox_enable_tailstock"));
    calculate(&rotary);
    EXPECT_EQ(relief.getMachiningAllowance(), QList<double>{0.25});
    EXPECT_EQ(relief.getLstSideAllowance(), QList<double>{0.125});
    EXPECT_EQ(relief.getListFinishing(), QList<bool>{true});
    EXPECT_TRUE(relief.getHaveTailTop());
    EXPECT_EQ(relief.getPathName(), "[T3]Bar");
    EXPECT_EQ(relief.getType(), PathType::RotationRelief);
    EXPECT_EQ(relief.getTools().size(), 1); // the panel's one cutter

    // Without cutters the panel keeps the allowances it showed.
    RotationReliefPath bare;
    bare.setMachiningAllowance({0.9});
    bare.setLstSideAllowance({0.9});
    rotary.setPathInfo(&bare);
    EXPECT_DOUBLE_EQ(tool->valueBottomAllowance(), 0.25);
    EXPECT_DOUBLE_EQ(tool->valueSideAllowance(), 0.125);
}

TEST_F(RotaryDialogs, FourAxisWantsExactlyThreeCutters)
{
    // Two and four are the nearest counts on either side of the three that are accepted.
    for (const QList<int>& numbers : {QList<int>{1, 2}, QList<int>{1, 2, 3, 4}}) {
        SCOPED_TRACE(numbers.size());
        RotationV4DPath stages;
        stages.setPathName("[T5]Stages");
        showStages(stages, numbers);
        // The tools in this list are the caller's to delete. The count is taken first and the
        // deletion comes before ASSERT_EQ, which leaves the test at once on a failure.
        const QList<Tool*> shown = fourAxis.toolPanel()->getToolList();
        const int count = shown.size();
        qDeleteAll(shown);
        ASSERT_EQ(count, numbers.size());
        // The script serves both rounds, so old boxes are dropped to count only those from this
        // click.
        script.boxes.clear();
        calculate(&fourAxis);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.front().title, "4-Axis");
        EXPECT_EQ(script.boxes.front().text,
                  "Select exactly three tools in Rough, Middle, Finish order.");
        EXPECT_EQ(applies, 0);
        EXPECT_EQ(stages.getPathName(), "[T5]Stages");
        EXPECT_EQ(stages.getTools().size(), numbers.size());
    }
}

TEST_F(RotaryDialogs, FourAxisNamesAllThreeAndLeavesTheRestAlone)
{
    RotationV4DPath stages;
    stages.setPathName("[T9]Stages");
    // Depth and safe position have no visible panel in this dialog. Their values are set to 7.5
    // and 33 here so that an apply which stored the hidden panels would show up in the comparison
    // below.
    Depth depth = *stages.getDepth();
    depth.setEndDepth(7.5);
    stages.setDepth(depth);
    SafePosition safe = stages.getSafePosition();
    safe.setSafeZ(33);
    stages.setSafePosition(safe);
    // The numbers are out of order so that sorting them anywhere would be noticed: the order is
    // the Rough, Middle, Finish order and must survive in both the name and the tool list.
    showStages(stages, {4, 1, 7});
    // Taken after the load, so the comparison covers the apply alone.
    const QJsonObject before = stages.toJson();
    calculate(&fourAxis);
    ASSERT_EQ(applies, 1);
    EXPECT_EQ(stages.getPathName(), "[T4,1,7]Stages");
    QList<int> numbers;
    for (const Tool* tool : stages.getTools())
        numbers << tool->getToolNumber();
    EXPECT_EQ(numbers, (QList<int>{4, 1, 7}));
    EXPECT_EQ(stages.getType(), PathType::Rotation4D);
    QJsonObject after = stages.toJson();
    EXPECT_EQ(after.value("depth"), before.value("depth"));
    EXPECT_EQ(after.value("safe"), before.value("safe"));
    // Only the name and the cutters change.
    QJsonObject unchanged = before;
    // Dropping the two expected keys from both objects lets one comparison cover every other
    // stored value, including any added to the JSON later.
    for (const char* changed : {"pathName", "tools"}) {
        after.remove(changed);
        unchanged.remove(changed);
    }
    EXPECT_EQ(after, unchanged);
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(RotaryDialogs, ARotaryVReliefDisablesTheFourAxisCalculate)
{
    RotationV4DPath stages;
    showStages(stages, {1, 2, 3});
    auto* button = in<QPushButton>(&fourAxis, "btnMainCalculate");
    EXPECT_TRUE(button->isEnabled());
    RotationVReliefPath vRelief;
    // The kind matches the dialog's own, so the refusal has to come from the class of the
    // operation.
    vRelief.setType(PathType::Rotation4D);
    fourAxis.setPathInfo(&vRelief);
    // A refused load also drops the operation held before, here stages, and a disabled button
    // ignores the click below. The rotary dialog instead keeps what it had.
    EXPECT_EQ(fourAxis.getPathInfo(), nullptr);
    EXPECT_FALSE(button->isEnabled());
    calculate(&fourAxis);
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(stages.getPathName(), "");

    // The rotary relief dialog ignores it, keeping its own.
    showRotary({1});
    rotary.setPathInfo(&vRelief);
    EXPECT_EQ(rotary.getPathInfo(), &relief);
}

// The rotary relief closes before it tells the page, the four-axis dialog
// tells first; both tell first from the title strip's back button.
TEST_F(RotaryDialogs, TheCloseOrders)
{
    showRotary({1});
    RotationV4DPath stages;
    showStages(stages, {1, 2, 3});
    const struct
    {
        BasePathWgt* dialog;
        QList<bool> visible; // at the return: Close, then back
    } cases[] = {{&rotary, {false, true}}, {&fourAxis, {true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->metaObject()->className());
        const auto seen = visibilityAtLeave(*c.dialog);
        showSettled(c.dialog);
        click(in<QPushButton>(c.dialog, "pushButton_cancel"));
        EXPECT_FALSE(c.dialog->isVisible());
        // The first leave hid the dialog. Without showing it again the second entry would be false
        // whatever the order of the back button.
        showSettled(c.dialog);
        click(in<QPushButton>(c.dialog->titlePanel(), "btnImgReturn"));
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(*seen, c.visible);
    }
}

} // namespace
