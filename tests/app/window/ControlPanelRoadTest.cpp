// The control panel by hand in the program's window, on the fake machine
// over loopback TCP reached through the device list: a job written by the
// test opens through the open button with its name and thumbnail; step "1"
// and "X+" on the round jog pad move the machine by one millimetre; a step
// past the travel limit set in the safety manager is refused in a box and
// reaches nothing; Stop sends the stop character. While the fake plays a
// job its progress moves and the jog area is out of reach; pause, resume
// and End reach the machine; Stop greys the preparation lamps; a file
// without motion is refused and leaves no file selected. Only input events
// reach the widgets, boxes and the file dialog are answered through the
// modal seam, and the window's picture is saved for a look.
#include "app/window/ApplicationStyle.h"
#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/ClippedTexts.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/JogPadSteps.h"
#include "tests/app/window/StoragePlateJob.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/simulation/OtherStylePrograms.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "widgets/CusComboBox.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

class ControlPanelRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "OV1,3,0");
            core.setReply(
                "?", {devicelist::textFrame(0x81, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }

    // Connects the page through the device list and opens the plate job
    // through the open button.
    ::testing::AssertionResult connectAndOpenJob(ControlWidgetDisplayPanel*& panel)
    {
        if (!jobs.isValid())
            return ::testing::AssertionFailure() << "no folder for the job";
        job = jobs.filePath(QStringLiteral("plate.nc"));
        storageroad::exportPlateJob(job);
        if (!showProgramWindow(1280, 900) || !byhand::click(window, QStringLiteral("btnControl")))
            return ::testing::AssertionFailure() << "no Device page";
        auto* page = window->findChild<ControlWidget*>();
        if (!page || !pumpUntil("the Device page", [&] { return byhand::onScreen(page); }) ||
            !devicelist::connect(page, QStringLiteral("FakeMill")))
            return ::testing::AssertionFailure() << "not connected";
        panel = page->controlPanel();
        script.answerFile({job});
        if (!byhand::click(panel, QStringLiteral("btnOpenGCode")) ||
            !pumpUntil("the job shown", [&] {
                return panelPreview(*panel)->getTotalLines() > 0 &&
                       byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) ==
                           QLatin1String("plate.nc");
            }))
            return ::testing::AssertionFailure() << "the job did not open";
        return ::testing::AssertionSuccess();
    }
    static QString textOf(ControlWidgetDisplayPanel* panel, const char* name)
    {
        auto* label = panel->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    bool stopCharacterSent() const
    {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }

    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    QTemporaryDir jobs;
    QString job;
};

} // namespace

