// The preview panel: the switches the Design page starts a preview with,
// the folded summary, Esc, and the current operation and tool of the
// playback.

#include "model/Paths.h"
#include "model/Tool.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"
#include "ui/operations/PreviewWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a PreviewWidget through its public calls and simulated input, then reads its signals and
// labels. setWindows hands the panel a PreviewParm record, which sets the switches, makes it
// signal the changes and renews the summary text while the panel is folded. For the playback, a
// list of operations must be given first; the update calls then pick an operation or a tool from
// it by index. Each test gets a panel of its own, so switch and fold states start fresh.
struct PreviewPanel : testing::Test
{
    QCheckBox* box(const char* name) const
    {
        return panel.findChild<QCheckBox*>(QLatin1String(name));
    }
    QLabel* label(const char* name) const { return panel.findChild<QLabel*>(QLatin1String(name)); }
    // The same button folds and unfolds, so the number of calls decides the state: in the folding
    // test the first call folds the panel and the second opens it.
    void fold()
    {
        QTest::mouseClick(panel.findChild<QPushButton*>("pushButton_fold_show_setting"),
                          Qt::LeftButton);
    }

    PreviewWidget panel;
};

TEST_F(PreviewPanel, TheStartingSwitchesReportOnlyWhatChanges)
{
    // The spies are attached before the first setWindows, so they catch its signals. They are
    // indexed by call and then by argument.
    QSignalSpy toolPath(&panel, &PreviewWidget::showToolPathChanged);
    QSignalSpy material(&panel, &PreviewWidget::showMaterialChanged);
    QSignalSpy tool(&panel, &PreviewWidget::showToolChanged);
    QSignalSpy texture(&panel, &PreviewWidget::showTextureChanged);
    QSignalSpy speed(&panel, &PreviewWidget::showSpeedChanged);
    QSignalSpy model(&panel, &PreviewWidget::onDisplayModelStateChanged);
    EXPECT_TRUE(label("label_tip_show_setting")->isHidden());
    EXPECT_TRUE(panel.findChild<QWidget*>("widget_3")->isHidden());
    EXPECT_TRUE(box("checkBoxSpeed")->isHidden());

    // Only two values differ from a new panel's switches: the tool path goes from on to off and
    // the tool from off to on. Material and texture are on already and stay silent.
    panel.setWindows(PreviewParm{false, true, true, false, true, false});
    ASSERT_EQ(toolPath.count(), 1);
    EXPECT_FALSE(toolPath[0][0].toBool());
    ASSERT_EQ(tool.count(), 1);
    EXPECT_TRUE(tool[0][0].toBool());
    EXPECT_EQ(material.count(), 0);
    EXPECT_EQ(texture.count(), 0);
    EXPECT_EQ(speed.count(), 0);
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model[0][0].toInt(), 0);

    // The same record again: only the model state, as always.
    panel.setWindows(PreviewParm{false, true, true, false, true, false});
    // These two signals came from the first call; the repeated record adds none.
    EXPECT_EQ(toolPath.count() + tool.count(), 2);
    EXPECT_EQ(model.count(), 2);

    // A user's click reports with the check state.
    QTest::mouseClick(box("checkBox_display_model"), Qt::LeftButton);
    ASSERT_EQ(model.count(), 3);
    // The argument is a Qt check state, not a bool: 2 is Qt::Checked, and the 0 seen earlier is
    // Qt::Unchecked.
    EXPECT_EQ(model[2][0].toInt(), 2);
}

