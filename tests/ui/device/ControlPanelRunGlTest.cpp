// The control panel's run side with a loaded job in a real context, on a
// clock the test moves: Start's rule, the pause button's hold-off after a
// press, a press in Idle, the preparation lamps and what the machine's
// model changes.
#include "library/MaterialDataCtrl.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/CusComboBox.h"

#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a real panel the way a user and a machine would, with clicks on widgets found by object
// name and status records sent through report(), then reads the result back from widgets, signals
// and the preview. The fixture writes small G-code programs to a temporary directory and opens
// them through the panel's own button, with the file dialog's answer scripted beforehand. Time
// moves by hand, so the hold-off can be tested to the millisecond. Several tests change
// process-wide state (the state manager, the machine list, the task configuration, CNC::vars),
// which has to be put back for whatever runs next.
const char kSquare[] = "T1 M6\n"
                       "G0 X0 Y0 Z5\n"
                       "G1 Z-1 F600\n"
                       "G1 X40\n"
                       "G1 Y40\n"
                       "G1 X0\n"
                       "G1 Y0\n"
                       "G0 Z5\n";

// The square again, turning the A axis on the way.
const char kFourAxis[] = "T1 M6\n"
                         "G0 X0 Y0 Z5 A0\n"
                         "G1 Z-1 F600\n"
                         "G1 X40 A90\n"
                         "G1 Y40 A180\n"
                         "G0 Z5\n";

// Member order matters here: members are destroyed in reverse, so the panel goes before the clock,
// the dialog script and the temporary directory declared above it. The two button pointers belong
// to the panel's widget tree, not to the fixture.
class ControlPanelRun : public ::testing::Test
{
protected:
    // Runs after the panel has been constructed as a member, so the reset below clears the shared
    // state but cannot influence the constructor. A fatal failure here makes the framework skip
    // the test body, which is why the bodies use pause and start without checking them again.
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        ASSERT_TRUE(dir.isValid());
        job = write("square.nc", kSquare);
        panel.resize(900, 500);
        // The clock goes in before the panel is shown and before a job is opened, so no hold-off
        // is ever measured on real time.
        setPanelClock(panel, clock);
        panel.show();
        // The context is created once the widget is shown and events run, hence a pumped wait and
        // not a plain check. The tests load programs into this preview straight afterwards.
        ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                        [&] { return panelPreview(panel)->isGLInitialized(); }));
        // Looked up once and kept, because the panel renames this button to "btnImgProgressResume"
        // when it turns into resume. A later search for the first name would then find nothing,
        // while the pointer stays good through the renames.
        pause = button("btnImgProgressPause");
        start = button("btnTxtMain_Start_Progress");
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(start, nullptr);
    }
    void TearDown() override { CNCStateManager::getInstance().reset(); }

    // Writing under a name used before replaces the earlier content. The file is closed when the
    // function returns, so the text is on disk before the panel reads it. A failed open is not
    // reported here; it shows later as a job that does not load.
    QString write(const char* name, const char* text)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }
    void open(const QString& path)
    {
        // The answer must be waiting before the click: the button's handler runs inside
        // mouseClick, and the file dialog is asked for there.
        modal.answerFile({path});
        QTest::mouseClick(button("btnOpenGCode"), Qt::LeftButton);
    }
    QPushButton* button(const char* name) const
    {
        // Searches the whole tree under the panel and gives null when no button bears that name at
        // this moment. Buttons that change their name with their state can only be found under the
        // current one, such as "btnPlayPause" while the preview plays.
        return panel.findChild<QPushButton*>(QLatin1String(name));
    }
    // A record as the machine sends it, to the state manager and the panel.
    void report(CNCState state, int line, int model = -1)
    {
        CNCStatus status;
        status.state = state;
        status.playing = line > 0;
        status.currentLine = line;
        status.info.modelCode = model;
        // The manager is updated first, so whatever the panel reads from it while handling the
        // record is already the new state.
        CNCStateManager::getInstance().updateStatus(status);
        panel.slotUpdateStatusData(status);
    }
    // A lamp's colour exists only as the image named in its style sheet, so the tests compare the
    // whole string, and a change of spelling there counts as a change of lamp.
    QString lamp(const char* name) const
    {
        return panel.findChild<QLabel*>(QLatin1String(name))->styleSheet();
    }

    QTemporaryDir dir;
    QString job;
    ModalScript modal;
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    ControlWidgetDisplayPanel panel;
    QPushButton* pause = nullptr;
    QPushButton* start = nullptr;
};

} // namespace