TEST_F(ControlPanelRoad, AJobOpensAndThePadJogsWithinTheTravelRange)
{
    ASSERT_TRUE(jobs.isValid());
    const QString job = jobs.filePath(QStringLiteral("plate.nc"));
    ASSERT_NO_FATAL_FAILURE(storageroad::exportPlateJob(job));

    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    QWidget* navigation = byhand::find(panel, QStringLiteral("widget_navigation"));
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(pumpUntil("the jog area in reach", [&] { return navigation->isEnabled(); }));

    // The job through the open button: its name, its thumbnail, its lines.
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(pumpUntil("the job shown", [&] {
        return panelPreview(*panel)->getTotalLines() > 0 &&
               byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) ==
                   QLatin1String("plate.nc");
    }));
    EXPECT_EQ(panel->getSelectLocalFilePath(), job);
    EXPECT_TRUE(panel->hasFile());
    const auto labels = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return !l->pixmap(Qt::ReturnByValue).isNull() && byhand::onScreen(l);
    })) << "the job's thumbnail";

    // Step "1" and X- move the machine by one millimetre, relatively (it
    // stands at machine zero, the table's +X end).
    CircularControlWidget* pad = panelJog(*panel).jogPad();
    ASSERT_NE(pad, nullptr);
    auto* steps = pad->findChild<CusComboBox*>(QStringLiteral("comboBox"));
    ASSERT_TRUE(jogpad::chooseStep(steps, QStringLiteral("1")));
    ASSERT_TRUE(byhand::click(pad, QStringLiteral("X-")));
    ASSERT_TRUE(pumpUntil("the jog at the machine", [&] { return machineGotLine("G90"); }));
    {
        const std::vector<std::string> lines = machine.lines();
        const auto g91 = std::find(lines.begin(), lines.end(), "G91");
        ASSERT_NE(g91, lines.end());
        const auto move = std::find(g91, lines.end(), "G0 X-1.000000");
        ASSERT_NE(move, lines.end());
        EXPECT_NE(std::find(move, lines.end(), "G90"), lines.end());
    }
    byhand::saveGrab(window, QStringLiteral("control-panel-road"));

    // X may travel -5..5: a 10 mm step is refused in a box and sends nothing.
    page->machineController()->safetyManager()->setAxisLimit(QStringLiteral("X"), -5, 5);
    ASSERT_TRUE(jogpad::chooseStep(steps, QStringLiteral("10")));
    const size_t boxesBefore = script.boxes.size();
    const size_t linesBefore = machine.lines().size();
    ASSERT_TRUE(byhand::click(pad, QStringLiteral("X+")));
    ASSERT_EQ(script.boxes.size(), boxesBefore + 1);
    EXPECT_EQ(script.boxes.back().title, "Warning");
    EXPECT_EQ(script.boxes.back().text,
              "Jog refused: X would leave its travel range (-5.000 to 5.000 mm)");
    EXPECT_FALSE(machineGotLine("G0 X10.000000"));
    const std::vector<std::string> after = machine.lines();
    EXPECT_EQ(std::count(after.begin() + static_cast<long>(linesBefore), after.end(), "G91"), 0);

    // Stop halts the machine at once: the stop character, ahead of the rest.
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressStop")));
    ASSERT_TRUE(pumpUntil("A1 18 at the machine", [&] {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }));
}

