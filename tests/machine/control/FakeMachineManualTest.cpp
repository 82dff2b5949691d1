// The fake machine's own program, started with nothing but its link, as a
// person trying the Device page by hand starts it: the controller gets
// through its start-up sequence, lists the job folder, jogs (and sees the
// position move), uploads a job and plays it, over loopback TCP and over the program's pseudo
// terminal. Its report at the end names what it received.
#include "machine/control/ConnectionManager.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/machine/control/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using namespace controller_test;

// Picks two things for a run: the option the program is started with, and the ConnectionType the
// controller opens. Pty goes with SerialPort, because the pseudo terminal is opened by its device
// path like a serial port.
enum class ManualLink { Tcp, Pty };

class FakeMachineManual : public ::testing::TestWithParam<ManualLink>
{
protected:
    // A failed ASSERT returns from the test body at once, so the controller and the program may
    // both still be alive here. This is the cleanup that runs either way.
    ~FakeMachineManual() override
    {
        // The controller goes first, so it is no longer using the link when the program at the
        // other end is killed.
        controller.reset();
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            // kill() does not wait for the process to go; this wait does, so the QProcess member
            // is not destroyed with a live child.
            program.waitForFinished();
        }
        // The state manager is one object for the whole test program, so what this machine
        // reported would otherwise still be there for the next test.
        CNCStateManager::getInstance().reset();
    }

    // Starts the program and reads where it serves from its first line.
    testing::AssertionResult startProgram(const QStringList& arguments)
    {
        program.setProgram(QStringLiteral(FAKE_MACHINE_PROGRAM));
        program.setArguments(arguments);
        program.start();
        if (!program.waitForStarted())
            return testing::AssertionFailure() << "the fake machine did not start";
        // The line is awaited by pumping events rather than by blocking. If it does not come, the
        // program's error output is added to the failure, which is where a bad option would show.
        if (auto line =
                pumpUntil("the fake machine's first line", [&] { return program.canReadLine(); });
            !line)
            return line << " " << program.readAllStandardError().toStdString();
        // Takes the first line alone. What the program prints later stays buffered in the QProcess
        // until stopProgram() reads it.
        firstLine = QString::fromUtf8(program.readLine()).trimmed();
        return testing::AssertionSuccess();
    }
    // Ends the program as a person does, with an interrupt, and gives what
    // it printed after its first line.
    QString stopProgram()
    {
        // On Unix terminate() sends SIGTERM. The program has to catch it and leave by itself with
        // code 0; dying of the signal would give CrashExit in the check below.
        program.terminate();
        // EXPECT and not ASSERT, since ASSERT needs a function returning void and this one returns
        // the report.
        EXPECT_TRUE(pumpUntil("the fake machine's end",
                              [&] { return program.state() == QProcess::NotRunning; }));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        return QString::fromUtf8(program.readAllStandardOutput());
    }

    // Declared first, so it is in place before the controller is built and is destroyed after it.
    PrivateHome home;
    QProcess program;
    QString firstLine;
    // Held by pointer so that the test can end the controller while the program still runs, and
    // read the program's report afterwards.
    std::unique_ptr<MachineController> controller = std::make_unique<MachineController>();
};

