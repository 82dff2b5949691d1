// A job's whole road in the program's own window, from the Design page to
// a running machine: a contour computed on a traced plate (set up as the
// main road does) is sent with the toolpath list's Send to Machine and the
// export dialog's Send; the question about connecting is answered OK, the
// device list drops down and a click on the fake machine's row connects it
// over loopback TCP; the job is loaded once. Start, Next through the job
// wizard and Run upload the job compressed; the machine unpacks it and
// reports so, then gets the run line and "play", and the panel follows the
// play beside its progress, the wizard gone. An emergency stop and a hot
// spindle raise their boxes, and Stop still reaches the machine while both
// show. From the Send on only input
// events reach the widgets; boxes and dialogs are answered through the
// modal seam, and the window's picture with both boxes is saved.
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Tool.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/PanelParts.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

// A closed 40 x 30 x 5 box as ASCII STL, two triangles a side.
QString writeJobPlateStl(const QString& path)
{
    const float x = 40.0f, y = 30.0f, z = 5.0f;
    const glm::vec3 c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                            {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    QByteArray text("solid plate\n");
    for (const auto& q : quads) {
        const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tris) {
            text += "facet normal 0 0 0\nouter loop\n";
            for (int i : t)
                text += "vertex " + QByteArray::number(c[i].x) + ' ' + QByteArray::number(c[i].y) +
                        ' ' + QByteArray::number(c[i].z) + '\n';
            text += "endloop\nendfacet\n";
        }
    }
    text += "endsolid plate\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

class DeviceJobRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        resetFacadeState();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "OV1,3,0",
                                         "temperature_control.spindle.max_temp = 60\n");
            core.setReply("ftype", {devicelist::textFrame(0x90, "ftype = lz")});
            // Work zero on the table, 50 mm down: the job runs inside the
            // travel (from machine zero, the table's +X/+Y end, it would not).
            core.setReply("?", {devicelist::textFrame(
                                   0x81, "<Idle|MPos:-300,-200,-50,0|WPos:0,0,0,0|C:3,0,0,0>")});
            core.setFileType("lz");
        });
        // Every box the road meets, by what it asks.
        for (int i = 0; i < 64; ++i)
            script.act([this](QDialog& box, const ModalSeam::BoxRecord& record) {
                return answer(box, record);
            });
    }
    void TearDown() override
    {
        FakeMillRoad::TearDown();
        resetFacadeState();
    }

    int answer(QDialog& box, const ModalSeam::BoxRecord& record)
    {
        if (record.text == QLatin1String("This project has not been previewed. Preview it?"))
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        if (qobject_cast<ExportPathsWidget*>(&box)) {
            box.show();
            byhand::click(&box, QStringLiteral("btnMainSendToMachine"));
            const int result = box.result();
            box.hide();
            return result;
        }
        if (record.text.startsWith(QLatin1String("No machine is currently connected.")))
            return QMessageBox::Ok;
        if (record.title == QLatin1String("Tool Confirmation"))
            return roadsteps::clickInBox(box, record.buttons.value(0));
        return 0;
    }
    bool stopCharacterSent() const
    {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }
    int lineIndex(const std::string& start) const
    {
        const std::vector<std::string> lines = machine.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0)
                return int(i);
        return -1;
    }
    // What the boxes so far asked, for a failure's message.
    std::string boxesSeen() const
    {
        std::string seen;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            seen += "[" + box.title.toStdString() + ": " + box.text.toStdString() + "] ";
        return seen;
    }
    static std::string modalSeen()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal ? std::string(modal->metaObject()->className()) + " \"" +
                           modal->windowTitle().toStdString() + "\" " +
                           modal->objectName().toStdString()
                     : std::string();
    }
    static QString textOf(QWidget* root, const char* name)
    {
        auto* label = root->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    // The window with the boxes that float over it, as a user sees them.
    QString saveScreen(const QList<QWidget*>& boxes, const QString& name)
    {
        QImage picture = window->grab().toImage();
        QPainter painter(&picture);
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        for (QWidget* box : boxes)
            painter.drawPixmap(box->mapToGlobal(QPoint(0, 0)) - origin, box->grab());
        painter.end();
        const QString path = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                                 .filePath(name + QStringLiteral(".png"));
        return picture.save(path) ? path : QString();
    }

    // The contour job of the main road: a traced 40 x 30 plate cut around
    // its outline, deep enough that the job is compressed on its way.
    ::testing::AssertionResult computeJob(const QTemporaryDir& files, CutterPathDesignArea*& page)
    {
        page = window->designArea();
        window->on_actionNew_triggered();
        if (!window->modeSelector())
            return ::testing::AssertionFailure() << "no mode selector";
        emit window->modeSelector()->sigModeSelector(ModeSelectorType::ModeCustom3Axis);
        // The set-up's choosers, answered by their signals, leave the screen
        // as a user's click on them would.
        window->modeSelector()->close();
        MainWidget* view = page->mainWidget();
        if (auto ready = pumpUntil("the view's workspace", [&] { return view->application(); });
            !ready)
            return ready;
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        // The new project's record of the machine tells how far Z travels,
        // as the machine list gives it where there is one.
        fakemachine::giveProjectTheMachinesZ();
        Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
        script.answerFile({writeJobPlateStl(files.filePath("plate.stl"))});
        page->sltOpen3DModel(3);
        if (project.lst3DModels.size() != 1 || !system)
            return ::testing::AssertionFailure() << "the plate did not open";
        page->sltTrace3DModelContour(project.lst3DModels.front()->getId());
        if (system->getGraphics().isEmpty())
            return ::testing::AssertionFailure() << "the plate was not traced";
        const Graphics* layer = system->getGraphics().back();
        auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        Interaction* facade = Interaction::getInstance();
        facade->unSelectedMeshes();
        facade->selectMeshes(const_cast<Graphics*>(layer));
        emit list->sigOpenKnifeTypeDlg();
        auto* chooser = page->findChild<AddKnifeTypeDlg*>();
        if (!chooser)
            return ::testing::AssertionFailure() << "no kind chooser";
        chooser->chooseKind(PathType::Contour2D);
        chooser->close();
        if (QApplication::activeModalWidget())
            return ::testing::AssertionFailure()
                   << "a chooser is still up: "
                   << QApplication::activeModalWidget()->windowTitle().toStdString();
        auto* contour = dynamic_cast<Contour2DPath*>(system->getPath().value(0));
        if (!contour)
            return ::testing::AssertionFailure() << "no contour";
        contour->setPathName("Plate outline");
        auto* cutter = new Tool();
        cutter->setToolName("Flat 3.175");
        cutter->setToolNumber(1);
        cutter->setToolType(1);
        cutter->setDiameter(3.175);
        cutter->setStepDown(0.2);
        cutter->setStepOver(40.0);
        cutter->setFeedrate(1000);
        cutter->setPlungeFeedrate(300);
        contour->appendTool(cutter);
        contour->setContourPosition(static_cast<ContourPosition>(0));
        contour->setDepth(Depth(0.5, 4.0));
        BasePathWgt* dialog = nullptr;
        for (BasePathWgt* shown : page->findChildren<BasePathWgt*>())
            if (shown->pathInfo() == contour)
                dialog = shown;
        if (!dialog || dialog->apply() != 0 || contour->getPathState() != PathState::Success)
            return ::testing::AssertionFailure() << "the contour was not computed";
        return ::testing::AssertionSuccess();
    }

    // Sends the computed job by hand: back to the list, its Send to
    // Machine, the question about connecting answered OK, the fake's row
    // clicked in the device list; returns once the job is loaded.
    void sendAndConnect(CutterPathDesignArea* page, ControlWidget* device)
    {
        ASSERT_TRUE(byhand::click(page, QStringLiteral("btnImgReturn")));
        QWidget* send = nullptr;
        ASSERT_TRUE(pumpUntil("the list's Send to Machine", [&] {
            send = byhand::find(page, QStringLiteral("btnTxtMainExportPath"));
            return byhand::onScreen(send);
        }));
        ASSERT_TRUE(byhand::click(send));
        ASSERT_TRUE(pumpUntil("the question about connecting", [&] {
            return std::any_of(script.boxes.begin(), script.boxes.end(), [](const auto& box) {
                return box.text.startsWith(QLatin1String("No machine is currently connected."));
            });
        })) << boxesSeen();
        const QString job = device->pendingGCodePath();
        ASSERT_FALSE(job.isEmpty());
        ASSERT_GT(QFileInfo(job).size(), 4096) << "the job travels compressed";

        // The list dropped down; the fake's row connects it, and the job waits
        // for the start-up to end before it is loaded.
        DevicesConnectDlg* list = nullptr;
        ASSERT_TRUE(pumpUntil("the device list", [&] {
            list = device->devicesDialog();
            return list && byhand::onScreen(list) && devicelist::rowNamed(list, "FakeMill");
        }));
        QSignalSpy started(device->machineController(), &MachineController::initSequenceFinished);
        ASSERT_TRUE(
            devicelist::clickRow(devicelist::rows(list), devicelist::rowNamed(list, "FakeMill")));
        ASSERT_TRUE(pumpUntil("the start-up", [&] { return started.count() > 0; }));
        ASSERT_TRUE(started.at(0).at(0).toBool()) << started.at(0).at(1).toString().toStdString();
        ControlWidgetDisplayPanel* panel = device->controlPanel();
        ASSERT_TRUE(pumpUntil("the job loaded", [&] {
            return device->loadedFile() == job && panel->getSelectLocalFilePath() == job &&
                   panelPreview(*panel)->getTotalLines() > 0;
        }));
        EXPECT_TRUE(device->pendingGCodePath().isEmpty()) << "loaded once";
    }
    // Start, Next through the wizard up to its Run page.
    void openWizardAtRun(ControlWidgetDisplayPanel* panel)
    {
        QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
        ASSERT_TRUE(pumpUntil("Start in reach", [&] { return start && start->isEnabled(); }));
        ASSERT_TRUE(byhand::click(start));
        MachiningTaskManager* wizard = panelWizard(*panel);
        ASSERT_TRUE(pumpUntil("the wizard", [&] { return byhand::onScreen(wizard); }));
        for (int step = 0; step < 8 && wizard->currentPage() != Page::Run; ++step)
            ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        ASSERT_EQ(wizard->currentPage(), Page::Run);
    }
};

} // namespace