TEST_F(ControlPanelRoad, AJobPlaysPausesResumesEndsAndStops)
{
    machine.withCore([](FakeMachineCore& core) {
        core.setReply(
            "?", {devicelist::textFrame(0x81, "<Idle|MPos:12.3456,-7.5,0,90|WPos:2.3456,2.5,-1,0|"
                                              "C:3,0,0,0>")});
    });
    ControlWidgetDisplayPanel* panel = nullptr;
    ASSERT_TRUE(connectAndOpenJob(panel));
    // The positions with three decimals, the work point over the machine's.
    ASSERT_TRUE(pumpUntil("the positions", [&] {
        return textOf(panel, "label_MachinePointX") == QLatin1String("12.346");
    }));
    EXPECT_EQ(textOf(panel, "label_MachinePointY"), "-7.500");
    EXPECT_EQ(textOf(panel, "label_MachinePointA"), "90.000");
    EXPECT_EQ(textOf(panel, "label_WorkPointX"), "2.346");
    EXPECT_EQ(textOf(panel, "label_WorkPointZ"), "-1.000");
    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    QWidget* navigation = byhand::find(panel, QStringLiteral("widget_navigation"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(pumpUntil("Start in reach in Idle",
                          [&] { return start->isEnabled() && navigation->isEnabled(); }));

    // Start opens the job wizard over the table diagram; its Cancel
    // brings the monitor back.
    ASSERT_TRUE(byhand::click(start));
    QWidget* wizardPage = byhand::find(panel, QStringLiteral("page_machineDiagram"));
    ASSERT_NE(wizardPage, nullptr);
    ASSERT_TRUE(pumpUntil("the wizard", [&] { return byhand::onScreen(wizardPage); }));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnTxt_cancel")));
    ASSERT_TRUE(pumpUntil("the monitor again", [&] {
        return !byhand::onScreen(wizardPage) && byhand::onScreen(start) && start->isEnabled();
    }));

    // The machine plays the job: its line rises report by report.
    const int total = panelPreview(*panel)->getTotalLines();
    fakemachine::PlayPlan plan;
    plan.firstLine = 2;
    plan.lastLine = total;
    plan.linesPerReport = std::max(1, total / 60);
    machine.withCore([&](FakeMachineCore& core) { core.startPlay(plan); });
    ASSERT_TRUE(pumpUntil("the job in progress", [&] {
        return textOf(panel, "lblProgressValue") != QLatin1String("0%") &&
               textOf(panel, "lblElaTime") != QLatin1String("0s");
    }));
    const QString lines = textOf(panel, "lblGCodePlayLines");
    ASSERT_TRUE(
        pumpUntil("the lines moving", [&] { return textOf(panel, "lblGCodePlayLines") != lines; }));
    EXPECT_TRUE(textOf(panel, "lblGCodePlayLines").endsWith(QStringLiteral("/%1").arg(total)));
    EXPECT_FALSE(navigation->isEnabled()) << "no hand motion under a playing job";
    EXPECT_FALSE(start->isEnabled());
    byhand::saveGrab(window, QStringLiteral("control-panel-road-playing"));

    // Pause and resume through the one button, End aborts the job.
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressPause")));
    ASSERT_TRUE(pumpUntil("suspend at the machine", [&] { return machineGotLine("suspend"); }));
    // The panel learns the state from its records, after the state manager.
    ASSERT_TRUE(pumpUntil("the job held", [&] { return panel->isPause(); }));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressResume")));
    ASSERT_TRUE(pumpUntil("resume at the machine", [&] { return machineGotLine("resume"); }));
    ASSERT_TRUE(pumpUntil("the job running again", [&] { return panel->isRun(); }));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressEnd")));
    ASSERT_TRUE(pumpUntil("abort at the machine", [&] { return machineGotLine("abort"); }));
    ASSERT_TRUE(pumpUntil("the job over", [&] { return navigation->isEnabled(); }));

    // Stop under a second job: the stop character, and the lamps the page
    // lit for the job turn grey.
    machine.withCore([&](FakeMachineCore& core) { core.startPlay(plan); });
    ASSERT_TRUE(pumpUntil("the second job", [&] { return !navigation->isEnabled(); }));
    // The page lights the lamps of the preparations of a job it starts.
    panel->setPreparationStatus(true, true, true);
    const QString grey = QStringLiteral("image:url(:/images/ControlImage/Control_Gray.svg);");
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressStop")));
    ASSERT_TRUE(pumpUntil("A1 18 at the machine", [&] { return stopCharacterSent(); }));
    for (const char* name : {"label_Profile_Icon", "label_Detection_Icon", "label_Leveling_Icon"})
        EXPECT_EQ(panel->findChild<QLabel*>(QLatin1String(name))->styleSheet(), grey) << name;
    for (const char* picture : {"Gray", "Green", "Red", "Yellow"})
        EXPECT_TRUE(QFile::exists(
            QStringLiteral(":/images/ControlImage/Control_%1.svg").arg(QLatin1String(picture))))
            << picture;
    EXPECT_EQ(textOf(panel, "lblProgressValue"), QStringLiteral("0%"));
    ASSERT_TRUE(pumpUntil("the machine at rest",
                          [&] { return navigation->isEnabled() && start->isEnabled(); }));

    // A file without motion: refused, and no file stays selected.
    const QString still = jobs.filePath(QStringLiteral("still.nc"));
    {
        QFile file(still);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; nothing moves here\nM5\n");
    }
    script.answerFile({still});
    const size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() > boxesBefore; }));
    EXPECT_EQ(script.boxes.back().text, "Failed to parse G-code file.");
    EXPECT_FALSE(panel->hasFile());
    EXPECT_TRUE(panel->getSelectLocalFilePath().isEmpty());
    EXPECT_EQ(byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))), "N/A");
    EXPECT_FALSE(start->isEnabled()) << "nothing to start";
}

