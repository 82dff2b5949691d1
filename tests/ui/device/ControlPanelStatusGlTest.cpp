// The control panel with a loaded job in a real context, fed the machine's
// status records: the progress read-outs, the text pages' highlight and the
// preview's drawn part while a job plays, the elapsed time counted only
// while the machine cuts, the reset, the slider dragged, Send's state, the material looked up
// from the header, and a malformed thumbnail block refused at the open
// button.
#include "library/MaterialDataCtrl.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/storage/ThumbnailBlockProcessor.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "tests/support/ManualTimerClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "ui/jobsetup/MachiningProgressTracker.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Lines 1 and 2 the header, 3 the tool, 4 the first motion line, then a
// square cut.
const char kJob[] = ";@KSW|BEGIN\n"
                    ";@KSW|MATERIAL|id=3|uuid1=cat-7\n"
                    "T1 M6\n"
                    "G0 X0 Y0 Z5\n"
                    "G1 Z-1 F600\n"
                    "G1 X40\n"
                    "G1 Y40\n"
                    "G1 X0\n"
                    "G1 Y0\n"
                    "G0 Z5\n";

// The fixture writes the job to disk but loads nothing, so a test can also look at the empty
// panel. Loading is a separate step, through load() or through the panel's open button.
class ControlPanelStatus : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes gtest skip the test body, so the tests may rely on the job
    // file and on a preview with a context.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        job = dir.filePath(QStringLiteral("square.nc"));
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This overload writes up to the terminating zero and leaves the zero out, so the file
        // stays plain text.
        file.write(kJob);
        file.close();
        panel.resize(900, 500);
        setPanelClock(panel, clock);
        panel.show();
        // show() alone does not give the preview its context; the event loop has to run until the
        // widget reports it.
        ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                        [&] { return panelPreview(panel)->isGLInitialized(); }));
    }
    // An ASSERT only returns from the function it stands in. Callers therefore wrap this helper in
    // ASSERT_NO_FATAL_FAILURE, or a test would go on without a job.
    void load()
    {
        ASSERT_TRUE(panel.loadGCode(job));
        ASSERT_GT(panelPreview(panel)->getTotalLines(), 0);
    }
    // The name is the label's object name, searched through all levels of the panel's children;
    // the label has to exist.
    QString text(const char* name) const
    {
        return panel.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Builds a record of a job in play. The line counts from 1 as in the file, so 4 is the "G0 X0
    // Y0 Z5" of kJob. The state is independent of the playing flag: Pause or Hold with playing set
    // is a job that is interrupted, not ended.
    static CNCStatus playing(int line, CNCState state = CNCState::Run)
    {
        CNCStatus status;
        status.state = state;
        status.playing = true;
        status.currentLine = line;
        return status;
    }

    // Members are destroyed in reverse order, so the directory outlasts the panel that opened
    // files in it.
    QTemporaryDir dir;
    QString job;
    // Stands before the panel, so the script exists before the panel is built and until after it
    // is destroyed.
    ModalScript modal;
    ControlWidgetDisplayPanel panel;
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
};

} // namespace