TEST_F(DeviceJobRoad, AJobFromTheDesignPageRunsAndStopReachesTheMachineUnderItsBoxes)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ControlWidget* device = window->controlWidget();
    ASSERT_NE(device, nullptr);
    // The program finds its squeezer beside itself; the test's is elsewhere.
    device->machineController()->connectionManager()->fileTransferManager()->setSqueezerPath(
        QString::fromUtf8(brenwick::test::squeezerProgramPath()));

    CutterPathDesignArea* page = nullptr;
    ASSERT_TRUE(computeJob(files, page));
    script.boxes.clear();

    // From here on by hand: back to the list, and its Send to Machine.
    ASSERT_NO_FATAL_FAILURE(sendAndConnect(page, device));
    const QString job = device->loadedFile();
    ControlWidgetDisplayPanel* panel = device->controlPanel();
    if (!byhand::onScreen(device)) {
        ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    }
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(panel); }));
    ASSERT_TRUE(pumpUntil("the file type", [] {
        return CNCStateManager::getInstance().getFtype() == QLatin1String("lz");
    }));

    // The machine plays the job a line a report, long enough to see it.
    const int total = panelPreview(*panel)->getTotalLines();
    fakemachine::PlayPlan plan;
    plan.lastLine = total;
    plan.linesPerReport = 1;
    machine.withCore([&](FakeMachineCore& core) { core.setPlayPlan(plan); });

    // Start, Next through the wizard, Run.
    ASSERT_NO_FATAL_FAILURE(openWizardAtRun(panel));
    MachiningTaskManager* wizard = panelWizard(*panel);
    bool decompressionShown = false;
    int decompressionLines = 0;
    QObject::connect(
        device->machineController(), &MachineController::sigResponseGCodesUpLoadFileInfo, window,
        [&](const std::string& line) {
            if (line.find("decompart =") == std::string::npos)
                return;
            ++decompressionLines;
            decompressionShown = decompressionShown || (device->decompressDialog() &&
                                                        device->decompressDialog()->isVisible());
        });
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));

    // The upload, its unpacking, the run line and "play", in that order.
    ASSERT_TRUE(pumpUntil("the play", [&] { return lineIndex("play ") >= 0; }));
    const std::vector<fakemachine::UploadVerdict> verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 1u);
    const std::string uploaded = verdicts[0].path;
    ASSERT_GT(uploaded.size(), 3u);
    EXPECT_EQ(uploaded.substr(uploaded.size() - 3), ".lz");
    EXPECT_EQ(uploaded.rfind("/sd/gcodes/", 0), 0u) << uploaded;
    EXPECT_TRUE(verdicts[0].decodedContainer);
    EXPECT_TRUE(verdicts[0].md5Match);
    EXPECT_GE(decompressionLines, 2);
    EXPECT_TRUE(decompressionShown) << "the decompression dialog rose";
    const std::string played = uploaded.substr(0, uploaded.size() - 3);
    EXPECT_EQ(CNCStateManager::getInstance().getStrSelectFilePath(), played);
    const int runLine = lineIndex("buffer M495 X");
    ASSERT_GE(runLine, 0);
    std::string run = machine.lines()[size_t(runLine)];
    while (!run.empty() && run.back() == '\n')
        run.pop_back();
    EXPECT_EQ(run.substr(run.size() - 2), "P1") << run;
    EXPECT_LT(runLine, lineIndex("play " + played));
    ASSERT_NE(device->decompressDialog(), nullptr);
    EXPECT_FALSE(device->decompressDialog()->isVisible());

    // The panel follows the play.
    ASSERT_TRUE(pumpUntil("the panel running", [&] { return panel->isRun(); }));
    const QString lines = textOf(panel, "lblGCodePlayLines");
    ASSERT_TRUE(
        pumpUntil("the lines moving", [&] { return textOf(panel, "lblGCodePlayLines") != lines; }));

    // A hot spindle, then the emergency stop: both boxes up, neither modal.
    machine.withCore([](FakeMachineCore& core) { core.setSpindleTemperature(70); });
    MyMessageBox* spindle = nullptr;
    ASSERT_TRUE(pumpUntil("the spindle warning", [&] {
        spindle = window->findChild<MyMessageBox*>(QStringLiteral("SpindleWarningBox"));
        return spindle && spindle->isVisible();
    }));
    machine.act([](FakeMachineCore& core) {
        core.raiseAlarm(13);
        return core.reportStatus();
    });
    BlockingConfirmDialog* alarm = nullptr;
    ASSERT_TRUE(pumpUntil("the alarm", [&] {
        alarm = device->blockingDialog();
        return alarm && alarm->isVisible();
    }));
    EXPECT_EQ(alarm->windowTitle(), "Machine Alarm");
    EXPECT_TRUE(alarm->message().contains("Emergency stop button pressed"))
        << alarm->message().toStdString();
    EXPECT_TRUE(spindle->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << modalSeen();
    const QString picture = saveScreen({spindle, alarm}, QStringLiteral("device-job-road"));
    EXPECT_FALSE(picture.isEmpty());

    // Stop (the panel's, beside the job's progress: the wizard made room
    // for it once the job was sent) reaches the machine while both show.
    EXPECT_FALSE(byhand::onScreen(wizard));
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnImgProgressStop")));
    ASSERT_TRUE(pumpUntil("A1 18 at the machine", [&] { return stopCharacterSent(); }));
    EXPECT_TRUE(alarm->isVisible());
    EXPECT_TRUE(spindle->isVisible());
}