TEST_F(ControlPanelRun, PanelEnableRulesStartNeedsIdleAFileAndNoJob)
{
    report(CNCState::Idle, 0);
    EXPECT_FALSE(start->isEnabled()) << "no file yet";
    open(job);
    ASSERT_TRUE(panel.hasFile());
    EXPECT_TRUE(start->isEnabled());
    report(CNCState::Run, 3);
    EXPECT_FALSE(start->isEnabled()) << "a job plays";
    report(CNCState::Idle, 0);
    EXPECT_TRUE(start->isEnabled());
    // A file that does not load leaves nothing to start.
    open(write("still.nc", "; nothing moves\nM5\n"));
    // The square was loaded just before, so this also shows that a failed load drops the earlier
    // job and does not leave it ready to start.
    EXPECT_FALSE(panel.hasFile());
    EXPECT_FALSE(start->isEnabled());

    // Start opens the machining-task flow.
    open(job);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(panelTaskFlow(panel).isActive());
}

TEST_F(ControlPanelRun, PanelEnableRulesThePauseHoldOffRunsOnTheInjectedClock)
{
    open(job);
    QSignalSpy pauses(&panel, &ControlWidgetDisplayPanel::sigPauseProcess);
    report(CNCState::Run, 5);
    ASSERT_TRUE(pause->isEnabled());
    QTest::mouseClick(pause, Qt::LeftButton);
    ASSERT_EQ(pauses.count(), 1);
    EXPECT_EQ(pause->objectName(), "btnImgProgressResume");

    // The machine has not taken the pause yet: its records still say Run,
    // and for 2000 ms they leave the button as the press set it.
    clock->advance(1999);
    // One millisecond short of the limit, a Run record, which would otherwise turn the button back
    // to Pause, is still held off.
    report(CNCState::Run, 6);
    EXPECT_EQ(pause->objectName(), "btnImgProgressResume");
    EXPECT_EQ(pause->toolTip(), "Resume");
    // At exactly 2000 ms the hold-off is over. The next Run record is believed, and since the
    // machine evidently did not pause, the button offers Pause again.
    clock->advance(1);
    report(CNCState::Run, 7);
    EXPECT_EQ(pause->objectName(), "btnImgProgressPause");
    EXPECT_EQ(pause->toolTip(), "Pause");
    EXPECT_TRUE(pause->isEnabled());
    // With no press pending, the record alone decides the look: Hold offers Resume at once, and
    // Idle gives back a disabled Pause.
    report(CNCState::Hold, 7);
    EXPECT_EQ(pause->objectName(), "btnImgProgressResume");
    report(CNCState::Idle, 0);
    EXPECT_EQ(pause->objectName(), "btnImgProgressPause");
    EXPECT_FALSE(pause->isEnabled());
}

// Timeline in ms: first press at 0, Idle record and second press at 500, checks at 2100 and 2500.
// The second press must restart the 2000 ms without sending either request.
TEST_F(ControlPanelRun, RunFlowControlsIdlePauseOnlyStoresTheTime)
{
    open(job);
    QSignalSpy pauses(&panel, &ControlWidgetDisplayPanel::sigPauseProcess);
    QSignalSpy resumes(&panel, &ControlWidgetDisplayPanel::sigResumeProcess);
    report(CNCState::Run, 5);
    QTest::mouseClick(pause, Qt::LeftButton);
    ASSERT_EQ(pauses.count(), 1);
    // The job ends at once: the held button stays pressable as "resume".
    clock->advance(500);
    report(CNCState::Idle, 0);
    // Outside the hold-off an Idle record disables this button; here it must still take a click,
    // or the second press would test nothing.
    ASSERT_TRUE(pause->isEnabled());
    ASSERT_EQ(pause->objectName(), "btnImgProgressResume");

    // Pressed in Idle: no request, the same look, but the hold-off starts
    // again from this press.
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_EQ(resumes.count(), 0);
    EXPECT_EQ(pause->objectName(), "btnImgProgressResume");
    clock->advance(1600); // 2100 ms after the first press
    // This is 2100 ms after the first press but 1600 after the second. If the count still ran from
    // the first, this record would reset the button.
    report(CNCState::Idle, 0);
    EXPECT_EQ(pause->objectName(), "btnImgProgressResume");
    // Now 2500 - 500 = 2000 ms since the second press, so the next Idle record restores the
    // disabled Pause.
    clock->advance(400);
    report(CNCState::Idle, 0);
    EXPECT_EQ(pause->objectName(), "btnImgProgressPause");
    EXPECT_FALSE(pause->isEnabled());
}