// The stages build on each other: first motion line, a later line, the last line, the machine at
// rest, then the reset. Each one starts from the state the previous one left, so they cannot be
// reordered.
TEST_F(ControlPanelStatus, APlayingJobMovesTheReadOutsTheHighlightAndTheDrawing)
{
    ASSERT_NO_FATAL_FAILURE(load());
    GCodeGLWidget* view = panelPreview(panel);
    DisplayGCodeMDIWdg* pages = panelGCodeText(panel);
    const int total = view->getTotalLines();
    ASSERT_EQ(pages->getStartLineNo(), 4);
    EXPECT_GT(panelProgress(panel).estimatedSeconds(), 0.0f);
    EXPECT_TRUE(panelProgress(panel).tracker().isValid());

    // The first motion line: highlighted, machining mode, everything drawn.
    panel.slotUpdateStatusData(playing(4));
    EXPECT_EQ(view->displayMode(), GCodeGLWidget::Machining);
    EXPECT_EQ(pages->getCurrentLine(), 3);
    EXPECT_EQ(text("lblGCodePlayLines"), QStringLiteral("4/%1").arg(total));
    const auto [shownLine, lastLine] = view->viewer()->getCurPosIndex();
    // Without lines beyond 7, the later check that the drawing stops at 7 could not be told from
    // the whole job being shown.
    ASSERT_GT(lastLine, 7);
    EXPECT_EQ(shownLine, lastLine) << "nothing cut yet, the whole job shows";
    EXPECT_FALSE(
        panel.findChild<QPushButton*>(QStringLiteral("pushButton_KnifeWorkSetting"))->isEnabled())
        << "no filtering while a job plays";

    // A later line: the drawing stops there.
    clock->advance(2000);
    panel.slotUpdateStatusData(playing(7));
    EXPECT_EQ(pages->getCurrentLine(), 6);
    EXPECT_EQ(view->viewer()->getCurPosIndex().first, 7) << "drawn up to the line";
    // Two running records lie 2000 ms apart, and the whole gap counts: 2000 / 1000 = 2 s.
    EXPECT_EQ(text("lblElaTime"), QStringLiteral("2s"));
    // The slider works in thousandths of the job, so a job part way through has to lie strictly
    // between 0 and 1000.
    const int sliderAt = panel.findChild<QSlider*>(QStringLiteral("sliderGcodePlay"))->value();
    EXPECT_GT(sliderAt, 0);
    EXPECT_LT(sliderAt, 1000);

    // The program's last motion line: nothing left, whatever the estimate
    // says; the whole job shows once the machine leaves its play.
    const int lastMotion = panelProgress(panel).tracker().timelineRuns().back().line;
    panel.slotUpdateStatusData(playing(lastMotion));
    // Reaching the last line is not yet the end, since that line is still being cut. The read-out
    // stays at 99% and no box appears until a record arrives that is no longer playing.
    EXPECT_EQ(text("lblProgressValue"), QStringLiteral("99%"));
    EXPECT_EQ(text("lblEstTime"), QStringLiteral("0"));
    EXPECT_EQ(panelProgress(panel).jobFinishedBox(), nullptr);
    CNCStatus rest;
    rest.state = CNCState::Idle;
    // This record is idle and leaves the playing flag at its default. It completes the run: the
    // percentage goes from 99 to 100 and the finished box is created.
    panel.slotUpdateStatusData(rest);
    EXPECT_EQ(text("lblProgressValue"), QStringLiteral("100%"));
    EXPECT_EQ(panel.findChild<QProgressBar*>(QStringLiteral("progressBar_Process"))->value(), 100);
    EXPECT_EQ(text("lblEstTime"), QStringLiteral("0"));
    ASSERT_NE(panelProgress(panel).jobFinishedBox(), nullptr);
    // The box is still open after slotUpdateStatusData() has returned, so it does not hold up the
    // records that follow. It is closed here before the reset.
    EXPECT_TRUE(panelProgress(panel).jobFinishedBox()->isVisible());
    panelProgress(panel).jobFinishedBox()->close();

    panel.resetWidgetStatus();
    EXPECT_EQ(view->viewer()->getCurPosIndex().first, lastLine) << "the whole job again";
    EXPECT_EQ(text("lblProgressValue"), QStringLiteral("0%"));
    EXPECT_EQ(text("lblElaTime"), QStringLiteral("0s"));
    // The job is still loaded: its whole time remains for the next run.
    EXPECT_EQ(text("lblEstTime"),
              MachiningProgressTracker::formatRemainingTimeDisplay(
                  static_cast<int>(std::lround(panelProgress(panel).estimatedSeconds()))));
    // Guards the comparison above: if the estimate rounded to zero seconds, both sides would read
    // "0" and agree without showing that the time came back.
    EXPECT_NE(text("lblEstTime"), QStringLiteral("0"));
    EXPECT_EQ(panel.findChild<QSlider*>(QStringLiteral("sliderGcodePlay"))->value(), 0);
}

TEST_F(ControlPanelStatus, ElapsedTimeCountsOnlyWhileTheMachineCuts)
{
    ASSERT_NO_FATAL_FAILURE(load());
    struct Case
    {
        const char* name;
        CNCStatus second;
        const char* elapsed;
    };
    // This record and the next are in Run and playing, like the counted case. Each differs from it
    // in a single field, so that field alone must stop the count.
    CNCStatus toolChange = playing(5);
    toolChange.tool.changePending = true;
    CNCStatus aValue = playing(5);
    aValue.statusA1 = 1;
    const Case cases[] = {
        {"running", playing(5), "1m01s"},
        {"paused", playing(5, CNCState::Pause), "0s"},
        {"held", playing(5, CNCState::Hold), "0s"},
        {"tool change pending", toolChange, "0s"},
        {"A value 1", aValue, "0s"},
    };
    for (const Case& c : cases) {
        // Clears the time of the previous case. Otherwise "paused" would start from the 1m01s that
        // "running" left behind.
        panel.resetWidgetStatus();
        panel.slotUpdateStatusData(playing(4));
        EXPECT_EQ(text("lblElaTime"), QStringLiteral("0s")) << c.name << ": the first adds nothing";
        // 61000 ms is 61 s, one minute and one second, so the expected "1m01s" also covers the
        // carry into minutes and the two-digit seconds.
        clock->advance(61000);
        panel.slotUpdateStatusData(c.second);
        EXPECT_EQ(text("lblElaTime"), QLatin1String(c.elapsed)) << c.name;
        // A record that is not playing ends the run; the next one starts anew.
        panel.slotUpdateStatusData(CNCStatus());
    }
}