TEST_P(FakeMachineManual, ConnectsBrowsesJogsUploadsAndPlaysWithTheProgramsOwnReplies)
{
    CNCStateManager::getInstance().reset();
    const bool tcp = GetParam() == ManualLink::Tcp;
    ASSERT_TRUE(startProgram({tcp ? QStringLiteral("--tcp") : QStringLiteral("--pty")}));
    const QRegularExpression where(tcp ? QStringLiteral("^listening on (127\\.0\\.0\\.1:\\d+)$")
                                       : QStringLiteral("^serial line at (/dev/\\S+)$"));
    const QRegularExpressionMatch match = where.match(firstLine);
    ASSERT_TRUE(match.hasMatch()) << firstLine.toStdString();

    ConnectionManager::Timing timing;
    timing.destructionSleepMs = 5;
    controller->connectionManager()->setTiming(timing);
    // Attached before open(), so a result that comes early is not missed.
    SequenceRecorder sequence(*controller);
    ASSERT_TRUE(controller->open(tcp ? ConnectionType::WiFi : ConnectionType::SerialPort,
                                 match.captured(1).toStdString()));
    // A true from open() does not mean the start-up sequence is through. Its outcome comes later
    // as a pair: success first, then the text that explains a failure.
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return !sequence.results.empty(); }));
    ASSERT_TRUE(sequence.results.front().first) << sequence.results.front().second.toStdString();
    const MachineInfo& info = CNCStateManager::getInstance().getCurrentStatus().info;
    EXPECT_EQ(info.modelCode, 2);

    // The job folder lists, empty.
    FileSystemNetworkManager* files = controller->fileSystemManager();
    bool listed = false;
    QObject::connect(files, &FileSystemNetworkManager::fileListReceived,
                     [&](const DirectoryListing& listing) {
                         // Tells an empty listing from no listing: the folder holds no files, so a
                         // count of 0 alone would not show that an answer came.
                         listed = true;
                         EXPECT_EQ(listing.fileCount, 0);
                     });
    files->listDirectory("/sd/gcodes", true);
    ASSERT_TRUE(pumpUntil("the job folder's listing", [&] { return listed; }));

    // A jog moves the reported position, as it would on a machine.
    double reportedX = 0;
    QObject::connect(controller.get(), &MachineController::sigStatusDataReceived,
                     [&](const CNCStatus& status) { reportedX = status.machinePos.x; });
    // Direction and distance are separate arguments: "X-" with 1 becomes the "G0 X-1.000000"
    // looked for in the report, and takes X from 0 to -1.
    controller->motionController()->jog(std::string("X-"), 1, false);
    ASSERT_TRUE(pumpUntil("the jog in the status", [&] { return reportedX == -1.0; }));

    // A job goes up and plays; the status reports follow the play.
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString job = local.filePath(QStringLiteral("square.nc"));
    ASSERT_TRUE(writeFile(job, "G90\nG1 X10 F600\nG1 Y10\nG1 X0\nG1 Y0\n"));
    // -1 stands for "not finished". The wait below ends on any state from 0 up, a failed upload
    // included, and the check after it then tells which state it was.
    int uploadState = -1;
    QObject::connect(controller->connectionManager(), &ConnectionManager::sigTransferFinished,
                     [&](TransState state, const QString&, bool) { uploadState = state; });
    ASSERT_TRUE(
        controller->connectionManager()->uploadFiles(job, QStringLiteral("/sd/gcodes/square.nc")));
    ASSERT_TRUE(pumpUntil("the upload's end", [&] { return uploadState >= 0; }));
    ASSERT_EQ(uploadState, UploadSuccess);
    bool playing = false;
    // Latches on the first report that says playing, so a later report from after the job's end
    // cannot take it back before the wait looks.
    QObject::connect(controller.get(), &MachineController::sigStatusDataReceived,
                     [&](const CNCStatus& status) { playing = playing || status.playing; });
    files->playFile("/sd/gcodes/square.nc");
    ASSERT_TRUE(pumpUntil("a status report of the play", [&] { return playing; }));

    // Closes the link from the controller's side before the program is stopped, so the program's
    // end is not seen as a lost connection. It also ends the connections whose lambdas write to
    // this function's locals.
    controller.reset();
    const QString report = stopProgram();
    // Checks the other end of the link: that the listing, the jog and the play arrived as these
    // texts, and that the uploaded bytes gave the expected md5.
    for (const char* line :
         {"received: ls -l -e -s /sd/gcodes", "received: G0 X-1.000000",
          "received: play /sd/gcodes/square.nc", "upload /sd/gcodes/square.nc: md5 match"})
        EXPECT_TRUE(report.contains(QLatin1String(line))) << line << "\n" << report.toStdString();
}

TEST(FakeMachineManualOptions, FramesOfAnyTypeReplaceTheStandardAnswer)
{
    // A machine in alarm, answering the status poll with a typed frame.
    PrivateHome home;
    CNCStateManager::getInstance().reset();
    QProcess program;
    // The option's value reads command=type:text. Here the command is "?", the type is 81 and the
    // rest is the status report sent back for it.
    program.start(QStringLiteral(FAKE_MACHINE_PROGRAM),
                  {QStringLiteral("--tcp"), QStringLiteral("--frame"),
                   QStringLiteral("?=81:<Alarm|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0|H:13>")});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(pumpUntil("the first line", [&] { return program.canReadLine(); }));
    const QString first = QString::fromUtf8(program.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith(QLatin1String("listening on "))) << first.toStdString();
    {
        // The inner block ends the controller before the program is terminated, the same order as
        // in the test above.
        MachineController controller;
        CNCState state = CNCState::Unknown;
        QObject::connect(&controller, &MachineController::sigStatusDataReceived,
                         [&](const CNCStatus& status) { state = status.state; });
        // "listening on " is 13 characters long, so mid(13) starts at the address.
        ASSERT_TRUE(controller.open(ConnectionType::WiFi, first.mid(13).toStdString()));
        ASSERT_TRUE(pumpUntil("the alarm", [&] { return state == CNCState::Alarm; }));
    }
    program.terminate();
    ASSERT_TRUE(pumpUntil("the end", [&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitCode(), 0);

    // A frame option without a type is refused with the usage.
    QProcess refused;
    refused.start(QStringLiteral(FAKE_MACHINE_PROGRAM),
                  {QStringLiteral("--tcp"), QStringLiteral("--frame"), QStringLiteral("?=<Idle>")});
    // start() leaves the process in the Starting state, so this does not pass before the program
    // has had its run.
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return refused.state() == QProcess::NotRunning; }));
    // "?=<Idle>" has no "type:" before its text. Code 2 sets this refusal apart from the 0 of a
    // normal end.
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(refused.readAllStandardError().contains("usage: fake_machine"));
    CNCStateManager::getInstance().reset();
}

INSTANTIATE_TEST_SUITE_P(Links, FakeMachineManual,
                         ::testing::Values(ManualLink::Tcp, ManualLink::Pty),
                         [](const ::testing::TestParamInfo<ManualLink>& info) {
                             // Names the runs "Tcp" and "Pty"; without a name function they would
                             // appear as 0 and 1.
                             return info.param == ManualLink::Tcp ? std::string("Tcp")
                                                                  : std::string("Pty");
                         });

} // namespace
