// The vision-calibration download over a scripted connection: the file
// checks, the two steps inside and outside the initial sequence, their
// progress and every way they fail.
#include "machine/control/VisionCalibrationCheck.h"
#include "tests/machine/control/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace controller_test;
namespace vc = vision_calibration;

// Tests the rules that two calibration JSON files must meet, then the controller's two-step
// download of them. No machine answers: a test writes the local file the download would have left
// and then calls the controller's transfer callbacks itself. The file has to be in place before
// the success callback, because its contents decide the outcome. Step 2 is requested from the
// event loop, so tests pump it before looking at the next download. Outcomes collect in the
// fixture's ready list, while the builders below supply accepted objects that the table cases
// spoil one field at a time.
QJsonArray numbers(int count)
{
    QJsonArray array;
    // The values are 0, 0.5, 1.0 and so on, so numbers(9) ends at 4.0. The cases vary the length
    // of an array, not its contents.
    for (int i = 0; i < count; ++i)
        array.append(i * 0.5);
    return array;
}

// Accepted as it stands. K has nine numbers and D five; the table shows that eight and four are
// refused. Returned by value, so an edit in one case can't reach the next.
QJsonObject validInput()
{
    return {{"schema_version", 1}, {"demo_only", false}, {"K", numbers(9)}, {"D", numbers(5)}};
}

// Accepted as it stands, with generation at 0, the lowest value the cases let through. A new
// required field must be added here too, or the unedited case and the download tests fail
// together.
QJsonObject validResult()
{
    return {{"schema_version", 1},
            {"param_version", 4},
            {"valid", true},
            {"demo_only", false},
            {"generation", 0},
            {"homography_view0", numbers(9)},
            {"homography_view1", numbers(9)},
            {"machine_xy_matrix", numbers(9)},
            {"captures", numbers(2)},
            {"measured_baseline_mm", 12.5}};
}

// The length of this text is not fixed anywhere; the size test measures it before padding.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

