// The Device page with a machine: the program's own window connected to the
// fake machine over loopback TCP. The plate job, exported by the test, is
// opened through the panel's open button; the pop-ups list the header's
// tools and toolpaths and the job has a time estimate. A command typed into
// the console reaches the machine as that line and is listed as sent, the
// machine's reply as a message and its error in the error colour. Then the
// machine reports the job running, first at its first motion line, then at
// a line of the pocket: the preview follows in machining mode, the text
// pages highlight the line, and the drawing stops at it. Only input events
// reach the widgets; the window's picture is saved for a look.
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/workspace/PlateJobExport.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;
using testwait::pumpUntil;

Frame info(const std::string& text)
{
    return {0x90, fakemachine::Bytes(text.begin(), text.end())};
}

Frame status(const std::string& text)
{
    return {0x81, fakemachine::Bytes(text.begin(), text.end())};
}

const char kConfig[] = "# controller configuration\n"
                       "temperature_control.spindle.max_temp = 60\n";

std::string runningAt(int line)
{
    return "<Run|MPos:10,0,-1,0|WPos:10,0,-1,0|F:1200,1200,100|P:" + std::to_string(line) +
           ",1,1|C:3,0,0,0>";
}

class DeviceGcodeRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CNCStateManager::getInstance().reset();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply("?", {status("<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
            core.putFile("/sd/config.txt",
                         fakemachine::Bytes(std::begin(kConfig), std::end(kConfig) - 1));
            core.setReply("sn-get", {info("sn = AB")});
            core.setReply("sys-time", {info("sys-time-data = 1,2,3600")});
            core.setReply("G0 X-10", {info("X moved to -10"), info("error: 9")});
        });
    }
    void TearDown() override
    {
        delete window.data();
        machine.stop();
        CNCStateManager::getInstance().reset();
        WindowFixture::TearDown();
    }

    FakeMachine machine;
};

// The console's line that holds `text`, with the colour and weight it is
// shown in.
struct ShownLine
{
    bool found = false;
    QColor colour;
    bool bold = false;
};

ShownLine consoleLine(QPlainTextEdit* console, const QString& text)
{
    for (QTextBlock block = console->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().contains(text))
                return {true, fragment.charFormat().foreground().color(),
                        fragment.charFormat().fontWeight() == QFont::Bold};
        }
    }
    return {};
}

// The 1-based number of a cutting line in the middle of the job's last
// toolpath (the pocket), read from the file.
int pocketLine(const QString& path, int lastLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    int start = 0;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1String(";@KSW|TOOLPATH_START")))
            start = i;
    std::vector<std::string> program;
    for (const QString& line : lines)
        program.push_back(line.toStdString());
    const std::vector<gcode::LineMotionReader::Motion> motions =
        brenwick::test::programLineMotions(program);
    for (int i = (start + lastLine) / 2; i < lastLine; ++i)
        if (motions[std::size_t(i)] == gcode::LineMotionReader::Motion::Feed)
            return i + 1;
    return 0;
}

int drawnPixels(const QImage& picture)
{
    const QRgb background = picture.pixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            drawn += picture.pixel(x, y) != background;
    return drawn;
}

QImage viewPicture(GCodeGLWidget* view)
{
    view->update();
    return view->grabFramebuffer();
}

} // namespace

