// A job run by hand in the program's window on the fake machine set to
// compressed files, reached through the device list over loopback TCP: a
// job larger than one block opens through the open button, Start, Next
// through the wizard and Run. With squeezer where the build puts it, beside
// the program, the job travels compressed and plays; with no squeezer to
// start, the user reads why the upload failed. Only input events reach the
// widgets; boxes and the file dialog are answered through the modal seam,
// and the window's picture with the failure's box is saved for a look.
#include "machine/control/ConnectionManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeManualSetup.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

class CompressedRun : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        // An idle OV1 named "FakeMill" that keeps its job files compressed.
        fakemachine::ManualSetup setup;
        setup.fileType = "lz";
        machine.withCore([&](FakeMachineCore& core) {
            fakemachine::applyManualSetup(core, setup);
            // Work zero on the table, 50 mm down: the job runs inside the
            // travel (from machine zero, the table's +X/+Y end, it would not).
            core.setReply("?", {devicelist::textFrame(
                                   0x81, "<Idle|MPos:-300,-200,-50,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
        ASSERT_TRUE(jobs.isValid());
    }

    // A job of several 4096-byte blocks, so that it travels compressed.
    QString writeJob()
    {
        const QString path = jobs.filePath(QStringLiteral("rows.nc"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G90\nG0 X0 Y0 Z5\nG1 Z-0.5 F300\n");
        for (int i = 0; i < 900; ++i)
            file.write(QByteArray("G1 X") + QByteArray::number(i % 2 ? 40 : 0) + " Y" +
                       QByteArray::number(i / 30) + " F900\n");
        file.write("G0 Z5\n");
        return path;
    }
    int lineIndex(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0)
                return int(i);
        return -1;
    }

    // Connected through the device list, the job opened, Start and Next
    // through the wizard up to its Run page.
    ::testing::AssertionResult openJobAtRun(ControlWidget*& page, MachiningTaskManager*& wizard)
    {
        if (!showProgramWindow(1280, 900) || !byhand::click(window, QStringLiteral("btnControl")))
            return ::testing::AssertionFailure() << "no Device page";
        page = window->findChild<ControlWidget*>();
        if (auto shown = pumpUntil("the Device page", [&] { return byhand::onScreen(page); });
            !shown)
            return shown;
        if (auto connected = devicelist::connect(page, QStringLiteral("FakeMill")); !connected)
            return connected;
        if (auto lz = pumpUntil(
                "the file type",
                [] { return CNCStateManager::getInstance().getFtype() == QLatin1String("lz"); });
            !lz)
            return lz;
        ControlWidgetDisplayPanel* panel = page->controlPanel();
        script.answerFile({writeJob()});
        if (!byhand::click(panel, QStringLiteral("btnOpenGCode")))
            return ::testing::AssertionFailure() << "no open button";
        if (auto loaded = pumpUntil("the job shown",
                                    [&] { return panelPreview(*panel)->getTotalLines() > 0; });
            !loaded)
            return loaded;
        QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
        if (auto ready = pumpUntil("Start in reach", [&] { return start && start->isEnabled(); });
            !ready)
            return ready;
        byhand::click(start);
        wizard = panelWizard(*panel);
        if (auto up = pumpUntil("the wizard", [&] { return byhand::onScreen(wizard); }); !up)
            return up;
        for (int step = 0; step < 8 && wizard->currentPage() != Page::Run; ++step)
            byhand::click(wizard, QStringLiteral("btnMain_nextOrRun"));
        if (wizard->currentPage() != Page::Run)
            return ::testing::AssertionFailure() << "the wizard did not reach Run";
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir jobs;
};

} // namespace

TEST(CompressedRunUpload, TheProgramsFolderHoldsTheSqueezerItStarts)
{
    const QFileInfo squeezer(QStringLiteral(BRENWICK_PROGRAM_DIR "/squeezer"));
    EXPECT_TRUE(squeezer.isFile() && squeezer.isExecutable()) << squeezer.filePath().toStdString();
}

TEST_F(CompressedRun, CompressedRunUploadFindsTheSqueezerBesideTheProgramAndPlays)
{
    // This test program's folder is laid out as the program's: squeezer
    // lies beside it, and nothing tells the upload where.
    ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/squeezer"));
    ControlWidget* page = nullptr;
    MachiningTaskManager* wizard = nullptr;
    ASSERT_TRUE(openJobAtRun(page, wizard));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the play", [&] { return lineIndex("play ") >= 0; }));
    const std::vector<fakemachine::UploadVerdict> verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].path, "/sd/gcodes/rows.nc.lz");
    EXPECT_TRUE(verdicts[0].decodedContainer);
    EXPECT_TRUE(verdicts[0].md5Match);
    EXPECT_GE(lineIndex("play /sd/gcodes/rows.nc"), 0);
    for (const ModalSeam::BoxRecord& box : script.boxes)
        EXPECT_NE(box.title, "Upload Failed") << box.text.toStdString();
}

TEST_F(CompressedRun, UploadFailureShownWhenTheSqueezerCannotStart)
{
    ControlWidget* page = nullptr;
    MachiningTaskManager* wizard = nullptr;
    ASSERT_TRUE(openJobAtRun(page, wizard));
    page->machineController()->connectionManager()->fileTransferManager()->setSqueezerPath(
        jobs.filePath(QStringLiteral("not-installed/squeezer")));
    // The failure's box, shown over the window for its picture.
    QString picture;
    script.act([&](QDialog& box, const ModalSeam::BoxRecord&) {
        box.show();
        QApplication::processEvents();
        QImage shot = window->grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(box.mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                           box.grab());
        painter.end();
        picture = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                      .filePath(QStringLiteral("upload-failure-shown.png"));
        shot.save(picture);
        box.hide();
        return 0;
    });
    script.boxes.clear();
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the failure shown", [&] { return !script.boxes.empty(); }));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Upload Failed");
    EXPECT_TRUE(script.boxes[0].text.contains(
        QLatin1String("Failed to start squeezer.exe. Please check the path.")))
        << script.boxes[0].text.toStdString();
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_TRUE(machine.verdicts().empty());
    EXPECT_EQ(lineIndex("play "), -1);
    EXPECT_EQ(lineIndex("upload "), -1);
}
