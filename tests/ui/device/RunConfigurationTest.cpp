// Starting a job from the Device page, against the fake machine over
// loopback TCP with the page's timers on a test clock: the upload of the
// local job and the wait for it (and for the machine's decompression),
// the tool confirmation of the models that need it, the preparation line,
// the queued tool change and "play", in the order the machine needs them,
// and the refusals: a second run while one waits, a machine that never
// reports the end, a preparation outside the travel range, and a probed
// job whose top would pass the top of the Z travel.

#include "machine/control/ConnectionManager.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CommandNumberText.h"
#include "machine/transfer/FileTransferManager.h"
#include "machine/transport/TransState.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstddef>

namespace {

using namespace pageonfake;
using testwait::pumpUntil;

class RunConfiguration : public DevicePageOnFake
{
protected:
    void SetUp() override
    {
        DevicePageOnFake::SetUp();
        // The safety manager keeps its limits in a file between runs.
        for (const char* axis : {"X", "Y"})
            page->machineController()->safetyManager()->setAxisLimit(QString::fromLatin1(axis),
                                                                     -10000, 10000);
    }
    void TearDown() override
    {
        // A test may have closed the page.
        for (const char* axis : {"X", "Y"})
            if (page)
                page->machineController()->safetyManager()->setAxisLimit(QString::fromLatin1(axis),
                                                                         -10000, 10000);
        DevicePageOnFake::TearDown();
    }
    QString writeJob(const QString& name, int bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // Whole lines, and a comment to make up the size: a line cut in
        // two ("G1 X") is a job that cannot be read, which Run refuses.
        // The fake's work zero is its machine zero, the table's +X end: the
        // job runs towards the table.
        QByteArray text = "G0 X-1\nG1 X-2 F100\n";
        const QByteArray line = "G1 X-3 F100\n";
        while (text.size() + line.size() <= bytes)
            text += line;
        if (text.size() < bytes)
            text += ";" + QByteArray(bytes - text.size() - 1, 'x');
        file.write(text);
        return path;
    }
    // The lines from the first that starts with `first` on.
    std::vector<std::string> linesFrom(const std::string& first) const
    {
        const std::vector<std::string> lines = machine.lines();
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(first, 0) == 0; });
        return std::vector<std::string>(at, lines.end());
    }
    int indexOf(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0)
                return int(i);
        return -1;
    }
    ::testing::AssertionResult settled()
    {
        page->machineController()->executeCommand("M400", false);
        return waitForLine("M400");
    }
    void run(const OperationRunConfig& config, bool buffer)
    {
        emit page->controlPanel()->sigRunConfig(config, buffer);
    }
    ::testing::AssertionResult useFileType(const char* type)
    {
        page->machineController()->connectionManager()->fileTransferManager()->setSqueezerPath(
            QString::fromUtf8(brenwick::test::squeezerProgramPath()));
        machine.withCore([&](fakemachine::FakeMachineCore& core) { core.setFileType(type); });
        machine.push(textFrame(0x90, std::string("ftype = ") + type));
        return pumpUntil("the file type", [&] {
            return CNCStateManager::getInstance().getFtype() == QLatin1String(type);
        });
    }
    void loadJob(const QString& path)
    {
        page->loadGCode(path);
        ASSERT_EQ(page->controlPanel()->getSelectLocalFilePath(), path);
        // The preview's busy dialog, where a GL context exists.
        boxes.boxes.clear();
    }

    QTemporaryDir dir;
};

OperationRunConfig withProbe()
{
    OperationRunConfig config;
    config.bZProbe = true;
    config.dProbeX = 1;
    config.dProbeY = 2;
    return config;
}

} // namespace