TEST_F(ControlPanelRun, PanelEnableRulesTheLampsShowThePreparations)
{
    const QString grey = QStringLiteral("image:url(:/images/ControlImage/Control_Gray.svg);");
    EXPECT_EQ(lamp("label_Profile_Icon"), grey);
    EXPECT_EQ(lamp("label_Detection_Icon"), grey);
    EXPECT_EQ(lamp("label_Leveling_Icon"), grey);
    // The arguments are profile, detection and levelling in that order, and each lamp has its own
    // lit colour. The second call inverts all three, which shows that a lamp also goes back to
    // grey and that none depends on another.
    panel.setPreparationStatus(true, false, true);
    EXPECT_EQ(lamp("label_Profile_Icon"), "image:url(:/images/ControlImage/Control_Green.svg);");
    EXPECT_EQ(lamp("label_Detection_Icon"), grey);
    EXPECT_EQ(lamp("label_Leveling_Icon"), "image:url(:/images/ControlImage/Control_Yellow.svg);");
    panel.setPreparationStatus(false, true, false);
    EXPECT_EQ(lamp("label_Profile_Icon"), grey);
    EXPECT_EQ(lamp("label_Detection_Icon"), "image:url(:/images/ControlImage/Control_Red.svg);");
    EXPECT_EQ(lamp("label_Leveling_Icon"), grey);
}

TEST_F(ControlPanelRun, PanelEnableRulesTheModelSetsRapidSpeedAndPairing)
{
    QList<cam_MachineInfo>& machines = MaterialDataCtrl::getInstance()->getLstMachine();
    // A real copy, taken before the list is replaced: machines refers to the shared list itself,
    // so the assignment below changes it for the whole process.
    const QList<cam_MachineInfo> saved = machines;
    cam_MachineInfo atc;
    atc.g_ID = QStringLiteral("DV1ATC");
    atc.maxFeedRate = 6000.0;
    cam_MachineInfo ov1;
    ov1.g_ID = QStringLiteral("OV1");
    ov1.maxFeedRate = 4500.0;
    // The entry for model 5 stands second, so the 6000 expected below can only come from matching
    // the model to its g_ID; taking the first entry would give 4500.
    machines = {ov1, atc};

    report(CNCState::Idle, 0, 5);
    panel.connectMachineUpdateUI(5);
    EXPECT_FLOAT_EQ(panelControls(panel).rapidMoveSpeed(), 6000.0f);
    EXPECT_FALSE(button("btnTxt_WpPairing")->isHidden());
    // A model the list does not hold keeps the last speed.
    report(CNCState::Idle, 0, 6);
    // The list has no entry for model 6, so the speed stays at the 6000 set for model 5. The
    // pairing button does not keep its state in the same way: it is hidden.
    panel.connectMachineUpdateUI(6);
    EXPECT_FLOAT_EQ(panelControls(panel).rapidMoveSpeed(), 6000.0f);
    EXPECT_TRUE(button("btnTxt_WpPairing")->isHidden());
    report(CNCState::Idle, 0, 2);
    panel.connectMachineUpdateUI(2);
    EXPECT_FLOAT_EQ(panelControls(panel).rapidMoveSpeed(), 4500.0f);
    // The checks above are EXPECTs, which carry on after a failure, so this restore is reached. An
    // ASSERT among them would leave the shared list changed.
    machines = saved;
}

