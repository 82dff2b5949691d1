// A job's run and end on the Device page, by hand in the program's window
// on the fake machine over loopback TCP: a job file written by the test
// (its header gives the program's own time, a long comment block closes
// it, as the thumbnail closes an exported job) opens through the open
// button, Start and Next lead through the wizard, Run uploads it
// compressed. While the page waits for the machine's unpacking the
// wizard's Run and the panel's Start do nothing; once the job is sent the
// wizard makes room for the progress read-outs. The panel's clock moves a
// minute with every status record, so the read-outs are checked against
// the program's own time; only the machine's end of the play shows the
// whole job and the box that says so, and a job ended with End gets no
// such box. The same road again while the machine sends its status
// unasked: every progress dialog it meets ends closed. A link pulled
// mid-job, and the machine back after it within the reconnection's tries
// or by hand: the boxes and the console say what is known of the job.
// Only input events reach the widgets; the window's pictures with the
// boxes are saved.
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/PanelParts.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WizardSession.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

// Ten one-second moves in the preview's simulation, which the header says
// take ten minutes on the machine; the comment block after them makes the
// file big enough to travel compressed.
constexpr int kFirstMoveLine = 7;
constexpr int kLastMoveLine = 18;

QByteArray timedJob()
{
    QByteArray text(";@KSW|BEGIN\n"
                    ";@KSW|TIME|seconds=600\n"
                    ";@KSW|END\n"
                    "T1 M6\n"
                    "G90\n"
                    "G0 X30 Y30 Z5\n"
                    "G1 Z0 F600\n"); // line 7
    for (int move = 0; move < 10; ++move)
        text += move % 2 == 0 ? "G1 X40 Y30 F600\n" : "G1 X30 Y30 F600\n";
    text += "G0 Z5\n"; // line 18
    for (int note = 0; note < 8; ++note)
        text += ";" + QByteArray(600, char('a' + note)) + "\n";
    return text;
}

// The window's picture with a box that stands over it, saved by name.
bool saveWithBox(QWidget* window, QWidget* box, const char* name)
{
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(box->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                       box->grab());
    painter.end();
    return picture.save(QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                            .filePath(QLatin1String(name) + QLatin1String(".png")));
}

// The panel's read-outs at one status record.
struct ShownRecord
{
    QString lines, percent, left;
    bool finishedBox = false;
};

class JobEndRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "OV1,3,0");
            core.setReply("ftype", {devicelist::textFrame(0x90, "ftype = lz")});
            // Work zero on the table, 50 mm down: the job runs inside the
            // travel (from machine zero, the table's +X/+Y end, it would not).
            core.setReply("?", {devicelist::textFrame(
                                   0x81, "<Idle|MPos:-300,-200,-50,0|WPos:0,0,0,0|C:3,0,0,0>")});
            core.setFileType("lz");
        });
    }

    // Connected, the job open, the panel on the test's clock, which moves
    // a minute with every status record the panel has shown (unless
    // `minutePerRecord` is off).
    ::testing::AssertionResult connectAndOpen()
    {
        if (!jobs.isValid())
            return ::testing::AssertionFailure() << "no folder for the job";
        job = jobs.filePath(QStringLiteral("timed.nc"));
        QFile file(job);
        if (!file.open(QIODevice::WriteOnly) || file.write(timedJob()) < 4097)
            return ::testing::AssertionFailure() << "the job was not written";
        file.close();
        if (!showProgramWindow(1280, 900) || !byhand::click(window, QStringLiteral("btnControl")))
            return ::testing::AssertionFailure() << "no Device page";
        page = window->findChild<ControlWidget*>();
        if (!page || !pumpUntil("the Device page", [&] { return byhand::onScreen(page); }) ||
            !devicelist::connect(page, QStringLiteral("FakeMill")))
            return ::testing::AssertionFailure() << "not connected";
        // The program finds its squeezer beside itself; the test's is elsewhere.
        page->machineController()->connectionManager()->fileTransferManager()->setSqueezerPath(
            QString::fromUtf8(brenwick::test::squeezerProgramPath()));
        panel = page->controlPanel();
        setPanelClock(*panel, clock);
        if (minutePerRecord)
            QObject::connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated,
                             window, [this](const CNCStatus&) { clock->advance(60000); });
        QObject::connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated,
                         window, [this](const CNCStatus&) {
                             shownRecords.push_back(
                                 {textOf("lblGCodePlayLines"), textOf("lblProgressValue"),
                                  textOf("lblEstTime"),
                                  panelProgress(*panel).jobFinishedBox() != nullptr});
                         });
        script.answerFile({job});
        if (!byhand::click(panel, QStringLiteral("btnOpenGCode")) ||
            !pumpUntil("the job shown", [&] {
                return panelPreview(*panel)->getTotalLines() > 0 &&
                       byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) ==
                           QLatin1String("timed.nc");
            }))
            return ::testing::AssertionFailure() << "the job did not open";
        if (!pumpUntil("the file type", [] {
                return CNCStateManager::getInstance().getFtype() == QLatin1String("lz");
            }))
            return ::testing::AssertionFailure() << "no file type";
        return ::testing::AssertionSuccess();
    }
    // Start, Next through the wizard to its Run page, and Run.
    ::testing::AssertionResult startRun()
    {
        QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
        if (!pumpUntil("Start in reach", [&] { return start && start->isEnabled(); }) ||
            !byhand::click(start))
            return ::testing::AssertionFailure() << "no Start";
        MachiningTaskManager* wizard = panelWizard(*panel);
        if (!pumpUntil("the wizard", [&] { return byhand::onScreen(wizard); }))
            return ::testing::AssertionFailure() << "no wizard";
        for (int step = 0; step < 8 && wizard->currentPage() != MachiningTaskManager::TaskPage::Run;
             ++step)
            if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
                return ::testing::AssertionFailure() << "no Next";
        if (wizard->currentPage() != MachiningTaskManager::TaskPage::Run)
            return ::testing::AssertionFailure() << "no Run page";
        if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
            return ::testing::AssertionFailure() << "no Run";
        return ::testing::AssertionSuccess();
    }
    bool machineGot(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }
    QString textOf(const char* name) const
    {
        auto* label = panel->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    // The read-outs of the first status record at `line` of the job since
    // `from` (an index into the records), as the panel showed them; null
    // while none came.
    const ShownRecord* shownAtLine(int line, std::size_t from = 0) const
    {
        const QString prefix = QStringLiteral("%1/").arg(line);
        for (std::size_t i = from; i < shownRecords.size(); ++i)
            if (shownRecords[i].lines.startsWith(prefix))
                return &shownRecords[i];
        return nullptr;
    }
    static int percentOf(const ShownRecord& shown) { return shown.percent.chopped(1).toInt(); }
    fakemachine::PlayPlan movesThenNotes() const
    {
        fakemachine::PlayPlan plan;
        plan.firstLine = kFirstMoveLine;
        plan.lastLine = int(timedJob().count('\n'));
        plan.linesPerReport = 1;
        return plan;
    }
    // The same job, which stays at `line` for far longer than any road
    // lasts (a report a poll) before its last line would end it.
    fakemachine::PlayPlan dwellingOn(int line) const
    {
        fakemachine::PlayPlan plan = movesThenNotes();
        for (int at = plan.firstLine; at <= line; ++at)
            plan.lines.push_back(at);
        plan.lines.insert(plan.lines.end(), 100000, line);
        plan.lines.push_back(plan.lastLine);
        return plan;
    }

    // The link's clock in, the job run to the middle of its moves, and the
    // link pulled there: nothing answers at the machine's address while
    // the link's clock moves to the first reconnection attempt, until the
    // link-lost box stands. `shownAtLoss` and `linesAtLoss` keep the
    // read-outs of that moment.
    ::testing::AssertionResult pullTheLinkMidJob()
    {
        link = page->machineController()->connectionManager();
        link->setClock(linkClock);
        machine.withCore([&](FakeMachineCore& core) { core.setPlayPlan(movesThenNotes()); });
        const std::size_t before = shownRecords.size();
        if (::testing::AssertionResult started = startRun(); !started)
            return started;
        if (::testing::AssertionResult there =
                pumpUntil("the middle of the moves",
                          [&] { return shownAtLine(kFirstMoveLine + 4, before) != nullptr; });
            !there)
            return there;
        shownAtLoss = textOf("lblProgressValue");
        linesAtLoss = textOf("lblGCodePlayLines");
        machine.stop();
        return pumpUntil("the link-lost box", [&] {
            linkClock->advance(100);
            return linkBoxNamed("JobLinkLostBox") != nullptr;
        });
    }
    // The text of a box's labels, run together.
    static QString textIn(QDialog* box)
    {
        QString said;
        for (QLabel* label : box->findChildren<QLabel*>())
            said += label->text();
        return said;
    }
    QDialog* linkBoxNamed(const char* name) const
    {
        QDialog* box = panelProgress(*panel).linkNoticeBox();
        return box && box->isVisible() && box->objectName() == QLatin1String(name) ? box : nullptr;
    }

    // What the panel showed at each status record, read just after the
    // panel took it (its slots run before the test's). The checks read the
    // record of the line they name, not whatever the labels show when a
    // wait next looks: on a busy machine that can be a later record's, and
    // a wait for one line's label may never see it.
    std::vector<ShownRecord> shownRecords;

    QTemporaryDir jobs;
    QString job;
    ControlWidget* page = nullptr;
    ControlWidgetDisplayPanel* panel = nullptr;
    bool minutePerRecord = true;
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    ConnectionManager* link = nullptr;
    std::shared_ptr<ManualTimerClock> linkClock = std::make_shared<ManualTimerClock>();
    QString shownAtLoss;
    QString linesAtLoss;
};