TEST_F(RunConfiguration, ASelectedFileIsPlayedWithoutAnotherUpload)
{
    loadJob(writeJob(QStringLiteral("job.nc"), 300));
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/job.nc");
    run(OperationRunConfig(), true);
    ASSERT_TRUE(pumpUntil("the run line", [&] { return indexOf("buffer M495") >= 0; }));
    std::string line = machine.lines()[size_t(indexOf("buffer M495"))];
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    EXPECT_EQ(line.substr(line.size() - 2), "P1") << line;
    clock->advance(99);
    ASSERT_TRUE(settled());
    EXPECT_LT(indexOf("play "), 0);
    clock->advance(1);
    ASSERT_TRUE(waitForLine("play /sd/gcodes/job.nc"));
    EXPECT_TRUE(machine.verdicts().empty());
    EXPECT_LT(indexOf("buffer M6T"), 0);
}

TEST_F(RunConfiguration, TheLocalJobIsUploadedAndThenPlayed)
{
    ASSERT_TRUE(useFileType("lz"));
    // 4096 bytes travel plain: the transfer's success ends the wait.
    loadJob(writeJob(QStringLiteral("job.nc"), 4096));
    run(OperationRunConfig(), true);
    ASSERT_EQ(machine.verdicts().size(), 1u);
    EXPECT_EQ(machine.verdicts()[0].path, "/sd/gcodes/job.nc");
    EXPECT_FALSE(page->runUploadPending());
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/job.nc");
    ASSERT_TRUE(pumpUntil("the run line", [&] { return indexOf("buffer M495") >= 0; }));
    clock->advance(100);
    ASSERT_TRUE(waitForLine("play /sd/gcodes/job.nc"));
    EXPECT_LT(indexOf("buffer M495"), indexOf("play /sd/gcodes/job.nc"));

    // Run again: the machine holds it now.
    run(OperationRunConfig(), true);
    clock->advance(100);
    ASSERT_TRUE(settled());
    EXPECT_EQ(machine.verdicts().size(), 1u);
}

TEST_F(RunConfiguration, ACompressedJobWaitsForTheMachinesDecompression)
{
    ASSERT_TRUE(useFileType("lz"));
    loadJob(writeJob(QStringLiteral("big.nc"), 5000));
    MachineController* controller = page->machineController();
    bool secondRunRefused = false;
    bool dialogRose = false;
    // Once the file is across, the machine unpacks it and says so; the
    // user meanwhile presses Run again.
    machine.withCore([](fakemachine::FakeMachineCore& core) { core.setDecompressionHeld(true); });
    QObject::connect(controller, &MachineController::sigTransferFinished, page.get(),
                     [&](TransState state, const QString&, bool isUpload) {
                         if (!isUpload || state != UploadSuccess)
                             return;
                         EXPECT_TRUE(page->runUploadPending());
                         run(OperationRunConfig(), true);
                         secondRunRefused =
                             !boxes.boxes.empty() &&
                             boxes.boxes.back().text == "A job is already being prepared.";
                         machine.act([](fakemachine::FakeMachineCore& core) {
                             return core.releaseDecompression();
                         });
                     });
    QObject::connect(controller, &MachineController::sigResponseGCodesUpLoadFileInfo, page.get(),
                     [&](const std::string& line) {
                         if (line.rfind("decompart = 1", 0) == 0)
                             dialogRose =
                                 page->decompressDialog() && page->decompressDialog()->isVisible();
                     });
    run(OperationRunConfig(), true);
    EXPECT_TRUE(secondRunRefused);
    EXPECT_TRUE(dialogRose);
    ASSERT_EQ(machine.verdicts().size(), 1u);
    EXPECT_EQ(machine.verdicts()[0].path, "/sd/gcodes/big.nc.lz");
    EXPECT_TRUE(machine.verdicts()[0].md5Match);
    EXPECT_FALSE(page->runUploadPending());
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/big.nc");
    ASSERT_NE(page->decompressDialog(), nullptr);
    EXPECT_FALSE(page->decompressDialog()->isVisible());
    ASSERT_TRUE(pumpUntil("the run line", [&] { return indexOf("buffer M495") >= 0; }));
    clock->advance(100);
    ASSERT_TRUE(waitForLine("play /sd/gcodes/big.nc"));
}