namespace {

using GcodeOtherStylesRoad = ControlPanelRoad;

// The box of a true path's cuts, arcs sampled finely.
CutBounds trueCutBox(const std::vector<brenwick::test::TrueStep>& steps)
{
    using Kind = brenwick::test::TrueStep::Kind;
    CutBounds box = CutBounds::empty();
    glm::dvec3 at(0.0);
    for (const brenwick::test::TrueStep& step : steps) {
        if (step.kind == Kind::Feed) {
            box.widen(at.x, at.y, at.z);
            box.widen(step.end.x, step.end.y, step.end.z);
        } else if (step.kind == Kind::Arc) {
            const int u = step.plane == 19 ? 1 : 0;
            const int v = step.plane == 17 ? 1 : 2;
            const double a0 = std::atan2(at[v] - step.centre[v], at[u] - step.centre[u]);
            for (int k = 0; k <= 2000; ++k) {
                const double t = k / 2000.0;
                glm::dvec3 p = at + t * (step.end - at); // the axial coordinate
                p[u] = step.centre[u] + step.radius * std::cos(a0 + t * step.sweep);
                p[v] = step.centre[v] + step.radius * std::sin(a0 + t * step.sweep);
                box.widen(p.x, p.y, p.z);
            }
        }
        at = step.end;
    }
    return box;
}

// Programs other posts wrote, opened on the Device page by hand: the
// preview, and with it the box the frame trace and the job summary use,
// holds the true extent of the program's cuts, drilled holes included; a
// tapping cycle the preview cannot follow is refused with its line and
// word, and no file stays selected for Start.
TEST_F(GcodeOtherStylesRoad, AnOutsideProgramShowsItsTrueExtentOrSaysWhyNot)
{
    ControlWidgetDisplayPanel* panel = nullptr;
    ASSERT_TRUE(connectAndOpenJob(panel));
    const std::vector<brenwick::test::OtherStyle> styles = brenwick::test::otherStyles();
    // Packed lower case; modal with O, G43 H, G53 and G28; inches in G91.
    for (std::size_t which : {std::size_t(1), std::size_t(2), styles.size() - 1}) {
        std::vector<brenwick::test::TrueStep> steps = brenwick::test::truePath(11 + which);
        const QString name = QStringLiteral("other-%1.nc").arg(which);
        const QString path = jobs.filePath(name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(
                brenwick::test::OtherStyleWriter(styles[which]).write(steps)));
        }
        script.answerFile({path});
        ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
        ASSERT_TRUE(pumpUntil("the program shown", [&] {
            return !panelPreview(*panel)->isLoading() &&
                   byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) == name;
        })) << styles[which].name;
        EXPECT_GT(panelPreview(*panel)->getTotalLines(), 0) << styles[which].name;
        EXPECT_EQ(panel->getSelectLocalFilePath(), path);
        const CutBounds shown = CNC::vars.bounds();
        const CutBounds truth = trueCutBox(steps);
        // The preview's chords cut inside its arcs by less than 0.07 mm.
        const double tolerance = 0.1;
        EXPECT_NEAR(shown.xmin, truth.xmin, tolerance) << styles[which].name;
        EXPECT_NEAR(shown.xmax, truth.xmax, tolerance) << styles[which].name;
        EXPECT_NEAR(shown.ymin, truth.ymin, tolerance) << styles[which].name;
        EXPECT_NEAR(shown.ymax, truth.ymax, tolerance) << styles[which].name;
        EXPECT_NEAR(shown.zmin, truth.zmin, tolerance) << styles[which].name;
        EXPECT_NEAR(shown.zmax, truth.zmax, tolerance) << styles[which].name;
        EXPECT_FALSE(byhand::saveGrab(window, name).isEmpty());
    }

    // Drilling cycles are followed: the holes reach their bottom Z.
    const QString holes = jobs.filePath(QStringLiteral("holes.nc"));
    {
        QFile file(holes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "%\nO0200\nG90 G21 G17\nT3 M6\nG0 Z15.\nG0 X10. Y10.\nG98 G81 X10. Y10. Z-4. R2. "
            "F100.\nX40.\nG99 G83 X40. Y30. Z-6.5 R1. Q1.5\nG80\nG0 Z15.\nM30\n%\n");
    }
    script.answerFile({holes});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(pumpUntil("the holes shown", [&] {
        return !panelPreview(*panel)->isLoading() &&
               byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) ==
                   QLatin1String("holes.nc");
    }));
    const CutBounds drilled = CNC::vars.bounds();
    EXPECT_NEAR(drilled.zmin, -6.5, 1e-4);
    EXPECT_NEAR(drilled.xmin, 10.0, 1e-4);
    EXPECT_NEAR(drilled.xmax, 40.0, 1e-4);
    EXPECT_NEAR(drilled.ymax, 30.0, 1e-4);
    EXPECT_EQ(panel->getSelectLocalFilePath(), holes);

    const QString drill = jobs.filePath(QStringLiteral("drill.nc"));
    {
        QFile file(drill);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%\r\nO0100\r\nG90 G21 G17\r\nG0 Z5.\r\nG84 X10. Y10. Z-3. R2. F100.\r\n"
                   "X20.\r\nG80\r\nM30\r\n%\r\n");
    }
    script.answerFile({drill});
    // The box shown for real, for a look and for its text whole.
    testing::AssertionResult boxWhole = testing::AssertionFailure() << "no box";
    // The load's busy box comes first.
    for (int box = 0; box < 3; ++box)
        script.act([&](QDialog& dialog, const ModalSeam::BoxRecord& record) {
            if (record.title == QLatin1String("Warning")) {
                dialog.show();
                if (QTest::qWaitForWindowExposed(&dialog)) {
                    boxWhole = byhand::noClippedTexts(&dialog);
                    byhand::saveGrab(&dialog, QStringLiteral("gcode-other-styles-refusal-box"));
                }
            }
            return 0;
        });
    const std::size_t boxesBefore = script.boxes.size();
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() > boxesBefore; }));
    EXPECT_EQ(script.boxes.back().text,
              "Failed to parse G-code file.\nG-code line 5: the canned cycle G84 is not "
              "followed; write it out as G0/G1 moves");
    EXPECT_TRUE(boxWhole);
    EXPECT_FALSE(panel->hasFile());
    EXPECT_EQ(byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))), "N/A");
    EXPECT_FALSE(byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"))->isEnabled())
        << "nothing to start";
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("gcode-other-styles-refused")).isEmpty());
}