namespace {

using SendOpensJob = DeviceJobRoad;
using UploadProgressQuiet = DeviceJobRoad;

// Every log line the program writes while one lives.
struct LogLines
{
    LogLines()
    {
        current = this;
        previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    int containing(const QString& part) const
    {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const QString& line) { return line.contains(part); }));
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (current)
            current->lines << text;
        if (current && current->previous)
            current->previous(type, context, text);
    }

    QStringList lines;
    QtMessageHandler previous = nullptr;
    static LogLines* current;
};

LogLines* LogLines::current = nullptr;

} // namespace

// The Device page was left on its File Storage tab; the job just sent is
// shown on the control panel, where it is loaded.
TEST_F(SendOpensJob, TheDevicePageOpensOnTheLoadedJob)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ControlWidget* device = window->controlWidget();
    ASSERT_NE(device, nullptr);
    CutterPathDesignArea* page = nullptr;
    ASSERT_TRUE(computeJob(files, page));
    script.boxes.clear();

    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(device); }));
    ASSERT_TRUE(byhand::click(device, QStringLiteral("widget_FileStorage")));
    ASSERT_EQ(device->currentPage(), ControlWidget::kFileStoragePage);
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnDesign")));
    ASSERT_TRUE(pumpUntil("the Design page", [&] { return byhand::onScreen(page); }));

    ASSERT_NO_FATAL_FAILURE(sendAndConnect(page, device));
    ControlWidgetDisplayPanel* panel = device->controlPanel();
    EXPECT_EQ(device->currentPage(), ControlWidget::kControlPanelPage);
    ASSERT_TRUE(pumpUntil("the job in view", [&] { return byhand::onScreen(panel); }));
    EXPECT_EQ(byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))),
              QFileInfo(device->loadedFile()).fileName());
    byhand::saveGrab(window, QStringLiteral("send-opens-job"));
}