TEST_F(RunConfiguration, AMachineThatNeverReportsTheEndFailsTheWait)
{
    ASSERT_TRUE(useFileType("lz"));
    loadJob(writeJob(QStringLiteral("big.nc"), 5000));
    machine.withCore([](fakemachine::FakeMachineCore& core) { core.setDecompressionHeld(true); });
    QObject::connect(page->machineController(), &MachineController::sigTransferFinished, page.get(),
                     [&](TransState state, const QString&, bool isUpload) {
                         if (isUpload && state == UploadSuccess)
                             QTimer::singleShot(0, page.get(), [&] { clock->advance(120000); });
                     });
    run(OperationRunConfig(), true);
    EXPECT_FALSE(page->runUploadPending());
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "The machine did not report the end of the upload.");
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
    clock->advance(1000);
    ASSERT_TRUE(settled());
    EXPECT_LT(indexOf("buffer M495"), 0);
    EXPECT_LT(indexOf("play "), 0);
}

// The window may close while a run waits for the machine's decompression:
// the wait ends with the page, and the run stops without touching it.
TEST_F(RunConfiguration, APageClosedDuringTheUploadWaitEndsTheRun)
{
    ASSERT_TRUE(useFileType("lz"));
    loadJob(writeJob(QStringLiteral("big.nc"), 5000));
    machine.withCore([](fakemachine::FakeMachineCore& core) { core.setDecompressionHeld(true); });
    bool closedWhileWaiting = false;
    QObject::connect(page->machineController(), &MachineController::sigTransferFinished, page.get(),
                     [&](TransState state, const QString&, bool isUpload) {
                         if (!isUpload || state != UploadSuccess)
                             return;
                         closedWhileWaiting = page->runUploadPending();
                         QTimer::singleShot(0, [&] { page.reset(); });
                     });
    run(OperationRunConfig(), true);
    EXPECT_TRUE(closedWhileWaiting);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "");
    EXPECT_LT(indexOf("buffer M495"), 0);
    EXPECT_LT(indexOf("play "), 0);
}