class RunWizardDuringJob : public JobEndRoad
{
};

class JobFinishedNotice : public JobEndRoad
{
};

class LinkLostMidJob : public JobEndRoad
{
};

} // namespace

TEST_F(RunWizardDuringJob, RunWaitsWhileTheJobIsSentAndTheWizardMakesRoomOnceItRuns)
{
    ASSERT_TRUE(connectAndOpen());
    machine.withCore([&](FakeMachineCore& core) {
        core.setPlayPlan(movesThenNotes());
        core.setDecompressionHeld(true);
    });
    // Run waits inside its click for the upload and the machine's
    // unpacking; what a user meets meanwhile is checked there, and then
    // the machine unpacks.
    MachiningTaskManager* wizard = panelWizard(*panel);
    bool held = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        bool waiting = false;
        machine.withCore([&](FakeMachineCore& core) { waiting = core.decompressionWaiting(); });
        if (held || !waiting || !page->runUploadPending())
            return;
        held = true;
        watch.stop();
        QWidget* run = byhand::find(wizard, QStringLiteral("btnMain_nextOrRun"));
        EXPECT_TRUE(byhand::onScreen(run));
        EXPECT_EQ(byhand::shownText(run), QStringLiteral("Run"));
        EXPECT_FALSE(run->isEnabled()) << "a second Run would send the job again";
        // A user's press on the greyed button: nothing goes out.
        QTest::mouseClick(run, Qt::LeftButton);
        EXPECT_FALSE(
            panel->findChild<QWidget*>(QStringLiteral("btnTxtMain_Start_Progress"))->isEnabled());
        EXPECT_EQ(machine.verdicts().size(), 1u);
        machine.act([](FakeMachineCore& core) { return core.releaseDecompression(); });
    });
    watch.start();
    ASSERT_TRUE(startRun());
    EXPECT_TRUE(held) << "the page never waited for the unpacking";

    // Unpacked: the run line and "play" go out, the wizard leaves, and the
    // progress read-outs follow the job.
    ASSERT_TRUE(pumpUntil("the play", [&] { return machineGot("play "); }));
    QWidget* progress = byhand::find(panel, QStringLiteral("widget_Containers_Strage"));
    ASSERT_TRUE(pumpUntil("the job on the panel", [&] {
        return panel->isRun() && byhand::onScreen(progress) && !byhand::onScreen(wizard);
    }));
    EXPECT_FALSE(panelTaskFlow(*panel).isActive());
    EXPECT_FALSE(wizardState(*wizard).runHeld) << "the next job's Run is free again";
    EXPECT_TRUE(byhand::onScreen(byhand::find(panel, QStringLiteral("btnImgProgressStop"))));
    EXPECT_FALSE(byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"))->isEnabled())
        << "no second start under a running job";
    EXPECT_EQ(machine.verdicts().size(), 1u);
    byhand::saveGrab(window, QStringLiteral("device-job-running"));

    // Stop reaches the machine from the panel beside the progress.
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressStop")));
    ASSERT_TRUE(pumpUntil("A1 18 at the machine", [&] {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }));
}

