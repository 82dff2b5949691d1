// The control panel's status tiles and storage gauge in a real window: a
// record's positions with three decimals and the other readings, the tool
// read-out's names, the record's parts handed on to the popups in order,
// a "P" field of two values taken as not playing by the status manager,
// the preview player out of reach while a job plays, the preparation
// lamps greyed once a job ends, the machining time on a
// monotonic clock that starts at 0, the gauge following the manager's records, and the
// tool to confirm from a loaded job.
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The header names tool 2; the job changes to it before the spindle starts.
const char kToolJob[] = ";@KSW|BEGIN\n"
                        ";@KSW|TOOL|number=2|name=Flat\n"
                        ";@KSW|END\n"
                        "T2 M6\n"
                        "S12000 M3\n"
                        "G0 X0 Y0 Z5\n"
                        "G1 Z-1 F600\n"
                        "G1 X40\n"
                        "G1 Y40\n"
                        "G0 Z5\n";

// Each test drives a real panel that the fixture shows before the body runs, feeds it CNCStatus
// records, and reads the outcome back from child widgets found by object name. Records go in
// through slotUpdateStatusData, or through the status manager's signal where the panel's own
// wiring is under test. Tests about job progress first write a small G-code file into the
// temporary directory and load it, since a playing record gives no progress on a panel with
// nothing loaded. The panel and the directory are new for each test, while the status manager is
// one shared instance that keeps its last record from test to test.
class PanelStatusDisplay : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. The panel has to be shown because
    // isVisible() is false for children of a hidden window, and because the preview gets its GL
    // context only once it is on screen.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        panel.resize(1100, 700);
        panel.show();
    }
    QLabel* label(const char* name) const { return panel.findChild<QLabel*>(QLatin1String(name)); }
    // A missing label yields a text such as "<no label_WorkPointX>", so the comparison fails with
    // the name in its message instead of crashing on a null pointer.
    QString text(const char* name) const
    {
        QLabel* found = label(name);
        return found ? found->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // The file is closed, and so flushed, when the local QFile goes out of scope, before the
    // caller can load the path. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    QString writeJob(const char* name, const char* content)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // An ASSERT leaves only this helper, not the test that called it, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there as well. The GL context is waited for first, so that
    // the job is loaded into a preview that is ready.
    void loadJob(const QString& path)
    {
        ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                        [&] { return panelPreview(panel)->isGLInitialized(); }));
        ASSERT_TRUE(panel.loadGCode(path));
        ASSERT_GT(panelPreview(panel)->getTotalLines(), 0);
    }

    // Members are destroyed in reverse order: the panel goes first, while the directory holding
    // its job file still exists.
    QTemporaryDir dir;
    ModalScript modal;
    ControlWidgetDisplayPanel panel;
};

} // namespace