TEST_F(RunConfiguration, TheProbeInTheSpindleIsConfirmedOnOv1Only)
{
    loadJob(writeJob(QStringLiteral("job.nc"), 300));
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/job.nc");
    // OV1 with the probe in: "Change Tool" declares tool 1 before the line.
    ASSERT_TRUE(report(statusLine("Idle", kOv1, "|T:0,0")));
    run(withProbe(), false);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tool Confirmation");
    EXPECT_EQ(boxes.boxes[0].text,
              "Confirm that the current spindle tool is the probe.Click the button below only "
              "after verification. If not, change to the probe first.");
    EXPECT_EQ(boxes.boxes[0].buttons, (QStringList{"Probe Confirmed", "Change Tool"}));
    ASSERT_TRUE(pumpUntil("the run line", [&] { return indexOf("M495") >= 0; }));
    ASSERT_GE(indexOf("M493.2T1"), 0);
    EXPECT_LT(indexOf("M493.2T1"), indexOf("M495"));
    // A preparation on its own never plays.
    clock->advance(1000);
    ASSERT_TRUE(settled());
    EXPECT_LT(indexOf("play "), 0);
    EXPECT_LT(indexOf("buffer M495"), 0);

    // Another tool in the spindle, or a model without the check: no dialog.
    struct Case
    {
        int model;
        const char* tool;
    };
    for (const Case& c : {Case{kOv1, "3"}, Case{kQb1, "0"}, Case{kDv1, "0"}, Case{kDv1Atc, "0"}}) {
        SCOPED_TRACE(c.model);
        boxes.boxes.clear();
        ASSERT_TRUE(report(statusLine("Idle", c.model, std::string("|T:") + c.tool + ",0")));
        run(withProbe(), false);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

TEST_F(RunConfiguration, ABufferedLevellingQueuesTheToolBackThenPlays)
{
    loadJob(writeJob(QStringLiteral("job.nc"), 300));
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/job.nc");
    ASSERT_TRUE(report(statusLine("Idle", kOv1, "|T:2,0")));
    OperationRunConfig config = withProbe();
    config.bAutoLevel = true;
    config.dXMax = 20;
    config.dYMax = 10;
    run(config, true);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_TRUE(pumpUntil("the queued tool", [&] { return indexOf("buffer M6T2") >= 0; }));
    clock->advance(100);
    ASSERT_TRUE(waitForLine("play /sd/gcodes/job.nc"));
    const int line = indexOf("buffer M495");
    ASSERT_GE(line, 0);
    EXPECT_NE(machine.lines()[size_t(line)].find("O0F0A20B10I5J5H5"), std::string::npos)
        << machine.lines()[size_t(line)];
    EXPECT_LT(line, indexOf("buffer M6T2"));
    EXPECT_LT(indexOf("buffer M6T2"), indexOf("play /sd/gcodes/job.nc"));
}

TEST_F(RunConfiguration, APreparationOutsideTheTravelRangeSendsNothing)
{
    loadJob(writeJob(QStringLiteral("job.nc"), 300));
    page->machineController()->safetyManager()->setAxisLimit(QStringLiteral("X"), 0, 10);
    OperationRunConfig config = withProbe();
    config.dXMax = 50;
    config.dYMax = 5;
    run(config, true);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The program at the current work origin lies outside the machine's travel range. "
              "The preparation was not started.");
    clock->advance(1000);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(machine.verdicts().empty());
    EXPECT_LT(indexOf("buffer M495"), 0);
    EXPECT_LT(indexOf("play "), 0);
}

TEST_F(RunConfiguration, AnotherFilesReportLeavesTheWaitRunning)
{
    ASSERT_TRUE(useFileType("lz"));
    loadJob(writeJob(QStringLiteral("big.nc"), 9000));
    MachineController* controller = page->machineController();
    // The machine's last block line carries its success report.
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.setDecompressionHeld(true);
        core.setDecompressionSuccessJoined(true);
    });
    bool waitedOn = false;
    QObject::connect(controller, &MachineController::sigTransferFinished, page.get(),
                     [&](TransState state, const QString&, bool isUpload) {
                         if (isUpload && state == UploadSuccess)
                             machine.push(textFrame(0x90, "upload success: /sd/gcodes/other.nc"));
                     });
    QObject::connect(controller, &MachineController::sigResponseGCodesUpLoadFileInfo, page.get(),
                     [&](const std::string& line) {
                         if (line.find("other.nc") == std::string::npos)
                             return;
                         waitedOn = page->runUploadPending();
                         machine.act([](fakemachine::FakeMachineCore& core) {
                             return core.releaseDecompression();
                         });
                     });
    run(OperationRunConfig(), true);
    EXPECT_TRUE(waitedOn);
    EXPECT_FALSE(page->runUploadPending());
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), "/sd/gcodes/big.nc");
    EXPECT_TRUE(asked().empty());
    ASSERT_TRUE(pumpUntil("the run line", [&] { return indexOf("buffer M495") >= 0; }));
    clock->advance(100);
    ASSERT_TRUE(waitForLine("play /sd/gcodes/big.nc"));
    // The machine plays what it unpacked.
    EXPECT_TRUE(machine.waitFor(
        [](const fakemachine::FakeMachineCore& core) { return core.play().active(); }));
}