TEST_F(JobFinishedNotice, TheProgramsOwnTimeGovernsAndTheMachinesEndIsTold)
{
    ASSERT_TRUE(connectAndOpen());
    // Before the start the whole job remains: the header's ten minutes.
    EXPECT_EQ(textOf("lblEstTime"), QStringLiteral("10m"));
    machine.withCore([&](FakeMachineCore& core) { core.setPlayPlan(movesThenNotes()); });
    ASSERT_TRUE(startRun());

    // Six minutes into the moves, a minute a line: about two thirds done
    // by the preview's timeline, and some four minutes of the program's
    // ten left (the preview's own estimate would leave seconds).
    ASSERT_TRUE(pumpUntil("the middle of the moves",
                          [&] { return shownAtLine(kFirstMoveLine + 6) != nullptr; }));
    const ShownRecord middle = *shownAtLine(kFirstMoveLine + 6);
    EXPECT_GE(percentOf(middle), 50) << middle.percent.toStdString();
    EXPECT_LE(percentOf(middle), 75) << middle.percent.toStdString();
    ASSERT_TRUE(middle.left.endsWith(QLatin1Char('m'))) << middle.left.toStdString();
    EXPECT_GE(middle.left.chopped(1).toInt(), 3) << middle.left.toStdString();
    EXPECT_LE(middle.left.chopped(1).toInt(), 5) << middle.left.toStdString();

    // Past the last move the machine still plays the notes: not yet done.
    const int notesLine = kLastMoveLine + 2;
    ASSERT_TRUE(pumpUntil("the closing notes", [&] { return shownAtLine(notesLine) != nullptr; }));
    const ShownRecord atNotes = *shownAtLine(notesLine);
    EXPECT_EQ(atNotes.percent, QStringLiteral("99%"));
    EXPECT_FALSE(atNotes.finishedBox);

    // The machine leaves its play: the whole job, and a box that says so.
    ASSERT_TRUE(pumpUntil("the finished box", [&] {
        return panelProgress(*panel).jobFinishedBox() &&
               panelProgress(*panel).jobFinishedBox()->isVisible();
    }));
    const QPointer<QDialog> box = panelProgress(*panel).jobFinishedBox();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Job Finished"));
    const auto texts = box->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](QLabel* label) {
        return label->text().startsWith(QLatin1String("The machine has finished the job "
                                                      "\"timed.nc\" in "));
    }));
    EXPECT_FALSE(box->isModal()) << "the page stays in reach";
    EXPECT_EQ(textOf("lblProgressValue"), QStringLiteral("100%"));
    EXPECT_EQ(textOf("lblEstTime"), QStringLiteral("0"));
    EXPECT_TRUE(saveWithBox(window, box, "device-job-finished"));
    ASSERT_TRUE(byhand::click(box, QStringLiteral("Ok")));
    ASSERT_TRUE(pumpUntil("the box gone", [&] { return !box || !box->isVisible(); }));

    // A job ended with End has not finished: no box. This time the machine
    // stays on the notes until it is told, so End reaches it mid-job
    // however long the page takes to press it.
    QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
    ASSERT_TRUE(pumpUntil("Start again", [&] { return start->isEnabled(); }));
    machine.withCore([&](FakeMachineCore& core) { core.setPlayPlan(dwellingOn(notesLine)); });
    ASSERT_TRUE(startRun());
    const QString notes = QStringLiteral("%1/").arg(notesLine);
    ASSERT_TRUE(pumpUntil("the second job at its notes", [&] {
        return panel->isRun() && textOf("lblGCodePlayLines").startsWith(notes);
    }));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressEnd")));
    ASSERT_TRUE(pumpUntil("abort at the machine", [&] { return machineGot("abort"); }));
    ASSERT_TRUE(pumpUntil("the machine at rest", [&] { return start->isEnabled(); }));
    EXPECT_TRUE(!panelProgress(*panel).jobFinishedBox() ||
                !panelProgress(*panel).jobFinishedBox()->isVisible());
}

namespace {

class ModalReentryRoad : public JobEndRoad
{
};

} // namespace