// Progress needs both a loaded program and a playing record. The test offers first the record
// without the program, then the program without the record.
TEST_F(ControlPanelStatus, NoJobProgressWithoutAPlayingRecordOrAProgram)
{
    CNCStatus twoValues; // a "P" field of two values is not playing
    twoValues.state = CNCState::Run;
    // Has to come before load(), as it checks a playing record on an empty panel.
    panel.slotUpdateStatusData(playing(4)); // nothing loaded: no segments
    EXPECT_EQ(panelPreview(panel)->displayMode(), GCodeGLWidget::Preview);
    EXPECT_EQ(text("lblGCodePlayLines"), QStringLiteral("0/0"));
    ASSERT_NO_FATAL_FAILURE(load());
    // The state is Run but the playing flag is not set: the state alone must not switch the
    // preview to machining.
    panel.slotUpdateStatusData(twoValues);
    EXPECT_EQ(panelPreview(panel)->displayMode(), GCodeGLWidget::Preview);
    EXPECT_EQ(text("lblProgressValue"), QStringLiteral("0%"));
}

TEST_F(ControlPanelStatus, DraggingTheSliderShowsTheJobUpToItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(load());
    GCodeGLWidget* view = panelPreview(panel);
    auto* slider = panel.findChild<QSlider*>(QStringLiteral("sliderGcodePlay"));
    // Presses first and then moves, as a user does. setSliderDown(true) emits sliderPressed, so
    // the panel learns of the drag before the value changes.
    const auto drag = [&](int to) {
        slider->setSliderDown(true);
        slider->setValue(to);
    };

    for (const bool playing : {false, true}) {
        view->playPreview(playing);
        drag(250);
        EXPECT_FALSE(view->isPlaying()) << playing << ": paused for the drag";
        // 250 / 1000 = 0.25 is exact in binary, so the floats can be compared for equality.
        EXPECT_EQ(view->viewer()->getProgress(), 0.25f) << playing;
        // Progress reports while the user holds the slider do not move it.
        panel.updateProgressUI(0.9f);
        EXPECT_EQ(slider->value(), 250) << playing;
        slider->setSliderDown(false);
        EXPECT_EQ(view->isPlaying(), playing) << "resumed only if it played before";
        // Stops the playback that the second pass resumed, so the report after the loop meets a
        // preview at rest.
        view->playPreview(false);
    }
    panel.updateProgressUI(0.9f);
    // The same report that was ignored during the drag now moves the slider: 0.9 of 1000 is 900.
    EXPECT_EQ(slider->value(), 900) << "released, it follows again";
    EXPECT_EQ(view->viewer()->getProgress(), 0.25f) << "moving it by a report shows nothing new";
}

// The test opens no link to a machine, so Send has to stay disabled both before any record and
// after one that says the machine is idle.
TEST_F(ControlPanelStatus, SendNeedsAConnectedMachineThatTakesCommands)
{
    auto* send =
        panelGCodeText(panel)->findChild<QPushButton*>(QStringLiteral("btnTxtMain_MDI_Send"));
    EXPECT_FALSE(send->isEnabled()) << "no machine";
    CNCStatus idle;
    idle.state = CNCState::Idle;
    panel.slotUpdateStatusData(idle);
    EXPECT_FALSE(send->isEnabled()) << "idle, but no machine connected";
}