TEST_F(DeviceGcodeRoad, LoadSendAndFollowTheRunningMachine)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString job = files.filePath(QStringLiteral("plate.nc"));
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(job));

    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    GCodeGLWidget* view = panelPreview(*panel);
    DisplayGCodeMDIWdg* text = panelGCodeText(*panel);
    ASSERT_TRUE(pumpUntil("the preview's context", [&] { return view->isGLInitialized(); }));

    // The machine session: the page's controller on the fake machine.
    MachineController* controller = page->machineController();
    ASSERT_NE(controller, nullptr);
    // The start-up sequence downloads the machine's configuration, during
    // which the machine refuses commands; the page's own start-up dialog is
    // not there yet, so the road waits for the sequence's end as that
    // dialog would.
    QSignalSpy started(controller, &MachineController::initSequenceFinished);
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(
        controller->open(ConnectionType::WiFi, "127.0.0.1:" + std::to_string(machine.port())));
    ASSERT_TRUE(pumpUntil("the start-up sequence", [&] { return started.count() > 0; }));
    ASSERT_TRUE(started.front().at(0).toBool()) << started.front().at(1).toString().toStdString();
    QWidget* send = byhand::find(text, QStringLiteral("btnTxtMain_MDI_Send"));
    ASSERT_TRUE(pumpUntil("Send enabled by the idle machine", [&] { return send->isEnabled(); }));

    // The job, opened as a user opens it.
    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(pumpUntil("the job loaded", [&] { return view->getTotalLines() > 0; }));
    EXPECT_EQ(panel->getSelectLocalFilePath(), job);
    EXPECT_GT(panelProgress(*panel).estimatedSeconds(), 0.0f);
    const QImage whole = viewPicture(view);

    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_KnifeWorkSetting")));
    KnifeWorkSettingDlg* tools = panelPlayer(*panel).toolChoice();
    ASSERT_TRUE(pumpUntil("the tool pop-up", [&] { return tools->isVisible(); }));
    const QString toolRows = tools->rowTexts().join(QLatin1Char('/'));
    EXPECT_TRUE(toolRows.contains(QStringLiteral("Flat 6"))) << toolRows.toStdString();
    EXPECT_TRUE(toolRows.contains(QStringLiteral("Flat 3"))) << toolRows.toStdString();
    tools->close();
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_ToolPathSetting")));
    KnifeWorkSettingDlg* toolPaths = panelPlayer(*panel).toolPathChoice();
    ASSERT_TRUE(pumpUntil("the toolpath pop-up", [&] { return toolPaths->isVisible(); }));
    const QString pathRows = toolPaths->rowTexts().join(QLatin1Char('/'));
    EXPECT_TRUE(pathRows.contains(QStringLiteral("Outline"))) << pathRows.toStdString();
    EXPECT_TRUE(pathRows.contains(QStringLiteral("Hole"))) << pathRows.toStdString();
    toolPaths->close();

    // The console: the command reaches the machine, its answers come back.
    ASSERT_TRUE(byhand::click(text, QStringLiteral("pushButton_MDI")));
    ASSERT_TRUE(
        byhand::type(text, QStringLiteral("lineEdit_MDI_EnterCmd"), QStringLiteral("G0 X-10")));
    ASSERT_TRUE(byhand::click(send));
    auto* console = text->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_MDI"));
    // The page sends from this thread's event loop, so the wait keeps it turning.
    ASSERT_TRUE(pumpUntil("the command on the machine", [&] {
        const std::vector<std::string> received = machine.lines();
        return std::find(received.begin(), received.end(), "G0 X-10") != received.end();
    })) << console->toPlainText().toStdString();
    ASSERT_TRUE(pumpUntil("the machine's error on the console",
                          [&] { return consoleLine(console, QStringLiteral("error: 9")).found; }));
    const ShownLine sent = consoleLine(console, QStringLiteral("] G0 X-10"));
    ASSERT_TRUE(sent.found) << console->toPlainText().toStdString();
    EXPECT_EQ(sent.colour, QColor(80, 80, 80)) << "listed as sent";
    const ShownLine reply = consoleLine(console, QStringLiteral("X moved to -10"));
    ASSERT_TRUE(reply.found);
    EXPECT_EQ(reply.colour, QColor(23, 119, 252)) << "a message line";
    const ShownLine error = consoleLine(console, QStringLiteral("error: 9"));
    EXPECT_EQ(error.colour, QColor(250, 105, 102));
    EXPECT_TRUE(error.bold);

    // The machine runs the job: its first motion line.
    const int first = text->getStartLineNo();
    const int total = view->getTotalLines();
    ASSERT_GT(first, 0);
    machine.withCore(
        [&](FakeMachineCore& core) { core.setReply("?", {status(runningAt(first))}); });
    ASSERT_TRUE(pumpUntil("the first motion line followed",
                          [&] { return text->getCurrentLine() == first - 1; }));
    EXPECT_EQ(view->displayMode(), GCodeGLWidget::Machining);
    EXPECT_EQ(view->viewer()->getProgress(), 1.0f) << "nothing cut yet: the whole job shows";
    EXPECT_FALSE(send->isEnabled()) << "no typed commands while the machine runs";
    // The panel keeps the line read-out without showing it.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lblGCodePlayLines"))->text(),
              QStringLiteral("%1/%2").arg(first).arg(total));

    // A later line in the pocket: highlighted, and drawn up to it only.
    const int pocket = pocketLine(job, total);
    ASSERT_GT(pocket, first);
    machine.withCore(
        [&](FakeMachineCore& core) { core.setReply("?", {status(runningAt(pocket))}); });
    ASSERT_TRUE(pumpUntil("the pocket line followed",
                          [&] { return text->getCurrentLine() == pocket - 1; }));
    EXPECT_LT(view->viewer()->getProgress(), 1.0f);
    const QImage partial = viewPicture(view);
    EXPECT_LT(drawnPixels(partial), drawnPixels(whole)) << "the rest of the pocket is not drawn";
    EXPECT_GT(drawnPixels(partial), 0);

    ASSERT_TRUE(byhand::click(text, QStringLiteral("pushButton_GCode")));
    auto* lines = text->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_GCode"));
    ASSERT_EQ(lines->extraSelections().size(), 1);
    EXPECT_TRUE(lines->extraSelections().front().cursor.block().text().startsWith(
        QStringLiteral("%1: ").arg(pocket)));
    EXPECT_EQ(byhand::shownText(byhand::find(text, QStringLiteral("label_NumberPage"))),
              QStringLiteral("%1/%2").arg((pocket - 1) / 1000 + 1).arg(text->getPageCount()));

    byhand::saveGrab(window, QStringLiteral("DeviceGcodeRoad"));
    controller->close(true);
}