// The device list, the start-up's "Connecting", the upload's progress and
// the machine's unpacking, each met by hand while the machine keeps
// sending its status unasked: every dialog ends closed, and the job plays.
TEST_F(ModalReentryRoad, EachProgressDialogOfARunWhileTheMachineReports)
{
    // The machine's reports, unasked, all through the road; the timer ends
    // with the test.
    QTimer reports;
    reports.setInterval(20);
    QObject::connect(&reports, &QTimer::timeout, [this] {
        machine.act([](FakeMachineCore& core) { return core.reportStatus(); });
    });
    reports.start();
    minutePerRecord = false;
    bool connectingShown = false;
    bool decompressionShown = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!page)
            page = window ? window->findChild<ControlWidget*>() : nullptr;
        if (!page)
            return;
        connectingShown = connectingShown ||
                          (page->initProgressDialog() && page->initProgressDialog()->isVisible());
    });
    look.start();
    ASSERT_TRUE(connectAndOpen());
    EXPECT_TRUE(connectingShown) << "the start-up's dialog rose";
    EXPECT_EQ(page->initProgressDialog(), nullptr);
    EXPECT_FALSE(page->devicesDialog()->isVisible());

    // The unpacking's dialog, seen after the page took each of its lines.
    QObject::connect(page->machineController(), &MachineController::sigResponseGCodesUpLoadFileInfo,
                     window, [&](const std::string& line) {
                         if (line.find("decompart =") != std::string::npos)
                             decompressionShown =
                                 decompressionShown || (page->decompressDialog() &&
                                                        page->decompressDialog()->isVisible());
                     });
    machine.withCore([&](FakeMachineCore& core) { core.setPlayPlan(movesThenNotes()); });
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(pumpUntil("the play", [&] { return machineGot("play "); }));
    ASSERT_TRUE(pumpUntil("the job on the panel", [&] { return panel->isRun(); }));
    EXPECT_TRUE(decompressionShown) << "the unpacking's dialog rose";
    for (QProgressDialog* dialog : {page->transferProgressDialog(), page->decompressDialog()}) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(machine.verdicts().size(), 1u);
    EXPECT_FALSE(byhand::onScreen(panelWizard(*panel)));
    reports.stop();
    look.stop();
}

// The link pulled in the middle of a job: a box says where the job stood,
// that what the machine does now is not known and that the job stays
// loaded, and the read-outs keep that progress rather than reading 0 %,
// with no finished box. The reconnection runs on the link's own clock,
// which the test moves to the first attempt.
TEST_F(LinkLostMidJob, TheBoxesSayWhatIsKnownAndTheJobStaysLoaded)
{
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(pullTheLinkMidJob());
    const QString shown = shownAtLoss;
    const QString lines = linesAtLoss;
    const QPointer<QDialog> lost = panelProgress(*panel).linkNoticeBox();
    EXPECT_TRUE(saveWithBox(window, lost, "device-link-lost"));
    const QString said = textIn(lost);
    const QString line = lines.section(QLatin1Char('/'), 0, 0);
    const QString total = lines.section(QLatin1Char('/'), 1, 1);
    EXPECT_TRUE(said.contains(
        QStringLiteral("\"timed.nc\", at %1 (line %2 of %3)").arg(shown, line, total)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("is not known"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("The job stays loaded"))) << said.toStdString();
    EXPECT_FALSE(lost->isModal());
    EXPECT_EQ(textOf("lblProgressValue"), shown) << "the last progress, not 0 %";
    EXPECT_EQ(panelProgress(*panel).jobFinishedBox(), nullptr) << "no end was reported";
}

namespace {

// How the link comes back: within the reconnection's tries or, once they
// have run out, by hand through the device list; and whether the machine
// still plays the job then or ended it on its own meanwhile (a reset at
// its panel, a power cut).
struct LinkBackCase
{
    const char* name;
    bool triesRunOut;
    bool stillPlaying;
};

class LinkLostMidJobBack : public JobEndRoad, public ::testing::WithParamInterface<LinkBackCase>
{
protected:
    int playsSent() const
    {
        const std::vector<std::string> lines = machine.lines();
        return int(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("play ", 0) == 0;
        }));
    }
    // Whether a line of the panel's console holds `text`.
    bool consoleSays(const QString& text) const
    {
        const auto* console = panel->findChild<DisplayGCodeMDIWdg*>();
        if (!console)
            return false;
        const QVector<MdiLogEntry>& entries = console->logEntries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const MdiLogEntry& entry) { return entry.text.contains(text); });
    }
};

const LinkBackCase kLinkBackCases[] = {
    {"WithinTheTriesStillPlaying", false, true},
    {"WithinTheTriesJobEnded", false, false},
    {"ByHandJobEnded", true, false},
    {"ByHandStillPlaying", true, true},
};

} // namespace