using NoClippedLabels = ControlPanelRoad;

// The Device page in the program's own look, connected and with a job
// open: the control panel while the job plays (its pause, End and Stop
// buttons in reach), then every page of the left menu; every text whole,
// every button without a text showing its picture.
TEST_F(NoClippedLabels, TheDevicePagesShowTheirTextsAndPictures)
{
    applyApplicationStyle(*qApp);
    ControlWidgetDisplayPanel* panel = nullptr;
    ASSERT_TRUE(connectAndOpenJob(panel));
    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(pumpUntil("Start in reach in Idle", [&] { return start->isEnabled(); }));
    EXPECT_TRUE(byhand::noClippedTexts(window));
    EXPECT_TRUE(byhand::noBlankButtons(window));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("control-panel")).isEmpty());

    fakemachine::PlayPlan plan;
    plan.firstLine = 2;
    plan.lastLine = panelPreview(*panel)->getTotalLines();
    plan.linesPerReport = 1;
    machine.withCore([&](FakeMachineCore& core) { core.startPlay(plan); });
    QWidget* end = byhand::find(panel, QStringLiteral("btnImgProgressEnd"));
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(pumpUntil("the job playing", [&] { return panel->isRun() && end->isEnabled(); }));
    EXPECT_TRUE(byhand::noClippedTexts(window));
    EXPECT_TRUE(byhand::noBlankButtons(window));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("control-panel-playing")).isEmpty());
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressEnd")));
    ASSERT_TRUE(pumpUntil("the job ended", [&] { return !panel->isRun(); }));

    // The other pages of the left menu, each by its entry.
    auto* page = window->findChild<ControlWidget*>();
    const struct
    {
        const char* entry;
        const char* page;
    } pages[] = {{"widget_FileStorage", "wgtFileStorage"},
                 {"widget_EquipmentDiagonsis", "page_3"},
                 {"widget_FirmwareUpdate", "wgtFirmwareUpdate"},
                 {"widget_ParameterSettings", "page_5"}};
    for (const auto& each : pages) {
        ASSERT_TRUE(byhand::click(page, QLatin1String(each.entry)));
        ASSERT_TRUE(pumpUntil(each.page, [&] {
            return byhand::onScreen(page->findChild<QWidget*>(QLatin1String(each.page)));
        }));
        EXPECT_TRUE(byhand::noClippedTexts(window)) << each.page;
        EXPECT_TRUE(byhand::noBlankButtons(window)) << each.page;
        EXPECT_FALSE(byhand::saveGrab(window, QLatin1String(each.entry)).isEmpty());
    }
}

} // namespace