TEST_F(PanelStatusDisplay, TheTilesShowARecordPositionsWithThreeDecimals)
{
    EXPECT_EQ(text("label_control"), QStringLiteral("Control"));
    EXPECT_EQ(text("label_WorkPointX"), QStringLiteral("0.000")) << "before any record";
    EXPECT_EQ(text("label_MachinePrincipalAxisTLO"), QStringLiteral("TLO:0.000"));
    const QStringList tileNames = {
        QStringLiteral("widget_WorkPointX"),       QStringLiteral("widget_WorkPointY"),
        QStringLiteral("widget_WorkPointZ"),       QStringLiteral("widget_WorkPointA"),
        QStringLiteral("widget_Feedrate"),         QStringLiteral("widget_PrincipalAxis"),
        QStringLiteral("widget_PrincipalAxisTLO"), QStringLiteral("widget_Laser"),
    };
    // This has to be an ASSERT, as the loop below indexes the panel's list by the length of the
    // expected one.
    ASSERT_EQ(panel.statusTiles().size(), tileNames.size());
    for (int i = 0; i < tileNames.size(); ++i) {
        EXPECT_EQ(panel.statusTiles()[i]->objectName(), tileNames[i]);
        EXPECT_TRUE(panel.statusTiles()[i]->isVisible()) << tileNames[i].toStdString();
    }

    CNCStatus status;
    status.state = CNCState::Idle;
    // The values sit on both sides of the rounding step: 12.3456 goes up to 12.346, 2.3454 goes
    // down to 2.345, and 0.0004 vanishes into 0.000.
    status.machinePos = {12.3456, -7.5, 0.0004, 90};
    status.workPos = {2.3454, -17.5, -5.25, 90};
    status.feed = {812.5, 1000, 80};
    status.spindle.speed = 11999.5;
    status.spindle.targetSpeed = 12000;
    status.laser.power = 30;
    status.laser.scalePercent = 50;
    status.tool.toolNumber = 5;
    status.tool.toolLengthOffset = 1.5;
    status.zMaxDelta = 0.25;

    // All five handlers append to this one list, so the order between different signals can be
    // compared and not just their arrival.
    std::vector<std::string> handedOn;
    double zMaxDelta = 0;
    int toolNumber = 0;
    double feedRate = 0;
    double laserPower = 0;
    double spindleSpeed = 0;
    // A lambda connected without a context object runs directly inside the emit. The list is
    // therefore complete once slotUpdateStatusData returns, and no event loop has to turn.
    QObject::connect(&panel, &ControlWidgetDisplayPanel::sigUpdateZMaxDelta, [&](double delta) {
        handedOn.push_back("z max delta");
        zMaxDelta = delta;
    });
    QObject::connect(&panel, &ControlWidgetDisplayPanel::sigUpdateToolInfo, [&](ToolInfo tool) {
        handedOn.push_back("tool");
        toolNumber = tool.toolNumber;
    });
    QObject::connect(&panel, &ControlWidgetDisplayPanel::sigUpdateFeedState, [&](FeedState feed) {
        handedOn.push_back("feed");
        feedRate = feed.feedRate;
    });
    QObject::connect(&panel, &ControlWidgetDisplayPanel::sigUpdateLaserState,
                     [&](LaserState laser) {
                         handedOn.push_back("laser");
                         laserPower = laser.power;
                     });
    QObject::connect(&panel, &ControlWidgetDisplayPanel::sigUpdateSpindleState,
                     [&](CNCStatus whole) {
                         handedOn.push_back("spindle");
                         spindleSpeed = whole.spindle.speed;
                     });
    panel.slotUpdateStatusData(status);

    EXPECT_EQ(text("label_MachinePointX"), QStringLiteral("12.346"));
    EXPECT_EQ(text("label_MachinePointY"), QStringLiteral("-7.500"));
    EXPECT_EQ(text("label_MachinePointZ"), QStringLiteral("0.000"));
    EXPECT_EQ(text("label_MachinePointA"), QStringLiteral("90.000"));
    EXPECT_EQ(text("label_WorkPointX"), QStringLiteral("2.345"));
    EXPECT_EQ(text("label_WorkPointY"), QStringLiteral("-17.500"));
    EXPECT_EQ(text("label_WorkPointZ"), QStringLiteral("-5.250"));
    EXPECT_EQ(text("label_WorkPointA"), QStringLiteral("90.000"));
    EXPECT_EQ(text("label_WorkFeedrate"), QStringLiteral("812.5"));
    EXPECT_EQ(text("label_MachineFeedrate"), QStringLiteral("1000"));
    EXPECT_EQ(text("label_WorkPrincipalAxis"), QStringLiteral("11999.5"));
    EXPECT_EQ(text("label_MachinePrincipalAxis"), QStringLiteral("12000"));
    EXPECT_EQ(text("label_WorkLaser"), QStringLiteral("30"));
    EXPECT_EQ(text("label_MachineLaser"), QStringLiteral("50%"));
    EXPECT_EQ(text("label_WorkPrincipalAxisTLO"), QStringLiteral("5"));
    // Only positions are padded to three decimals. The offset 1.5 stays "TLO:1.5", although the
    // tile starts out as "TLO:0.000".
    EXPECT_EQ(text("label_MachinePrincipalAxisTLO"), QStringLiteral("TLO:1.5"));

    EXPECT_EQ(handedOn,
              (std::vector<std::string>{"z max delta", "tool", "feed", "laser", "spindle"}));
    // Exact comparison holds here because the numbers are handed on unchanged and not read back
    // from the rounded texts.
    EXPECT_EQ(zMaxDelta, 0.25);
    EXPECT_EQ(toolNumber, 5);
    EXPECT_EQ(feedRate, 812.5);
    EXPECT_EQ(laserPower, 30);
    EXPECT_EQ(spindleSpeed, 11999.5);
}

TEST_F(PanelStatusDisplay, TheToolReadOutNamesTheSpecialTools)
{
    // One panel takes all the cases in turn, so each also shows that the previous name is
    // replaced. The last case is an ordinary number and is shown as it is.
    const std::pair<int, const char*> cases[] = {
        {8888, "Laser"}, {9999, "3D Probe"}, {-1, "Empty"}, {0, "Probe"}, {5, "5"},
    };
    for (const auto& [tool, shown] : cases) {
        CNCStatus status;
        status.tool.toolNumber = tool;
        panel.slotUpdateStatusData(status);
        EXPECT_EQ(text("label_WorkPrincipalAxisTLO"), QLatin1String(shown)) << tool;
    }
}