// The link pulled in the middle of a job and the machine back on the
// network: once the link is up again the machine's status comes back by
// itself, and a box says what became of the job. One the machine still
// runs is followed on; one it no longer runs reads as interrupted at its
// last progress (never a silent 0 %), with what the machine did since the
// loss unknown, and stays loaded to start again. The reconnection's tries
// run on the link's clock, which the test moves; the status polls need no
// move of it.
TEST_P(LinkLostMidJobBack, StatusResumesAndTheBoxSaysWhereTheJobStands)
{
    const LinkBackCase& how = GetParam();
    ASSERT_TRUE(connectAndOpen());
    int records = 0;
    QObject::connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, window,
                     [&records](const CNCStatus&) { ++records; });
    ASSERT_TRUE(pullTheLinkMidJob());
    const QString shown = shownAtLoss;
    const QString lines = linesAtLoss;
    if (how.triesRunOut) {
        // Every try fails; the page then takes the link for gone.
        ASSERT_TRUE(pumpUntil("the tries run out and the page without its machine", [&] {
            linkClock->advance(100);
            return !page->machineController()->ioThreadRunning();
        }));
        EXPECT_NE(linkBoxNamed("JobLinkLostBox"), nullptr) << "the loss is still said";
    }
    if (!how.stillPlaying)
        machine.withCore([](FakeMachineCore& core) { core.endPlayUnreported(); });
    ASSERT_TRUE(
        machine.startTcpAt(network.machineIp().toStdString(), KnownMachineNetwork::kMachinePort));
    const int before = records;
    if (how.triesRunOut) {
        ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    } else {
        const int64_t back = linkClock->now();
        ASSERT_TRUE(pumpUntil("the next try", [&] {
            linkClock->advance(100);
            return link->isConnected();
        }));
        EXPECT_LT(linkClock->now() - back, 20000);
    }
    ASSERT_TRUE(pumpUntil("the status after the reconnection",
                          [&] { return link->isConnected() && records > before + 1; }));
    ASSERT_TRUE(pumpUntil("the link-back box", [&] { return linkBoxNamed("JobLinkBackBox"); }));
    const QPointer<QDialog> box = linkBoxNamed("JobLinkBackBox");
    const QString said = textIn(box);
    EXPECT_TRUE(saveWithBox(window, box, (std::string("device-link-back-") + how.name).c_str()));
    if (how.stillPlaying) {
        EXPECT_TRUE(said.contains(QLatin1String("still running the job \"timed.nc\"")))
            << said.toStdString();
        EXPECT_TRUE(consoleSays(QStringLiteral("still running the job \"timed.nc\"")));
        ASSERT_TRUE(pumpUntil("the progress followed on", [&] {
            return panel->isRun() && textOf("lblGCodePlayLines") != lines;
        }));
        return;
    }
    const QString line = lines.section(QLatin1Char('/'), 0, 0);
    const QString total = lines.section(QLatin1Char('/'), 1, 1);
    EXPECT_TRUE(said.contains(QLatin1String("not running the job \"timed.nc\" any more")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("at %1 (line %2 of %3)").arg(shown, line, total)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("is not known"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("The job stays loaded"))) << said.toStdString();
    // The console keeps the loss and the interruption once the box is gone.
    EXPECT_TRUE(
        consoleSays(QStringLiteral("Link lost during the job \"timed.nc\" at %1").arg(shown)));
    EXPECT_TRUE(consoleSays(QStringLiteral("\"timed.nc\" was interrupted at %1").arg(shown)));
    // Later records change nothing of that.
    const int seen = records;
    ASSERT_TRUE(pumpUntil("more status", [&] { return records > seen + 2; }));
    EXPECT_EQ(textOf("lblProgressValue"), shown) << "the last progress, not a silent 0 %";
    EXPECT_EQ(panelProgress(*panel).jobFinishedBox(), nullptr) << "no end was reported";
    EXPECT_EQ(byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))),
              QStringLiteral("timed.nc"));
    // The job starts again from the panel. After a new start-up the card's
    // listing holds the job's file: the upload asks, and Overwrite sends it.
    ASSERT_TRUE(byhand::click(box, QStringLiteral("Ok")));
    script.dropUnused();
    if (how.triesRunOut)
        script.act([](QDialog& question, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(question, QStringLiteral("Overwrite"));
        });
    const int plays = playsSent();
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(pumpUntil("the job played again", [&] { return playsSent() > plays; }));
}

INSTANTIATE_TEST_SUITE_P(LinkLostMidJob, LinkLostMidJobBack, ::testing::ValuesIn(kLinkBackCases),
                         [](const ::testing::TestParamInfo<LinkBackCase>& info) {
                             return std::string(info.param.name);
                         });