TEST_F(ControlPanelStatus, TheHeadersMaterialIsLookedUpInTheMaterialList)
{
    MaterialDataCtrl* materials = MaterialDataCtrl::getInstance();
    // The controller is a single instance shared by the whole process, so its list is kept here
    // and put back at the end.
    const QList<MaterialInfo> saved = materials->getLstMaterial();
    MaterialInfo other;
    other.id = QStringLiteral("cat-1");
    other.picture = "wrong";
    MaterialInfo steel;
    steel.id = QStringLiteral("cat-7");
    steel.picture = "PNG steel";
    steel.metalDuty = 1;
    MaterialInfo again = steel;
    again.picture = "second";
    // The header's uuid1, cat-7, is matched against the entries' id. Two entries carry it, so the
    // order of the list decides: "PNG steel" stands before "second".
    materials->setLstMaterial({other, steel, again});
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(panelFile(panel).stockMaterialInfo().materialUuid, QStringLiteral("cat-7"));
    EXPECT_EQ(panelFile(panel).stockMaterialInfo().materialPic, QByteArray("PNG steel"))
        << "the first match";
    EXPECT_TRUE(panelFile(panel).stockMaterialInfo().isMetal);

    // Changes only the local copy, so the list has to be set again, and the job loaded again,
    // before the flag can show.
    steel.metalDuty = 0;
    materials->setLstMaterial({steel});
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_FALSE(panelFile(panel).stockMaterialInfo().isMetal);
    materials->setLstMaterial({});
    ASSERT_NO_FATAL_FAILURE(load());
    // The earlier loads had filled in a picture; a look-up that finds nothing must clear it rather
    // than keep the old one.
    EXPECT_TRUE(panelFile(panel).stockMaterialInfo().materialPic.isEmpty()) << "no such material";
    materials->setLstMaterial(saved);
}