TEST_F(PreviewPanel, FoldingShowsTheSummaryOfTheCheckedSwitches)
{
    const struct
    {
        PreviewParm parm;
        const char* summary;
    } cases[] = {
        {PreviewParm{false, true, true, false, true, false},
         "Show Setting:Display Material | Display Tool | Display Texture"},
        {PreviewParm{false, false, false, false, false, false}, "Show Setting:None"},
        {PreviewParm{true, false, false, false, false, false}, "Show Setting:Display Tool Path"},
        {PreviewParm{false, false, false, true, false, true},
         "Show Setting:Display Model | Quick Render"},
    };
    // The summary is checked with isVisible, which is true only inside a window that is shown.
    panel.show();
    fold();
    EXPECT_TRUE(panel.findChild<QWidget*>("widget_5")->isHidden());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        // A folded panel renews its summary with the new switches.
        panel.setWindows(c.parm);
        EXPECT_TRUE(label("label_tip_show_setting")->isVisible());
        EXPECT_EQ(label("label_tip_show_setting")->text(), c.summary);
    }
    // Unfolded, setWindows leaves the summary hidden.
    fold();
    EXPECT_TRUE(label("label_tip_show_setting")->isHidden());
    panel.setWindows(cases[0].parm);
    EXPECT_TRUE(label("label_tip_show_setting")->isHidden());
    EXPECT_TRUE(panel.findChild<QWidget*>("widget_5")->isVisible());
}

TEST_F(PreviewPanel, EscExitsThePreviewOnce)
{
    QSignalSpy exit(&panel, &PreviewWidget::sigExitPreview);
    panel.show();
    panel.activateWindow();
    QApplication::setActiveWindow(&panel);
    // Qt triggers a window's shortcut only while that window is active, so the test stops here if
    // activation fails.
    ASSERT_TRUE(testwait::windowActive(&panel));
    QTest::keyClick(&panel, Qt::Key_Escape);
    // The shortcut presses the button as a user sees it pressed: a moment
    // later.
    EXPECT_TRUE(testwait::pumpUntil("the panel closed", [&] { return !panel.isVisible(); }));
    EXPECT_EQ(exit.count(), 1);
}

TEST_F(PreviewPanel, ShowsTheOperationAfterTheIndexAndTheToolAtIt)
{
    QList<Paths> paths;
    // The first operation gets tool 1, the second tools 11 and 12. The tool index counts through
    // both operations: 0 is T1, 1 is T11 and 2 is T12.
    for (int i = 0; i < 2; ++i) {
        Paths path;
        path.setPathName(QStringLiteral("Path %1").arg(i));
        for (int t = 0; t < (i == 0 ? 1 : 2); ++t) {
            auto* tool = new Tool();
            tool->setToolNumber(i * 10 + t + 1);
            tool->setToolName(QStringLiteral("Cutter %1").arg(i * 10 + t + 1));
            path.appendTool(tool);
        }
        paths << path;
    }
    panel.setPreviewWidgetList(paths);
    QLabel* pathInfo = label("label_path_info_tip");
    QLabel* toolInfo = label("label_tool_info_tip");

    // The label shows the operation at index + 1, so 0 gives "Path 1" and, further down, -1 gives
    // "Path 0".
    panel.updateCurrentPathInfo(0);
    EXPECT_EQ(pathInfo->text(), " - Path 1");
    panel.updateCurrentPathInfo(1); // nothing after the last one
    EXPECT_EQ(pathInfo->text(), " - Path 1");

    // An index beyond the three tools shows the last one, T12.
    panel.updateCurrentToolIndexInfo(99);
    EXPECT_EQ(toolInfo->text(), " - [T12]Cutter 12");
    panel.updateCurrentToolIndexInfo(0);
    EXPECT_EQ(toolInfo->text(), " - [T1]Cutter 1");
    // A negative index leaves the first tool on display, the one index 0 has just put there.
    panel.updateCurrentToolIndexInfo(-1);
    EXPECT_EQ(toolInfo->text(), " - [T1]Cutter 1");

    // An empty list keeps the operations and tools.
    panel.setPreviewWidgetList({});
    // Index 1 was not asked for before, so T11 can only come from the list that was kept.
    panel.updateCurrentToolIndexInfo(1);
    EXPECT_EQ(toolInfo->text(), " - [T11]Cutter 11");
    panel.updateCurrentPathInfo(-1);
    EXPECT_EQ(pathInfo->text(), " - Path 0");
}

} // namespace