TEST(VisionCalibrationCheck, CameraParameters)
{
    using Edit = std::function<void(QJsonObject&)>;
    // The first case is the unedited control. For demo_only, the number 0 is refused just like
    // true or a missing field: it takes a real boolean false, not merely something falsy.
    const std::vector<std::pair<Edit, bool>> cases = {
        {[](QJsonObject&) {}, true},
        {[](QJsonObject& o) { o["D"] = numbers(4); }, false},
        {[](QJsonObject& o) { o["K"] = numbers(8); }, false},
        {[](QJsonObject& o) { o["demo_only"] = 0; }, false},
        {[](QJsonObject& o) { o["demo_only"] = true; }, false},
        {[](QJsonObject& o) { o.remove("demo_only"); }, false},
        {[](QJsonObject& o) { o.remove("schema_version"); }, false},
        {[](QJsonObject& o) { o["schema_version"] = 2; }, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A fresh object per case keeps the edits from adding up.
        QJsonObject input = validInput();
        cases[i].first(input);
        EXPECT_EQ(vc::cameraParametersValid(input), cases[i].second) << "case " << i;
    }
}

TEST(VisionCalibrationCheck, CalibrationResult)
{
    using Edit = std::function<void(QJsonObject&)>;
    // An array must have the exact length, not a minimum: three captures fail although two pass.
    // Types are strict as well, so the text "12.5" is no substitute for the number 12.5.
    // Generation is required but free to grow, with 0 and 7 passing and -1 failing.
    const std::vector<std::pair<Edit, bool>> cases = {
        {[](QJsonObject&) {}, true},
        {[](QJsonObject& o) { o.remove("generation"); }, false},
        {[](QJsonObject& o) { o["generation"] = 7; }, true},
        {[](QJsonObject& o) { o["generation"] = -1; }, false},
        {[](QJsonObject& o) { o["param_version"] = 3; }, false},
        {[](QJsonObject& o) { o.remove("valid"); }, false},
        {[](QJsonObject& o) { o["demo_only"] = 0; }, false},
        {[](QJsonObject& o) { o["captures"] = numbers(3); }, false},
        {[](QJsonObject& o) { o["machine_xy_matrix"] = numbers(6); }, false},
        {[](QJsonObject& o) { o["measured_baseline_mm"] = "12.5"; }, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        QJsonObject result = validResult();
        cases[i].first(result);
        EXPECT_EQ(vc::calibrationResultValid(result), cases[i].second) << "case " << i;
    }
}

// The bound is inclusive: a file of exactly kMaxFileBytes is still parsed, and one byte more gives
// an empty object. A missing file reads the same way, so callers need one check for both, and the
// required fields make that empty object fail validation.
TEST(VisionCalibrationCheck, ADownloadedFileOverSixteenMebibytesReadsAsUnusable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Valid files padded with spaces to the bound, and one byte past it.
    auto padded = [&](const QJsonObject& object, qint64 size) {
        QByteArray data = json(object);
        // Whitespace after the closing brace is legal JSON, so padding alters the size and nothing
        // else. The requested size must be at least the length of the JSON, or the count would be
        // negative.
        data.append(QByteArray(int(size - data.size()), ' '));
        QFile file(dir.filePath("VCalInput.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
        // The file closes when the lambda returns, which flushes the data before readObject opens
        // the path.
        return file.fileName();
    };
    EXPECT_EQ(vc::kMaxFileBytes, 16 * 1024 * 1024);
    EXPECT_TRUE(vc::cameraParametersValid(vc::readObject(padded(validInput(), vc::kMaxFileBytes))));
    EXPECT_TRUE(vc::readObject(padded(validInput(), vc::kMaxFileBytes + 1)).isEmpty());
    EXPECT_FALSE(
        vc::cameraParametersValid(vc::readObject(padded(validInput(), vc::kMaxFileBytes + 1))));
    EXPECT_TRUE(vc::readObject(dir.filePath("missing.json")).isEmpty());
}

// Adds to the scripted controller a record of each calibration outcome and a view of the downloads
// asked for.
class VisionCalibration : public ::testing::Test, protected ScriptedController
{
protected:
    // With context as receiver, the connection ends when context is destroyed. Declared after
    // ready, it goes first, so a signal sent while the controller is torn down can't reach a dead
    // vector.
    VisionCalibration()
    {
        QObject::connect(controller.get(), &MachineController::visionCalibrationFilesReady,
                         &context,
                         [this](bool ok, const QString& error) { ready.emplace_back(ok, error); });
    }
    MachineController& c() { return *controller; }
    // Returns a copy of the list, as pairs of remote path and local path, so a test can index it
    // while the link goes on recording.
    std::vector<std::pair<std::string, std::string>> downloads()
    {
        return link->with([](ScriptedConnection::State& s) { return s.downloads; });
    }
    QString local(const char* name) { return home.appDataFile(name); }
    // The n-th download asked for, once it has been.
    bool waitForDownload(size_t n)
    {
        // n counts from one, so once this returns true downloads()[n - 1] may be read.
        return pumpUntil("download " + std::to_string(n), [&] { return downloads().size() >= n; });
    }

    std::vector<std::pair<bool, QString>> ready;
    QObject context;
};

TEST_F(VisionCalibration, InsideTheSequenceOnACameraModel)
{
    SequenceRecorder sequence(c());
    // The sequence has a download of its own before calibration, so the camera file is the second
    // request, at index 1.
    ASSERT_TRUE(openAndAnswerFirstSteps(*this, 6));
    ASSERT_TRUE(waitForDownload(2));
    EXPECT_EQ(downloads()[1], std::make_pair(std::string("/sd/.VCal/VCalInput.json"),
                                             local("VCalInput.json").toStdString()));
    EXPECT_TRUE(sequence.results.empty()); // not before the download has ended

    ASSERT_TRUE(writeFile(local("VCalInput.json"), json(validInput())));
    // The third argument is the percentage; 150 on the next line is there to show that it is
    // capped at 100.
    c().onConnectionTransferProgress(1, 2, 50);
    c().onConnectionTransferProgress(2, 2, 150);
    c().onConnectionTransferFinished(DownloadSuccess, QString(), false);
    ASSERT_TRUE(waitForDownload(3));
    EXPECT_EQ(downloads()[2].first, "/sd/.VCal/VCalResult.json");
    ASSERT_TRUE(writeFile(local("VCalResult.json"), json(validResult())));
    c().onConnectionTransferProgress(2, 2, 100);
    c().onConnectionTransferFinished(DownloadSuccess, QString(), false);

    ASSERT_GE(sequence.progress.size(), 6u);
    // Earlier steps report progress as well, so the last six entries are compared. The size
    // assertion above keeps end() - 6 inside the vector.
    const std::vector<std::pair<QString, int>> tail(sequence.progress.end() - 6,
                                                    sequence.progress.end());
    // The first file fills 90 to 95 of the sequence's bar and the second 95 to 99. Half of the
    // first is 92.5, reported as 92; 100 is left for "Ready".
    const std::vector<std::pair<QString, int>> expected = {
        {"Downloading VCalInput.json... 0%", 90},    {"Downloading VCalInput.json... 50%", 92},
        {"Downloading VCalInput.json... 100%", 95},  {"Downloading VCalResult.json... 0%", 95},
        {"Downloading VCalResult.json... 100%", 99}, {"Ready", 100},
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(sequence.results, (std::vector<std::pair<bool, QString>>{{true, ""}}));
    EXPECT_EQ(ready, (std::vector<std::pair<bool, QString>>{{true, ""}}));

    // Answered from the checked files, without another transfer.
    c().ensureVisionCalibrationFiles();
    // No events are pumped in between, so the answer came within the call itself.
    EXPECT_EQ(ready.size(), 2u);
    EXPECT_TRUE(ready.back().first);
    EXPECT_EQ(downloads().size(), 3u);
}

TEST_F(VisionCalibration, FailureInsideTheSequenceStillEndsItSuccessfully)
{
    SequenceRecorder sequence(c());
    ConsoleRecorder console(c());
    ASSERT_TRUE(openAndAnswerFirstSteps(*this, 6));
    ASSERT_TRUE(waitForDownload(2));
    // Well-formed JSON that lacks the other required fields: the transfer succeeds and the content
    // check fails.
    ASSERT_TRUE(writeFile(local("VCalInput.json"), json(QJsonObject{{"schema_version", 1}})));
    c().onConnectionTransferFinished(DownloadSuccess, QString(), false);
    QCoreApplication::processEvents(); // a second step would be queued by now
    const QString error = "Invalid camera parameter JSON. Recognition is unavailable.";
    EXPECT_EQ(ready, (std::vector<std::pair<bool, QString>>{{false, error}}));
    EXPECT_TRUE(console.has(error, MdiError));
    EXPECT_EQ(downloads().size(), 2u); // step 2 never starts
    // Calibration is optional to the sequence: its error goes to the console and the ready signal,
    // not to the sequence's result.
    EXPECT_EQ(sequence.results, (std::vector<std::pair<bool, QString>>{{true, ""}}));
}

TEST_F(VisionCalibration, PreconditionsOfAnOwnRequest)
{
    c().ensureVisionCalibrationFiles();
    link->setConnected(true);
    // This flag stays set for the third request, whose answer nevertheless names initialization:
    // that reason is given ahead of a running transfer.
    link->with([](ScriptedConnection::State& s) { s.transferring = true; });
    c().ensureVisionCalibrationFiles();
    c().syncConfigTimeVersion(); // now awaiting the first status
    c().ensureVisionCalibrationFiles();
    EXPECT_EQ(
        ready,
        (std::vector<std::pair<bool, QString>>{
            {false, "The machine is not connected."},
            {false,
             "Another file transfer is in progress. Please retry recognition after it finishes."},
            {false, "Machine initialization is still in progress. Please wait before recognition."},
        }));
    EXPECT_TRUE(downloads().empty());
}

TEST_F(VisionCalibration, FailuresOfAnOwnRequest)
{
    struct Case
    {
        // Whether the link accepts the download. When false, no finished callback is sent and the
        // state in the case goes unused.
        bool starts;
        TransState state;
        QString message;
        QString error;
    };
    // The machine's message is used in two ways: after a failed open it is added on a new line,
    // while for DownloadFailed it replaces the default text.
    const std::vector<Case> cases = {
        {false, DownloadSuccess, "", "Failed to start camera parameter download."},
        {true, DownloadAlarm, "", "The machine is busy with another file transfer."},
        {true, DownloadOpenFileFailed, "no file",
         "The machine could not open a calibration JSON file. Recognition is unavailable.\nno "
         "file"},
        {true, DownloadFailed, "", "Failed to download calibration files."},
        {true, DownloadFailed, "timed out", "timed out"},
    };
    link->setConnected(true);
    for (const Case& k : cases) {
        ready.clear();
        link->with([&](ScriptedConnection::State& s) { s.downloadResult = k.starts; });
        c().ensureVisionCalibrationFiles();
        if (k.starts)
            c().onConnectionTransferFinished(k.state, k.message, false);
        EXPECT_EQ(ready, (std::vector<std::pair<bool, QString>>{{false, k.error}}))
            << k.error.toStdString();
        // Back at step 0, the controller can take the next case's request; the loop reuses one
        // controller throughout.
        EXPECT_EQ(c().calibrationStep(), 0);
    }
}

TEST_F(VisionCalibration, DisconnectionDuringStepTwoIsReportedOnceAndTheLateResultIgnored)
{
    QSignalSpy relayedProgress(&c(), &MachineController::sigTransferProgress);
    QSignalSpy relayedEnd(&c(), &MachineController::sigTransferFinished);
    link->setConnected(true);
    c().ensureVisionCalibrationFiles();
    ASSERT_TRUE(writeFile(local("VCalInput.json"), json(validInput())));
    c().onConnectionTransferProgress(1, 1, 100); // an own request's progress is not relayed
    c().onConnectionTransferFinished(DownloadSuccess, QString(), false);
    ASSERT_TRUE(waitForDownload(2));
    EXPECT_EQ(c().calibrationStep(), 2);
    EXPECT_EQ(relayedEnd.count(), 0); // the controller's own download

    link->close(false);
    // The late file is valid on purpose: if the closed request still accepted results, a second,
    // successful outcome would show up in ready.
    ASSERT_TRUE(writeFile(local("VCalResult.json"), json(validResult())));
    c().onConnectionTransferFinished(DownloadSuccess, QString(), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, (std::vector<std::pair<bool, QString>>{
                         {false, "Calibration download was interrupted."}}));
    // The camera file had passed in step 1, yet its path is not offered once step 2 fails.
    EXPECT_TRUE(c().calibrationInputPath().isEmpty());
    EXPECT_EQ(relayedProgress.count(), 0);
}

} // namespace