TEST_F(ControlPanelRun, PreviewPlaybackThePlayerPlaysJumpsAndSetsTheSpeed)
{
    open(job);
    GCodeGLWidget* view = panelPreview(panel);
    QPushButton* play = button("btnGcodePlayOrStop");
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(view->isPlaying());
    // The same widget under a new name: the play button's object name follows the playing state,
    // so the pointer taken before the click is the one to use.
    EXPECT_EQ(play->objectName(), "btnPlayPause");
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(play->objectName(), "btnPlayStart");

    auto* slider = panel.findChild<QSlider*>(QStringLiteral("sliderGcodePlay"));
    QTest::mouseClick(button("btnPlayToEnd"), Qt::LeftButton);
    // The slider counts in thousandths of the program, 0 at the start and 1000 at the end.
    EXPECT_EQ(slider->value(), 1000);
    QTest::mouseClick(button("btnPlayToStart"), Qt::LeftButton);
    EXPECT_EQ(slider->value(), 0);

    // "1" at start; four steps down the list is "4", four times the speed.
    auto* speed = panel.findChild<CusComboBox*>(QStringLiteral("cmbPlaySpeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->currentText(), "1");
    EXPECT_EQ(speed->count(), 10);
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(speed, Qt::Key_Down);
    ASSERT_EQ(speed->currentText(), "4");
    // The viewer's speed is a hundred times the label, so "4" gives 400. From there faster doubles
    // to 800, and two steps slower halve it twice, 800 to 400 to 200.
    EXPECT_EQ(view->viewer()->getMoveSpeed(), 400);
    QTest::mouseClick(button("btnPlaySpeedUp"), Qt::LeftButton);
    EXPECT_EQ(view->viewer()->getMoveSpeed(), 800);
    QTest::mouseClick(button("btnPlaySpeedDown"), Qt::LeftButton);
    QTest::mouseClick(button("btnPlaySpeedDown"), Qt::LeftButton);
    EXPECT_EQ(view->viewer()->getMoveSpeed(), 200);
}

TEST_F(ControlPanelRun, PreviewPlaybackAMouseDragPausesThePlayingPreviewAndResumesIt)
{
    open(job);
    GCodeGLWidget* view = panelPreview(panel);
    auto* slider = panel.findChild<QSlider*>(QStringLiteral("sliderGcodePlay"));
    ASSERT_NE(slider, nullptr);
    QTest::mouseClick(button("btnGcodePlayOrStop"), Qt::LeftButton);
    ASSERT_TRUE(view->isPlaying());

    // The style can only say where the handle is drawn if it knows the slider's range and
    // position. The press has to land on the handle itself, because a press on the groove is not
    // the start of a drag.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    const QPoint handle =
        slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
            .center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_FALSE(view->isPlaying()) << "paused for the drag";
    // Built by hand so that it carries the left button as held, which is what makes it a drag. A
    // move event has no changed button, hence NoButton. The distance is a third of the slider's
    // width.
    QMouseEvent move(QEvent::MouseMove, handle + QPoint(slider->width() / 3, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    const int dragged = slider->value();
    EXPECT_GT(dragged, 0);
    EXPECT_NEAR(view->viewer()->getProgress(), dragged / 1000.0f, 1e-4f);
    // The machine's or the preview's reports do not move a held slider.
    panel.updateProgressUI(0.95f);
    // A report of 0.95 would put the slider at 950 if it were let through.
    EXPECT_EQ(slider->value(), dragged);
    // Released where the move ended, so the release adds no further jump.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier,
                        handle + QPoint(slider->width() / 3, 0));
    EXPECT_TRUE(view->isPlaying()) << "resumed at release";
    QTest::mouseClick(button("btnPlayPause"), Qt::LeftButton);
    EXPECT_FALSE(view->isPlaying());
}

TEST_F(ControlPanelRun, PreviewPlaybackAFourAxisProgramIsTimedAtTheRotarySpeed)
{
    QList<cam_MachineInfo>& machines = MaterialDataCtrl::getInstance()->getLstMachine();
    const QList<cam_MachineInfo> saved = machines;
    cam_MachineInfo atc;
    atc.g_ID = QStringLiteral("DV1ATC");
    atc.maxFeedRate = 6000.0;
    machines = {atc};
    panel.connectMachineUpdateUI(5);
    GCodeGLWidget* view = panelPreview(panel);

    // A marker value set before loading: the 1800 expected afterwards must then come from opening
    // the four-axis program and not from what was there already.
    view->setRotaryMoveSpeed(500.0f);
    open(write("turned.nc", kFourAxis));
    ASSERT_NE(view->getGCodeType(), 0);
    EXPECT_TRUE(panel.has4Axis());
    EXPECT_FLOAT_EQ(view->viewer()->getRotaryMoveSpeed(), 1800.0f);
    EXPECT_NE(view->viewer()->getFastMoveSpeed(), 6000.0f) << "the machine's speed is not used";

    open(job);
    // Type 0 is the program without the A axis. Opening it brings the machine's 6000 back, so the
    // four-axis timing does not stick to the preview.
    ASSERT_EQ(view->getGCodeType(), 0);
    EXPECT_FLOAT_EQ(view->viewer()->getFastMoveSpeed(), 6000.0f);
    machines = saved;
}

TEST_F(ControlPanelRun, PanelEnableRulesTwoCollapsesBringBackTheLayout)
{
    QWidget* tiles = panel.findChild<QWidget*>(QStringLiteral("groupBox_control"));
    QWidget* commands = panel.findChild<QWidget*>(QStringLiteral("widget_btnGroup"));
    QPushButton* collapse = button("btnCollapseExpand");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(commands, nullptr);
    ASSERT_NE(collapse, nullptr);
    const QString expanded = collapse->styleSheet();
    EXPECT_TRUE(expanded.contains("Control_Expand.svg"));
    // isVisible also needs every ancestor to be shown, which holds because SetUp shows the panel.
    // Without this check the two invisible results after the first click would prove nothing.
    ASSERT_TRUE(tiles->isVisible() && commands->isVisible());

    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_FALSE(panelControls(panel).isExpanded());
    EXPECT_FALSE(tiles->isVisible());
    EXPECT_FALSE(commands->isVisible());
    EXPECT_TRUE(collapse->styleSheet().contains("Control_Collapse.svg"));
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("widget_GcodeMDI"))->isVisible());

    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_TRUE(panelControls(panel).isExpanded());
    EXPECT_TRUE(tiles->isVisible());
    EXPECT_TRUE(commands->isVisible());
    // The style sheet must match the saved one exactly, so a second collapse starts from the same
    // state as the first.
    EXPECT_EQ(collapse->styleSheet(), expanded);
}

TEST_F(ControlPanelRun, PanelEnableRulesNoCommandWithoutAMachine)
{
    open(job);
    // A record of a known model in Idle is all the panel gets, with no link made. That satisfies
    // Start, which looks at the state and the file, but not the commands that have to be sent to a
    // machine.
    report(CNCState::Idle, 0, 5);
    for (const char* name :
         {"btnTxt_QuickMove", "btnTxt_Unlock", "btnTxt_SetOrigin", "btnTxt_Reset", "btnTxt_3DProbe",
          "btnTxt_AutoProbe", "btnTxt_WpPairing"}) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(button("btnTxt_VisionCal")->isHidden());
    EXPECT_TRUE(start->isEnabled()) << "Start itself needs no machine";
}

TEST_F(ControlPanelRun, RunFlowControlsFourAxisStartKeepsTheWizardsProbeOff)
{
    auto* main = panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_main"));
    MachiningTaskManager* wizard = panelWizard(panel);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(wizard, nullptr);
    auto* probe = wizard->findChild<QPushButton*>(QStringLiteral("btn3DProbe"));
    ASSERT_NE(probe, nullptr);
    report(CNCState::Idle, 0);

    struct Case
    {
        const char* file;
        const char* text;
        bool fourAxis;
    };
    // The four-axis file comes first on purpose: the square after it shows that the probe button
    // is enabled again and not left off by the earlier job.
    const Case cases[] = {{"turned.nc", kFourAxis, true}, {"square.nc", kSquare, false}};
    for (const Case& c : cases) {
        open(write(c.file, c.text));
        ASSERT_EQ(panel.has4Axis(), c.fourAxis) << c.file;
        ASSERT_TRUE(start->isEnabled()) << c.file;
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_TRUE(panelTaskFlow(panel).isActive()) << c.file;
        // Page 0 of this stack is the monitor and page 1 the wizard. The work point field is
        // locked for as long as the wizard is in front.
        EXPECT_EQ(main->currentIndex(), 1) << c.file;
        EXPECT_EQ(probe->isEnabled(), !c.fourAxis) << c.file;
        EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("widget_WorkPointX"))->isEnabled());
        // Cancel in the wizard brings the monitor back.
        auto* cancel = wizard->findChild<QPushButton*>(QStringLiteral("btnTxt_cancel"));
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(panelTaskFlow(panel).isActive());
        EXPECT_EQ(main->currentIndex(), 0);
        EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("widget_WorkPointX"))->isEnabled());
    }

    // The Device page starts the job: a buffered run leaves the flow.
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(panelTaskFlow(panel).isActive());
    // The argument tells whether the run was buffered: false keeps the flow open, true ends it and
    // returns to the monitor.
    panel.hideStartWidget(false);
    EXPECT_TRUE(panelTaskFlow(panel).isActive());
    panel.hideStartWidget(true);
    EXPECT_FALSE(panelTaskFlow(panel).isActive());
    EXPECT_EQ(main->currentIndex(), 0);

    // A four-axis job has no levelling page of its own.
    open(write("turned.nc", kFourAxis));
    panel.__enterShortcutConfigPage(MachiningTaskManager::TaskPage::AutoProbe,
                                    MachiningTaskManager::PageEntrySource::ShortcutAutoLevel);
    EXPECT_FALSE(panelTaskFlow(panel).isActive());
    EXPECT_EQ(main->currentIndex(), 0);
    // Same job, same kind of shortcut, another page: the refusal above concerns levelling and not
    // four-axis jobs as such.
    panel.__enterShortcutConfigPage(MachiningTaskManager::TaskPage::SetOrigin,
                                    MachiningTaskManager::PageEntrySource::ShortcutOrigin);
    EXPECT_TRUE(panelTaskFlow(panel).isActive());
    EXPECT_EQ(main->currentIndex(), 1);
    EXPECT_EQ(wizard->currentPage(), MachiningTaskManager::TaskPage::SetOrigin);
}