// With the Z probe, Z 0 is set where the probe touches the work, at or
// below where the tool stands: a run that plays the job holds the job's
// top (5 mm above its Z 0) to the top of the Z travel from there. Its
// closing G28 goes to machine zero under any Z 0, inside the travel,
// wherever the work zero stood before. A probe or a levelling on its own
// plays nothing and goes out from any height: the job is held to the Z
// origin it then has when it is run.
TEST_F(RunConfiguration, AProbedJobsTopIsHeldToTheZTravelOnlyWhenTheJobPlays)
{
    const QString path = dir.filePath(QStringLiteral("rising.nc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G0 Z5\nG0 X-1\nG1 Z-1 F100\nG1 X-3\nG0 Z5\nG28\nM2\n");
    }
    loadJob(path);
    CNCStateManager::getInstance().setStrSelectFilePath("/sd/gcodes/rising.nc");
    struct Case
    {
        const char* name;
        bool level;    // levelling rather than the Z probe alone
        bool buffered; // the job plays after the preparation
        double z;      // machine Z the tool stands at
        double workZ;  // where it stands over the present work zero
        const char* refusal;
    };
    const Case cases[] = {
        {"a probe alone at the top", false, false, 0.0, 0.0, nullptr},
        {"a levelling alone at the top", true, false, 0.0, 0.0, nullptr},
        {"a probed run at the top", false, true, 0.0, 0.0,
         "Job refused: Z could leave its travel range (-100.000 to 0.000 mm) by 5.000 mm, "
         "reaching 5.000 mm: the Z probe sets the job's Z 0 where it touches the stock, at or "
         "below the tool's height now (machine Z 0.000 mm), and the job rises 5.000 mm above "
         "it. Lower the tool toward the stock before Run, or lower the job's clearance height."},
        {"a probed run at the top over a low work zero", false, true, -2.0, 58.0,
         "Job refused: Z could leave its travel range (-100.000 to 0.000 mm) by 3.000 mm, "
         "reaching 3.000 mm: the Z probe sets the job's Z 0 where it touches the stock, at or "
         "below the tool's height now (machine Z -2.000 mm), and the job rises 5.000 mm above "
         "it. Lower the tool toward the stock before Run, or lower the job's clearance height."},
        {"a probed run just low enough", false, true, -5.0, -5.0, nullptr},
        {"a probed run over a low work zero", false, true, -50.0, 10.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = command_number::fixedDecimals(c.z, 3);
        const std::string work = command_number::fixedDecimals(c.workZ, 3);
        ASSERT_TRUE(report("<Idle|MPos:0,0," + at + ",0|WPos:0,0," + work +
                           ",0|C:" + std::to_string(kDv1) + ",0,0,0>"));
        const std::size_t before = machine.lines().size();
        const auto sentSince = [&](const std::string& start) {
            const std::vector<std::string> lines = machine.lines();
            return std::any_of(lines.begin() + std::ptrdiff_t(before), lines.end(),
                               [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        };
        boxes.boxes.clear();
        OperationRunConfig config = withProbe();
        config.bAutoLevel = c.level;
        config.dXMin = -3;
        config.dXMax = -1;
        run(config, c.buffered);
        if (c.refusal) {
            ASSERT_EQ(asked().size(), 1u);
            EXPECT_EQ(asked().front().text.toStdString(), c.refusal);
            clock->advance(1000);
            ASSERT_TRUE(settled());
            EXPECT_FALSE(sentSince("M495"));
            EXPECT_FALSE(sentSince("buffer M495"));
            EXPECT_FALSE(sentSince("play "));
            continue;
        }
        EXPECT_TRUE(asked().empty()) << asked().front().text.toStdString();
        const std::string line = c.buffered ? "buffer M495" : "M495";
        ASSERT_TRUE(pumpUntil("the probe line", [&] { return sentSince(line); }));
        clock->advance(1000);
        if (c.buffered) {
            EXPECT_TRUE(
                pumpUntil("the play", [&] { return sentSince("play /sd/gcodes/rising.nc"); }));
            continue;
        }
        ASSERT_TRUE(settled());
        EXPECT_FALSE(sentSince("play ")) << "a preparation on its own never plays";
    }
}