TEST_F(ControlPanelStatus, TheOpenButtonRefusesAMalformedThumbnailBlock)
{
    const QString broken = dir.filePath(QStringLiteral("broken.nc"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The end mark has no begin mark before it. The G-code itself is the job the other tests load,
    // so only the block can cause the refusal.
    file.write(QByteArray(kJob) + ";(thumbnail_image_end)\n");
    file.close();
    // click() runs the whole opening before it returns, so the answer for the file dialog has to
    // be waiting beforehand.
    modal.answerFile({broken});
    panel.findChild<QPushButton*>(QStringLiteral("btnOpenGCode"))->click();
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes.front().text, QStringLiteral("Failed to process thumbnail block"));
    EXPECT_EQ(panelPreview(panel)->getTotalLines(), 0) << "nothing loaded";
    EXPECT_TRUE(panel.getSelectLocalFilePath().isEmpty());
}

TEST_F(ControlPanelStatus, GCodeFileOpeningRefusesABinaryFileBeforeTouchingIt)
{
    // A binary file whose thumbnail line is too long: normalising would
    // rewrite it, so the text test must refuse it first.
    const QString binary = dir.filePath(QStringLiteral("binary.nc"));
    // The length is given because the text holds a zero byte: six characters up to the line break,
    // then 0, 2 and 3, nine in all. Without it the array would end at the zero.
    QByteArray bytes("G0 X1\n\0\x02\x03", 9);
    bytes += ";(thumbnail_image_begin)\n;" + QByteArray(300, 'A') + "\n;(thumbnail_image_end)\n";
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    int examined = 0;
    ThumbnailBlockProcessor::setScanHookForTests([&](const QString&) { ++examined; });
    modal.answerFile({binary});
    panel.findChild<QPushButton*>(QStringLiteral("btnOpenGCode"))->click();
    // The hook refers to a local counter, so it is taken out before any ASSERT can leave the test.
    ThumbnailBlockProcessor::setScanHookForTests({});
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes.front().text,
              QStringLiteral("Only text-based NC/G-code files are supported."));
    EXPECT_EQ(examined, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing every byte shows that the refusal came before any rewriting, not just that a box
    // appeared.
    EXPECT_EQ(file.readAll(), bytes) << "the file was rewritten";
    EXPECT_TRUE(panel.getSelectLocalFilePath().isEmpty());
}

// A good file is opened first, so that there is a path, a name and a drawing for the failed
// opening to clear.
TEST_F(ControlPanelStatus, GCodeFileOpeningAFileWithoutMotionLeavesNoFileSelected)
{
    modal.answerFile({job});
    panel.findChild<QPushButton*>(QStringLiteral("btnOpenGCode"))->click();
    ASSERT_EQ(panel.getSelectLocalFilePath(), job);
    ASSERT_TRUE(panel.hasFile());
    EXPECT_EQ(text("lblGCodeName"), QStringLiteral("square.nc"));

    const QString still = dir.filePath(QStringLiteral("still.nc"));
    QFile file(still);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text with a comment and an M5: it passes the text test and fails only because it moves
    // nothing.
    file.write("; no motion here\nM5\n");
    file.close();
    modal.answerFile({still});
    panel.findChild<QPushButton*>(QStringLiteral("btnOpenGCode"))->click();
    ASSERT_FALSE(modal.boxes.empty());
    EXPECT_EQ(modal.boxes.back().text, QStringLiteral("Failed to parse G-code file."));
    // Neither the old file nor the broken one stays: Start runs nothing
    // that is not shown.
    EXPECT_TRUE(panel.getSelectLocalFilePath().isEmpty());
    EXPECT_FALSE(panel.hasFile());
    EXPECT_EQ(panelPreview(panel)->getTotalLines(), 0);
    EXPECT_EQ(text("lblGCodeName"), QStringLiteral("N/A"));
}

TEST_F(ControlPanelStatus, GCodeFileOpeningAProjectOpensOnlyByItsLowerCaseSuffix)
{
    QSignalSpy projects(&panel, &ControlWidgetDisplayPanel::sigOpenProject);
    const QString project = dir.filePath(QStringLiteral("part.bwk"));
    // The project file is never created. The panel only hands its path on in the signal.
    modal.answerFile({project});
    panel.findChild<QPushButton*>(QStringLiteral("btnOpenGCode"))->click();
    ASSERT_EQ(projects.count(), 1);
    EXPECT_EQ(projects[0][0].toString(), project);

    const QString upper = dir.filePath(QStringLiteral("PART.BWK"));
    QFile file(upper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Real G-code under the upper-case name, so the file can load once it is not taken for a
    // project.
    file.write(kJob);
    file.close();
    modal.answerFile({upper});
    panel.findChild<QPushButton*>(QStringLiteral("btnOpenGCode"))->click();
    EXPECT_EQ(projects.count(), 1);
    EXPECT_EQ(panel.getSelectLocalFilePath(), upper) << "taken as a G-code file";
}

TEST_F(ControlPanelStatus, RunFlowControlsPauseResumeAndEndFollowTheMachine)
{
    ASSERT_NO_FATAL_FAILURE(load());
    QSignalSpy pauses(&panel, &ControlWidgetDisplayPanel::sigPauseProcess);
    QSignalSpy resumes(&panel, &ControlWidgetDisplayPanel::sigResumeProcess);
    QSignalSpy aborts(&panel, &ControlWidgetDisplayPanel::sigAbortProcess);
    // Pause and resume are one button whose object name changes with its role. The pointer is kept
    // because a search for the pause name would find nothing while the button offers to resume.
    auto* pause = panel.findChild<QPushButton*>(QStringLiteral("btnImgProgressPause"));
    auto* end = panel.findChild<QPushButton*>(QStringLiteral("btnImgProgressEnd"));
    auto* stop = panel.findChild<QPushButton*>(QStringLiteral("btnImgProgressStop"));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(end, nullptr);
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(end->isEnabled()) << "no job plays";
    EXPECT_FALSE(stop->isEnabled()) << "no machine";

    // Idle without a job: the button keeps its look and sends nothing.
    CNCStatus idle;
    idle.state = CNCState::Idle;
    // Each record goes to the shared state manager as well as to the panel, the manager first, so
    // that both hold the same state when the button is clicked.
    CNCStateManager::getInstance().updateStatus(idle);
    panel.slotUpdateStatusData(idle);
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(pauses.count() + resumes.count(), 0);
    EXPECT_EQ(pause->objectName(), "btnImgProgressPause");

    // A job playing in Run pauses; held, the same button resumes it.
    CNCStateManager::getInstance().updateStatus(playing(5));
    panel.slotUpdateStatusData(playing(5));
    EXPECT_TRUE(end->isEnabled());
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(pauses.count(), 1);
    // The button changes its role on the click itself, before any record reports the hold.
    EXPECT_EQ(pause->objectName(), "btnImgProgressResume");
    EXPECT_EQ(pause->toolTip(), "Resume");
    CNCStateManager::getInstance().updateStatus(playing(5, CNCState::Hold));
    panel.slotUpdateStatusData(playing(5, CNCState::Hold));
    EXPECT_TRUE(end->isEnabled());
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(resumes.count(), 1);
    EXPECT_EQ(pause->objectName(), "btnImgProgressPause");
    QTest::mouseClick(end, Qt::LeftButton);
    EXPECT_EQ(aborts.count(), 1);

    // The jog area stays out of reach under the held job (no machine here
    // either); the table of its rule is in PanelEnableRules.
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("widget_navigation"))->isEnabled());
    // The state manager outlives the test; without the reset, the held job would still be there
    // for the next one.
    CNCStateManager::getInstance().reset();
}