TEST_F(ControlPanelRun, PanelEnableRulesTheModelShowsItsSwitchRows)
{
    const char* const rows[] = {"container_vacuum",
                                "container_extout",
                                "container_blow",
                                "container_bedclean",
                                "container_staticElecRemoval",
                                "container_DelayRecord"};
    // The direct-run summary's rows; the wizards hold rows of the same names.
    QWidget* summary =
        panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_machineTask"))->widget(1);
    // Asks isHidden and not isVisible, since a row on a page that is not in front is invisible
    // whatever its own setting. isHidden tells whether the row itself was switched off.
    auto shown = [&](const char* row) {
        return !summary->findChild<QWidget*>(QLatin1String(row))->isHidden();
    };
    panel.connectMachineUpdateUI(5);
    for (const char* row : rows)
        EXPECT_FALSE(shown(row)) << "DV1ATC: " << row;
    // Going from model 5, which hides all six rows, to model 2 must bring five of them back; only
    // "container_extout" stays hidden.
    panel.connectMachineUpdateUI(2);
    for (const char* row : rows)
        EXPECT_EQ(shown(row), std::string(row) != "container_extout") << "OV1: " << row;
}

TEST_F(ControlPanelRun, RunFlowControlsTheDirectRunSummaryRunsWithItsSwitches)
{
    // Both stores outlive a test, so they are cleared before the job is opened and again at the
    // end.
    MachiningTaskConfig::resetInstanceForTests();
    CNC::vars.resetDefaults();
    open(job);
    // The extent arrives while events run, not necessarily by the time open() returns. The square
    // reaches X 40, so a positive xmax shows that it is there, and xmin and ymin can be read.
    ASSERT_TRUE(
        testwait::pumpUntil("the job's extent", [&] { return CNC::vars.value("xmax") > 0; }));
    const double xmin = CNC::vars.value("xmin");
    const double ymin = CNC::vars.value("ymin");
    // The page is not in the panel's reach; the test puts it in front.
    panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"))->setCurrentIndex(1);
    report(CNCState::Idle, 0);
    QTest::mouseClick(start, Qt::LeftButton);
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    // Set after Start has opened the flow and before the direct run, whose summary shows these
    // values. The second argument is the origin: 1 is the work origin, 2 the path origin.
    config.setZProbe(true, 1, 30, 20);
    // The grid of 9 by 9 and the height of 12 differ from the defaults of 5, so the run below
    // shows whether switched-off levelling lets them through.
    config.setLeveling(false, 9, 9, 12);
    QTest::mouseClick(button("btnTxt_directRun"), Qt::LeftButton);
    auto* task = panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_machineTask"));
    ASSERT_EQ(task->currentIndex(), 1);
    EXPECT_FALSE(button("btnTxt_directRun")->isEnabled());
    EXPECT_EQ(task->widget(1)->findChild<QLabel*>(QStringLiteral("lblZProbeInfo"))->text(),
              "(30.00, 20.00) from Work Origin");
    auto* zProbe = panel.findChild<QCheckBox*>(QStringLiteral("chkSwitchZProbe"));
    auto* leveling = panel.findChild<QCheckBox*>(QStringLiteral("chkSwitchLeveling"));
    EXPECT_TRUE(zProbe->isChecked());
    EXPECT_TRUE(zProbe->isEnabled());

    QSignalSpy runs(&panel, &ControlWidgetDisplayPanel::sigRunConfig);
    QTest::mouseClick(button("btnMainRun"), Qt::LeftButton);
    ASSERT_EQ(runs.count(), 1);
    // takeFirst also empties the spy, so the second run can again be checked as a count of 1.
    auto run = runs.takeFirst().at(0).value<OperationRunConfig>();
    // The machine is given the probe point relative to the path's lower corner: with an xmin of
    // 10, a point 30 from the work origin would be sent as 20.
    EXPECT_DOUBLE_EQ(run.dProbeX, 30 - xmin) << "from the work origin: shifted by the extent";
    EXPECT_DOUBLE_EQ(run.dProbeY, 20 - ymin);
    EXPECT_EQ(run.nProbeOrigin, 1);
    EXPECT_FALSE(run.bAutoLevel);
    EXPECT_EQ(run.nLevelPointsX, 5) << "levelling off sends the defaults";
    EXPECT_EQ(run.nLevelPointsY, 5);
    EXPECT_DOUBLE_EQ(run.dLevelHeight, 5.0);

    // Levelling switched on brings the Z probe with it, and its grid.
    QTest::mouseClick(leveling, Qt::LeftButton);
    EXPECT_TRUE(zProbe->isChecked());
    EXPECT_FALSE(zProbe->isEnabled());
    // Changed while the summary is already open: the run takes its values from the configuration
    // when the button is pressed. Nine by seven points keep X and Y from being swapped unnoticed.
    config.setZProbe(true, 2, 30, 20);
    config.setLeveling(true, 9, 7, 12);
    QTest::mouseClick(button("btnMainRun"), Qt::LeftButton);
    ASSERT_EQ(runs.count(), 1);
    run = runs.takeFirst().at(0).value<OperationRunConfig>();
    EXPECT_DOUBLE_EQ(run.dProbeX, 30) << "from the path origin: as given";
    EXPECT_TRUE(run.bAutoLevel);
    EXPECT_EQ(run.nLevelPointsX, 9);
    EXPECT_EQ(run.nLevelPointsY, 7);
    EXPECT_DOUBLE_EQ(run.dLevelHeight, 12.0);

    // Back leaves the summary but not the flow, and frees the direct-run button that was disabled
    // while the summary was open. Cancel then ends the flow.
    QTest::mouseClick(button("btnBack"), Qt::LeftButton);
    EXPECT_EQ(task->currentIndex(), 0);
    EXPECT_TRUE(button("btnTxt_directRun")->isEnabled());
    QTest::mouseClick(button("btnTxt_directCancel"), Qt::LeftButton);
    EXPECT_FALSE(panelTaskFlow(panel).isActive());
    MachiningTaskConfig::resetInstanceForTests();
    CNC::vars.resetDefaults();
}

TEST_F(ControlPanelRun, RunFlowControlsAFourAxisJobHasNoDirectRun)
{
    open(write("turned.nc", kFourAxis));
    panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"))->setCurrentIndex(1);
    report(CNCState::Idle, 0);
    QTest::mouseClick(start, Qt::LeftButton);
    QPushButton* directRun = button("btnTxt_directRun");
    EXPECT_FALSE(directRun->isEnabled());
    EXPECT_TRUE(directRun->isHidden());
    auto* task = panel.findChild<QStackedWidget*>(QStringLiteral("stackedWidget_machineTask"));
    EXPECT_EQ(task->currentIndex(), 0);
    // The summary's levelling button does nothing for four axes.
    task->setCurrentIndex(1);
    // The page is noted beforehand because the claim is that nothing moves: neither the summary in
    // front nor the wizard's current page may change with the click.
    const MachiningTaskManager::TaskPage before = panelWizard(panel)->currentPage();
    QTest::mouseClick(button("btnSetAutoLeveling"), Qt::LeftButton);
    EXPECT_EQ(task->currentIndex(), 1);
    EXPECT_EQ(panelWizard(panel)->currentPage(), before);
}
