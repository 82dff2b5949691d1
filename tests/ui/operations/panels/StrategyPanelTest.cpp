// The strategy panel's widgets: groups per kind, the picture buttons, the
// spiral rules, the folded summary and the copying through its real fields.
#include "ui/operations/panels/PathStrategyWidget.h"

#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Thread2DPath.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh panel, because gtest builds a new fixture object per test, so fold state
// and checked buttons never carry over. Widgets are found by object name, so a renamed widget
// shows up when the tests run, not when they compile.
class StrategyPanel : public testing::Test
{
protected:
    // Call this once per test. The kind call also flips the fold, so on a new, folded panel one
    // call leaves the body open and a second would fold it again.
    void open(PathType kind, StrategyType variant = OwnStrategy)
    {
        panel.setCurrentPathType(kind, variant);
        panel.show();
    }
    template <class T> T* child(const char* name)
    {
        // EXPECT_NE is used because ASSERT_NE leaves with a plain return, which does not compile
        // in a function that returns a value. The streamed name tells which lookup failed.
        T* found = panel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // isVisibleTo() asks whether the group would show if the panel itself were shown, so the
    // answer does not depend on the window having been mapped. A hidden widget between the group
    // and the panel makes it false.
    bool shown(const char* group) { return child<QWidget>(group)->isVisibleTo(&panel); }
    QRadioButton* radio(const char* name) { return child<QRadioButton>(name); }
    // Near the left edge: a radio button or check box takes clicks only on
    // its indicator and text, not across its whole width.
    void click(const char* name)
    {
        // The common button base lets one helper serve the title push button as well as the radio
        // buttons.
        QAbstractButton* button = child<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    PathStrategyWidget panel;
};

} // namespace

TEST_F(StrategyPanel, GroupsFollowTheKind)
{
    // The visible names are collected in the order of this array, so the expected list below must
    // follow the same order.
    const char* const all[] = {"wgtProcessingLimit",  "wgtBoundaryOffset",   "wgtPathStrategy",
                               "wgtMethod",           "wgtDirection",        "wgtAngle",
                               "wgtPositionNoVector", "wgtPosition",         "wgtOffset",
                               "wgtMultiple",         "wgtCuttingDirection", "wgtCuttingOrder",
                               "wgtToolContainment"};
    open(PathType::Relief3D);
    QStringList visible;
    for (const char* group : all)
        if (shown(group))
            visible << group;
    // Comparing the whole list also checks the hidden side: seven of the thirteen groups show, and
    // a stray eighth would fail the test just as a missing one would.
    EXPECT_EQ(visible, (QStringList{"wgtProcessingLimit", "wgtBoundaryOffset", "wgtPathStrategy",
                                    "wgtDirection", "wgtAngle", "wgtCuttingDirection",
                                    "wgtToolContainment"}));
    EXPECT_TRUE(radio("radioBtn_material_bound")->isChecked());
    // The summary label belongs to the folded state, so it must be hidden while the body is open.
    EXPECT_FALSE(child<QLabel>("lblParamDatas")->isVisibleTo(&panel));
}

TEST_F(StrategyPanel, ClearingVariantAndOtherKinds)
{
    // The variant, not the kind alone, picks the title and layout: with ClearStrategy the panel
    // shows wgtOffset and hides wgtPosition.
    open(PathType::Contour3D, ClearStrategy);
    EXPECT_EQ(child<QPushButton>("btnWgtTitle")->text(), "Clear Strategy");
    EXPECT_TRUE(shown("wgtOffset"));
    EXPECT_FALSE(shown("wgtPosition"));

    // This second panel is never shown, which isVisibleTo() allows for.
    PathStrategyWidget drill;
    drill.setCurrentPathType(PathType::Drill2D, OwnStrategy);
    // The pattern needs a capital after "wgt", so "wgtAngle" matches and "widgetBody" does not.
    // The search is recursive, hence the parent check below, which keeps only groups lying
    // directly in the body.
    for (QWidget* group : drill.findChildren<QWidget*>(QRegularExpression("^wgt[A-Z]"))) {
        if (group->parentWidget() && group->parentWidget()->objectName() == "widgetBody") {
            EXPECT_FALSE(group->isVisibleTo(&drill)) << group->objectName().toStdString();
        }
    }
}

TEST_F(StrategyPanel, ParallelInAPocketForcesDirectly)
{
    open(PathType::Pocket2D);
    // The spy is attached after the panel is opened, so it counts just the signals caused by the
    // clicks below.
    QSignalSpy parallel(&panel, &PathStrategyWidget::sigBtnParallelClicked);
    click("radioBtnSpiral");
    // Spiral pins the offset choice to its first entry and locks it.
    EXPECT_EQ(child<CusComboBox>("comboBox_offset")->currentIndex(), 0);
    EXPECT_FALSE(child<CusComboBox>("comboBox_offset")->isEnabled());

    click("radioBtnParallel");
    // This has to be an ASSERT: takeFirst() on an empty spy is not allowed, so the test must stop
    // here if no signal came.
    ASSERT_EQ(parallel.count(), 1);
    // takeFirst() also empties the spy, so the next takeFirst() reads the signal of the Offset
    // click and not this one.
    EXPECT_TRUE(parallel.takeFirst().at(0).toBool());
    // Parallel has already moved the choice to Directly by now, so the panel must have noted the
    // Spiral state before forcing the change.
    EXPECT_TRUE(panel.spiralCheckedBeforeParallel());
    EXPECT_TRUE(radio("radioBtnDirectly")->isChecked());
    EXPECT_FALSE(radio("radioBtnSpiral")->isEnabled());
    EXPECT_FALSE(radio("radioBtnDirectly")->isEnabled());

    panel.setSpiralEnabled(true); // refused under Parallel
    EXPECT_FALSE(radio("radioBtnSpiral")->isEnabled());

    // Leaving Parallel makes Spiral available again but does not check it: Directly stays chosen.
    // The offset box is therefore unlocked too, since it is locked only with Spiral.
    click("radioBtnOffset");
    EXPECT_FALSE(parallel.takeFirst().at(0).toBool());
    EXPECT_TRUE(radio("radioBtnSpiral")->isEnabled());
    EXPECT_TRUE(radio("radioBtnDirectly")->isChecked());
    EXPECT_TRUE(child<CusComboBox>("comboBox_offset")->isEnabled());

    // Leaving and restoring work as a pair. The first disables Spiral with Directly checked; the
    // second checks Spiral again, although Directly was the choice when the pair began.
    panel.leaveSpiralPlunge();
    EXPECT_TRUE(radio("radioBtnDirectly")->isChecked());
    EXPECT_FALSE(radio("radioBtnSpiral")->isEnabled());
    panel.restoreSpiralPlunge();
    EXPECT_TRUE(panel.isSpiralChecked());
}

TEST_F(StrategyPanel, APictureActsAsItsButton)
{
    open(PathType::Pocket2D);
    QSignalSpy parallel(&panel, &PathStrategyWidget::sigBtnParallelClicked);
    click("radioBtnSpiral");
    QLabel* picture = child<QLabel>("lblParallel");
    // A press with the right button must neither change the choice nor emit the signal.
    QTest::mousePress(picture, Qt::RightButton);
    EXPECT_FALSE(panel.isParallelChecked());
    EXPECT_EQ(parallel.count(), 0);

    // The press alone is enough; no release is sent to the picture.
    QTest::mousePress(picture, Qt::LeftButton);
    EXPECT_TRUE(panel.isParallelChecked());
    EXPECT_TRUE(panel.spiralCheckedBeforeParallel());
    ASSERT_EQ(parallel.count(), 1);
    EXPECT_TRUE(parallel.at(0).at(0).toBool());

    // Again: the slot runs again, and Spiral is no longer checked.
    QTest::mousePress(picture, Qt::LeftButton);
    // The button was already checked, so a signal bound to a change of state would have stayed at
    // 1.
    EXPECT_EQ(parallel.count(), 2);
    EXPECT_FALSE(panel.spiralCheckedBeforeParallel());

    QTest::mousePress(child<QLabel>("lblPositionOnVector"), Qt::LeftButton);
    EXPECT_TRUE(radio("radioBtnPositionOnVector")->isChecked());
}

TEST_F(StrategyPanel, TheKindCallTogglesTheFold)
{
    // A new panel starts folded, and each kind call flips that, even when the kind is the same as
    // before: folded, open, folded.
    EXPECT_TRUE(panel.isFolded());
    panel.setCurrentPathType(PathType::Pocket2D, OwnStrategy);
    EXPECT_FALSE(panel.isFolded());
    panel.setCurrentPathType(PathType::Pocket2D, OwnStrategy);
    EXPECT_TRUE(panel.isFolded());
}

TEST_F(StrategyPanel, TheSummaryIsTakenAtTheFold)
{
    open(PathType::Pocket2D);
    // Folding by the title button is what writes the summary text.
    click("btnWgtTitle");
    QLabel* summary = child<QLabel>("lblParamDatas");
    const QString fresh = "Processing Strategy:Offset | Direction:Inside To Outside | Offset:0.00"
                          " | Cutting Direction:Conventional | Cutting Order:Auto";
    EXPECT_EQ(summary->text(), fresh);
    EXPECT_TRUE(summary->isVisibleTo(&panel));
    // The field changes while the panel is folded, and the summary must keep the text from the
    // moment of the fold.
    child<UnitDoubleSpinBox>("doubleOffest")->setText("1.5");
    EXPECT_EQ(summary->text(), fresh);
    // The first click unfolds and the second folds again, which takes the summary anew. The typed
    // 1.5 then reads 1.50, as the offset shows two decimals.
    click("btnWgtTitle");
    click("btnWgtTitle");
    EXPECT_TRUE(summary->text().contains("Offset:1.50"));
}

TEST_F(StrategyPanel, CopiesThroughItsFields)
{
    open(PathType::Pocket2D);
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    pocket.setPocketStrategy(PocketStrategy(1));
    pocket.setParallelAngle(12.34567);
    pocket.setPositionOffset(0.127);
    pocket.spiral = true;
    // The direction is the reverse of what the names suggest: getCurrentPathStrategy() loads the
    // fields from the path, and setCurrentPathStrategy() writes the fields into the path.
    panel.getCurrentPathStrategy(&pocket);
    // Values pass through the fields' decimals: 0.127 becomes 0.13 with two, and 12.34567 becomes
    // 12.346 with three. The stored path receives these rounded values, not the loaded ones.
    EXPECT_EQ(child<UnitDoubleSpinBox>("doubleOffest")->text(), "0.13");
    EXPECT_EQ(child<UnitDoubleSpinBox>("doubleAngle")->text(), "12.346");
    Pocket2DPath stored;
    stored.setType(PathType::Pocket2D);
    // Preset to true so that the false checked below can only come from the panel. Spiral was true
    // in the loaded path as well, yet it does not survive together with strategy 1.
    stored.spiral = true;
    panel.setCurrentPathStrategy(&stored);
    EXPECT_EQ(stored.getPositionOffset(), 0.13);
    EXPECT_EQ(stored.getParallelAngle(), 12.346);
    EXPECT_EQ(stored.getPocketStrategy(), 1);
    EXPECT_FALSE(stored.spiral);

    PathStrategyWidget contourPanel;
    contourPanel.setCurrentPathType(PathType::Contour2D, OwnStrategy);
    Contour2DPath contour;
    contour.setType(PathType::Contour2D);
    contour.setPositionOffset(0.1);
    contourPanel.getCurrentPathStrategy(&contour);
    contourPanel.setCurrentPathStrategy(&contour);
    // The expected value is 0.1 rounded to single precision and widened back to double. The 2D
    // contour's offset takes that route, so an exact comparison with 0.1 would fail.
    EXPECT_EQ(contour.getPositionOffset(), 0.10000000149011612);

    PathStrategyWidget clearPanel;
    clearPanel.setCurrentPathType(PathType::Contour3D, ClearStrategy);
    Contour3DPath contour3D;
    contour3D.setType(PathType::Contour3D);
    contour3D.setPositionOffset(0.1);
    clearPanel.getCurrentPathStrategy(&contour3D);
    clearPanel.setCurrentPathStrategy(&contour3D);
    // The 3D contour's offset stays in double precision, so here 0.1 comes back exactly.
    EXPECT_EQ(contour3D.getPositionOffset(), 0.1);
}

TEST_F(StrategyPanel, ALayerCountOutsideItsRangeIsReportedNotClamped)
{
    open(PathType::Thread2D);
    Thread2DPath thread;
    thread.setType(PathType::Thread2D);
    thread.fenCengJiaGong = true;
    // 100 still lies within the range and gives no error; 150 further down does not. The field is
    // enabled because fenCengJiaGong is set.
    thread.fencengshu = 100;
    panel.getCurrentPathStrategy(&thread);
    EXPECT_TRUE(panelErrors(&panel).isEmpty());
    EXPECT_TRUE(child<UnitDoubleSpinBox>("double_fencengshu")->isEnabled());

    thread.fencengshu = 150;
    panel.getCurrentPathStrategy(&thread);
    // The field shows the path's own 150, and the single panel error tells the user about it.
    // Clamping would silently change the operation's value.
    EXPECT_EQ(child<UnitDoubleSpinBox>("double_fencengshu")->text(), "150");
    EXPECT_EQ(panelErrors(&panel).size(), 1);
}