TEST_F(PanelStatusDisplay, APlayFieldOfTwoValuesIsNotAPlayingJob)
{
    ASSERT_NO_FATAL_FAILURE(loadJob(writeJob("tool.nc", kToolJob)));
    const int total = panelPreview(panel)->getTotalLines();
    CNCStateManager& manager = CNCStateManager::getInstance();

    // The third value of "P" is left out. The record still counts as Run, so the state alone must
    // not start the progress display.
    manager.parseStatusReport("<Run|MPos:1,2,3|WPos:1,2,3|P:6,1>");
    ASSERT_FALSE(manager.getCurrentStatus().playing);
    panel.slotUpdateStatusData(manager.getCurrentStatus());
    EXPECT_EQ(text("lblGCodePlayLines"), QStringLiteral("0/0")) << "no progress";
    EXPECT_EQ(text("lblProgressValue"), QStringLiteral("0%"));
    EXPECT_EQ(panelPreview(panel)->displayMode(), GCodeGLWidget::Preview);
    // The position from the same line did arrive, which shows that only the job part of the record
    // was held back.
    EXPECT_EQ(text("label_MachinePointX"), QStringLiteral("1.000")) << "the tiles still follow";

    // With the third value present the manager reports a playing job, and the first value, 6,
    // becomes the line shown in front of the total.
    manager.parseStatusReport("<Run|MPos:1,2,3|WPos:1,2,3|P:6,1,0>");
    ASSERT_TRUE(manager.getCurrentStatus().playing);
    panel.slotUpdateStatusData(manager.getCurrentStatus());
    EXPECT_EQ(text("lblGCodePlayLines"), QStringLiteral("6/%1").arg(total));
    EXPECT_EQ(panelPreview(panel)->displayMode(), GCodeGLWidget::Machining);
}

TEST_F(PanelStatusDisplay, ThePreviewPlayerIsOutOfReachWhileAJobPlays)
{
    // The slider is always put in the list and the buttons only if found. Seven button names are
    // tried and six controls are expected in all, so five of the names must match.
    const auto player = [&] {
        std::vector<QWidget*> controls = {
            panel.findChild<QSlider*>(QStringLiteral("sliderGcodePlay"))};
        for (const char* name :
             {"btnPlayToStart", "btnPlayToEnd", "btnPlaySpeedUp", "btnPlaySpeedDown",
              "btnGcodePlayOrStop", "btnPlayStart", "btnPlayPause"})
            if (auto* button = panel.findChild<QPushButton*>(QLatin1String(name)))
                controls.push_back(button);
        return controls;
    };
    // False as soon as one control differs from the wanted state. A mix of enabled and disabled
    // controls therefore fails whichever way it is asked.
    const auto reachable = [&](bool enabled) {
        const std::vector<QWidget*> controls = player();
        EXPECT_EQ(controls.size(), 6u);
        for (QWidget* control : controls)
            if (control->isEnabled() != enabled)
                return false;
        return true;
    };
    CNCStatus playing;
    playing.state = CNCState::Run;
    playing.playing = true;
    playing.currentLine = 6;
    panel.slotUpdateStatusData(playing);
    EXPECT_TRUE(reachable(true)) << "nothing loaded: no job progress, the player stays";

    ASSERT_NO_FATAL_FAILURE(loadJob(writeJob("tool.nc", kToolJob)));
    panel.slotUpdateStatusData(playing);
    EXPECT_TRUE(reachable(false)) << "the preview follows the machine";
    CNCStatus idle;
    idle.state = CNCState::Idle;
    panel.slotUpdateStatusData(idle);
    EXPECT_TRUE(reachable(true)) << "the job ended";
}

TEST_F(PanelStatusDisplay, TheLampsTurnGreyOnceAPlayingJobEnds)
{
    ASSERT_NO_FATAL_FAILURE(loadJob(writeJob("tool.nc", kToolJob)));
    // The lamps are compared by style sheet against samples taken from the panel itself, so the
    // test does not depend on particular colours.
    const auto lamps = [&] {
        QStringList sheets;
        for (const char* name :
             {"label_Profile_Icon", "label_Detection_Icon", "label_Leveling_Icon"})
            sheets << label(name)->styleSheet();
        return sheets;
    };
    panel.setPreparationStatus(false, false, false);
    const QStringList grey = lamps();
    CNCStatus idle;
    idle.state = CNCState::Idle;

    // Lamps lit before a job plays stay lit through records without one.
    panel.setPreparationStatus(true, true, true);
    const QStringList lit = lamps();
    // If lit and grey looked the same, the later comparisons would pass without proving anything,
    // so the test stops here.
    ASSERT_NE(lit, grey);
    panel.slotUpdateStatusData(idle);
    EXPECT_EQ(lamps(), lit) << "no job was shown";

    CNCStatus playing = idle;
    playing.state = CNCState::Run;
    playing.playing = true;
    playing.currentLine = 6;
    panel.slotUpdateStatusData(playing);
    EXPECT_EQ(lamps(), lit) << "lit while the job plays";
    // The same idle record left the lamps lit a few lines earlier. What greys them is the step
    // from a shown playing job to none, not the idle state.
    panel.slotUpdateStatusData(idle);
    EXPECT_EQ(lamps(), grey) << "the job ended";
}