// A compressed upload and its unpacking: the progress goes to the
// decompression dialog's bar, not one console line a block; the camera's
// address is logged once for the connection, not with every model report.
TEST_F(UploadProgressQuiet, UnpackingFillsTheBarAndNotTheConsole)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ControlWidget* device = window->controlWidget();
    ASSERT_NE(device, nullptr);
    device->machineController()->connectionManager()->fileTransferManager()->setSqueezerPath(
        QString::fromUtf8(brenwick::test::squeezerProgramPath()));
    CutterPathDesignArea* page = nullptr;
    ASSERT_TRUE(computeJob(files, page));
    script.boxes.clear();
    LogLines log;

    ASSERT_NO_FATAL_FAILURE(sendAndConnect(page, device));
    ControlWidgetDisplayPanel* panel = device->controlPanel();
    ASSERT_TRUE(pumpUntil("the file type", [] {
        return CNCStateManager::getInstance().getFtype() == QLatin1String("lz");
    }));
    ASSERT_NO_FATAL_FAILURE(openWizardAtRun(panel));
    int blocks = 0;
    int barHighest = -1;
    QObject::connect(device->machineController(),
                     &MachineController::sigResponseGCodesUpLoadFileInfo, window,
                     [&](const std::string& line) {
                         if (line.find("decompart =") == std::string::npos)
                             return;
                         ++blocks;
                         if (QProgressDialog* bar = device->decompressDialog())
                             barHighest = std::max(barHighest, bar->value());
                     });
    ASSERT_TRUE(byhand::click(panelWizard(*panel), QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the play", [&] { return lineIndex("play ") >= 0; }));
    // Many more status reports, each naming the machine's model.
    const size_t reports = machine.frames().size();
    ASSERT_TRUE(pumpUntil("more reports", [&] { return machine.frames().size() > reports + 20; }));

    ASSERT_GE(blocks, 2);
    EXPECT_GT(barHighest, 0) << "the bar moved";
    auto* console = panel->findChild<DisplayGCodeMDIWdg*>(QStringLiteral("widget_GcodeMDI"));
    ASSERT_NE(console, nullptr);
    int unpackLines = 0;
    for (const MdiLogEntry& entry : console->logEntries())
        unpackLines += entry.text.contains(QLatin1String("decompart =")) ? 1 : 0;
    EXPECT_EQ(unpackLines, 0);
    EXPECT_EQ(log.containing(QStringLiteral("[Video] setConnectAddress")), 1);
}