TEST_F(PanelStatusDisplay, MachiningTimeCountsFromAMonotonicClocksZero)
{
    ASSERT_NO_FATAL_FAILURE(loadJob(writeJob("tool.nc", kToolJob)));
    // Starting at 0 checks that a time of 0 is taken as a real start and not as "not started yet".
    // The clock goes in before the first record, so no real time enters the count.
    auto clock = std::make_shared<ManualTimerClock>(0);
    setPanelClock(panel, clock);
    CNCStatus playing;
    playing.state = CNCState::Run;
    playing.playing = true;
    playing.currentLine = 6;
    panel.slotUpdateStatusData(playing); // at 0: the start
    EXPECT_EQ(text("lblElaTime"), QStringLiteral("0s"));
    clock->advance(2500);
    panel.slotUpdateStatusData(playing);
    EXPECT_EQ(text("lblElaTime"), QStringLiteral("2s")) << "2.5 s, shown in whole seconds";
    clock->advance(61000);
    // The record that ends a stretch decides whether it counts: this one says Hold, so the 61 s
    // before it are dropped.
    playing.state = CNCState::Hold;
    panel.slotUpdateStatusData(playing);
    EXPECT_EQ(text("lblElaTime"), QStringLiteral("2s")) << "nothing while held";
    clock->advance(58500);
    playing.state = CNCState::Run;
    panel.slotUpdateStatusData(playing);
    // 2.5 s from before the hold plus 58.5 s up to this record make 61 s; the held stretch is not
    // in it.
    EXPECT_EQ(text("lblElaTime"), QStringLiteral("1m01s"));
}

TEST_F(PanelStatusDisplay, TheStorageGaugeFollowsTheStatusManagersRecords)
{
    auto* gauge = panel.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_NE(gauge, nullptr);
    // isHidden() asks about the gauge's own flag, so the answer does not depend on whether the
    // part of the panel around it is on screen.
    EXPECT_TRUE(gauge->isHidden()) << "hidden until the machine reports a total";
    EXPECT_TRUE(label("label_sdused")->isHidden());

    CNCStatus status;
    status.statusE4 = 2048;
    status.statusE5 = 8192;
    // The signal is emitted on the manager itself, so the panel must have connected to it on its
    // own. 2048 MB of 8192 MB gives 2.00 of 8.00 GB and 25 %.
    emit CNCStateManager::getInstance().sigStatusUpdated(status);
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_FALSE(label("label_sdused")->isHidden());
    EXPECT_EQ(text("label_sdused"), QStringLiteral("Storage:[2.00/8.00GB]"));
    EXPECT_EQ(gauge->value(), 25);

    status.statusE5 = 0;
    emit CNCStateManager::getInstance().sigStatusUpdated(status);
    EXPECT_TRUE(gauge->isHidden()) << "a total of 0 hides it again";
    EXPECT_TRUE(label("label_sdused")->isHidden());
}

TEST_F(PanelStatusDisplay, TheToolToConfirmIsTheJobsFirstToolInTheSpindle)
{
    ASSERT_NO_FATAL_FAILURE(loadJob(writeJob("tool.nc", kToolJob)));
    QString tip;
    EXPECT_EQ(panel.tipForCurrentTool(2, tip), 2);
    EXPECT_EQ(tip, QStringLiteral("T2(Flat)")) << "with the header's name";
    // Emptied so that the check after the next call shows that an answer of 0 writes no tip.
    tip.clear();
    EXPECT_EQ(panel.tipForCurrentTool(3, tip), 0) << "another tool in the spindle";
    EXPECT_TRUE(tip.isEmpty());

    // A second job on the same panel replaces the first one's commands. Here the spindle starts a
    // line before the tool change, which gives 1 even though tool 2 is already in the spindle.
    ASSERT_NO_FATAL_FAILURE(loadJob(writeJob("spindle.nc", "S12000 M3\nT2 M6\nG0 X0 Y0 Z5\n"
                                                           "G1 Z-1 F600\nG1 X40\nG0 Z5\n")));
    EXPECT_EQ(panel.tipForCurrentTool(2, tip), 1) << "the spindle starts first";
}
