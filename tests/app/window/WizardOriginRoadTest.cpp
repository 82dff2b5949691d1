// The job wizard's work origin by hand in the program's window, on the fake
// machine over loopback TCP reached through the device list: a job with a
// stock header opens through the open button, Start shows the table
// diagram above the wizard on Set Stock, Next shows the origin page in
// step with the machine's origin at anchor 1, a typed X offset moves the
// diagram's origin marker and leaving the page applies it at the machine,
// which confirms it in its next status. A machine that ignores the
// command gives one failure and a page still to apply; the wizard's stop
// reaches the machine while an apply waits; Run hands the job's run
// configuration on. Only input events reach the widgets, boxes and the
// file dialog are answered through the modal seam, and the window's
// picture of the origin page is saved for a look. On a machine never given
// an origin (its home corner beside the table), the page opens job after
// job on that job's CAM origin and draws nothing off the table.
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WizardSession.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramRenderer.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

// A 100 x 80 stock with its origin at the front left corner, and a pocket
// outline of 60 x 30 from it.
const char kStockJob[] = ";@KSW|BEGIN\n"
                         ";@KSW|STOCK|length=100|width=80|height=10\n"
                         ";@KSW|ORIGIN|id=0\n"
                         ";@KSW|END\n"
                         "T1 M6\n"
                         "G0 X0 Y0 Z5\n"
                         "G1 Z-1 F600\n"
                         "G1 X60\n"
                         "G1 Y30\n"
                         "G1 X0\n"
                         "G1 Y0\n"
                         "G0 Z5\n";

class WizardOriginRoad : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore([](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, "DV1,6,0");
            // The work origin at anchor 1 (-360.158, -234.568).
            core.setReply("?", {devicelist::textFrame(0x81, "<Idle|MPos:-350.158,-224.568,0,0|"
                                                            "WPos:10,10,0,0|C:3,0,0,0>")});
        });
    }

    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool stopCharacterSent() const
    {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }
    // The status as the program holds it shows this work origin.
    static bool machineOriginIs(double x, double y)
    {
        const CNCStatus s = CNCStateManager::getInstance().getCurrentStatus();
        return std::abs(s.machinePos.x - s.workPos.x - x) < 0.0005 &&
               std::abs(s.machinePos.y - s.workPos.y - y) < 0.0005;
    }
    // The diagram's picture around where it draws a machine point.
    static QImage around(MachineDiagramWidget* diagram, const QPointF& machinePoint)
    {
        const QRectF rect(0, 0, diagram->width(), diagram->height());
        const MachineDiagramViewport vp =
            diagram->diagramRenderer().makeViewport(diagram->diagramData(), rect);
        const QPoint at = vp.toDevice(machinePoint).toPoint();
        return diagram->grab(QRect(at - QPoint(4, 4), QSize(9, 9))).toImage();
    }
    int failures() const
    {
        return static_cast<int>(std::count_if(
            script.boxes.begin(), script.boxes.end(), [](const ModalSeam::BoxRecord& box) {
                return box.text == QLatin1String("Failed to set work origin. Please retry.");
            }));
    }

    // The program's window on the Device page, connected to the fake
    // machine through the device list.
    testing::AssertionResult showDevicePage()
    {
        if (!showProgramWindow(1280, 900))
            return testing::AssertionFailure() << "no program window";
        if (!byhand::click(window, QStringLiteral("btnControl")))
            return testing::AssertionFailure() << "btnControl cannot be clicked";
        page = window->findChild<ControlWidget*>();
        if (!page)
            return testing::AssertionFailure() << "no Device page";
        if (auto shown = pumpUntil("the Device page", [&] { return byhand::onScreen(page); });
            !shown)
            return shown;
        if (auto connected = devicelist::connect(page, QStringLiteral("FakeMill")); !connected)
            return connected;
        panel = page->controlPanel();
        return testing::AssertionSuccess();
    }
    // The open button, the file dialog answered with a job of this text,
    // until the panel shows it.
    testing::AssertionResult openJob(const QString& name, const char* text)
    {
        if (!jobs.isValid())
            return testing::AssertionFailure() << "no folder for jobs";
        const QString job = jobs.filePath(name);
        QFile file(job);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
            return testing::AssertionFailure() << "cannot write " << job.toStdString();
        file.close();
        script.answerFile({job});
        if (!byhand::click(panel, QStringLiteral("btnOpenGCode")))
            return testing::AssertionFailure() << "btnOpenGCode cannot be clicked";
        return pumpUntil("the job shown", [&] {
            return panelPreview(*panel)->getTotalLines() > 0 &&
                   byhand::shownText(byhand::find(panel, QStringLiteral("lblGCodeName"))) == name;
        });
    }
    // Start, until the wizard and the diagram above it are on screen.
    testing::AssertionResult startWizard()
    {
        QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
        if (auto reach = pumpUntil("Start in reach", [&] { return start && start->isEnabled(); });
            !reach)
            return reach;
        if (!byhand::click(start))
            return testing::AssertionFailure() << "Start cannot be clicked";
        return pumpUntil("the wizard on screen", [&] {
            return byhand::onScreen(panelWizard(*panel)) && byhand::onScreen(panelDiagram(*panel));
        });
    }

    QTemporaryDir jobs;
    ControlWidget* page = nullptr;
    ControlWidgetDisplayPanel* panel = nullptr;
};

} // namespace

TEST_F(WizardOriginRoad, TheOriginTypedInTheWizardIsAppliedAtTheMachineBeforeItMovesOn)
{
    ASSERT_TRUE(showDevicePage());
    ASSERT_TRUE(openJob("stock.nc", kStockJob));
    ASSERT_TRUE(pumpUntil("the machine's origin at anchor 1",
                          [&] { return machineOriginIs(-360.158, -234.568); }));
    ASSERT_TRUE(startWizard());
    MachiningTaskManager* wizard = panelWizard(*panel);
    MachineDiagramWidget* diagram = panelDiagram(*panel);
    EXPECT_EQ(wizard->currentPage(), Page::SetStock);
    auto* anchor1 = byhand::findAs<QRadioButton>(wizard, QStringLiteral("rbMountAnchor1"));
    ASSERT_NE(anchor1, nullptr);
    EXPECT_TRUE(anchor1->isChecked());
    EXPECT_TRUE(wizardState(*wizard).hasStock);

    // Next: the origin page in step with the machine at anchor 1.
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);
    EXPECT_EQ(diagram->diagramData().workOrigin, QPointF(-360.158, -234.568));
    EXPECT_TRUE(diagram->diagramData().workOriginVisible);

    // In step with the machine, the page is left and entered again without
    // a question; an offset typed and typed back is no change either.
    const size_t quiet = script.boxes.size();
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::AutoProbe);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
    ASSERT_TRUE(byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), QStringLiteral("12")));
    ASSERT_TRUE(byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), QStringLiteral("0")));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::AutoProbe);
    EXPECT_EQ(script.boxes.size(), quiet)
        << (script.boxes.empty() ? std::string() : script.boxes.back().text.toStdString());
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);

    // X offset 30: dirty, and the marker moves 30 mm to the right.
    const QPointF moved(-330.158, -234.568);
    const QImage before = around(diagram, moved);
    ASSERT_TRUE(byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), QStringLiteral("30")));
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    EXPECT_EQ(diagram->diagramData().workOrigin, moved);
    EXPECT_NE(around(diagram, moved), before) << "the origin marker drawn at its new place";
    byhand::saveGrab(window, QStringLiteral("wizard-origin-road"));

    // Next asks; Yes applies the origin at the machine, and the wizard
    // moves on once the machine's status shows it.
    script.answer(QMessageBox::Yes);
    const size_t boxes = script.boxes.size();
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(script.boxes.size(), boxes + 1);
    EXPECT_EQ(script.boxes.back().title, "Work Origin");
    // The user typed it: the question says it was modified.
    EXPECT_TRUE(script.boxes.back().text.startsWith(
        QLatin1String("The work origin has been modified but not applied yet.")))
        << script.boxes.back().text.toStdString();
    ASSERT_TRUE(pumpUntil("G10 at the machine",
                          [&] { return machineGotLine("G10L2P0X-330.158Y-234.568"); }));
    ASSERT_TRUE(pumpUntil("Auto Probe after the confirmation",
                          [&] { return wizard->currentPage() == Page::AutoProbe; }));
    EXPECT_TRUE(machineOriginIs(-330.158, -234.568));
    EXPECT_FALSE(wizardState(*wizard).workOriginDirty);

    // A machine that ignores the command: one failure, the page to apply.
    machine.withCore([](FakeMachineCore& core) {
        fakemachine::FaultRule ignore;
        ignore.phase = fakemachine::Phase::WorkOrigin;
        ignore.count = -1;
        ignore.kind = fakemachine::FaultKind::IgnoreWorkOrigin;
        fakemachine::FaultPlan plan;
        plan.add(ignore);
        core.setFaultPlan(plan);
    });
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
    ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
    ASSERT_TRUE(byhand::type(wizard, QStringLiteral("dWorkOriginXOffset"), QStringLiteral("45")));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_setOrigin")));
    ASSERT_TRUE(pumpUntil("the second G10 at the machine",
                          [&] { return machineGotLine("G10L2P0X-315.158Y-234.568"); }));
    EXPECT_TRUE(wizardState(*wizard).applyingWorkOrigin);
    ASSERT_TRUE(pumpUntil("the failure", [&] { return failures() == 1; }));
    EXPECT_TRUE(wizardState(*wizard).workOriginDirty);
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_TRUE(machineOriginIs(-330.158, -234.568));

    // The wizard's stop reaches the machine while an apply waits.
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_setOrigin")));
    ASSERT_TRUE(wizardState(*wizard).applyingWorkOrigin);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnImgStop")));
    ASSERT_TRUE(pumpUntil("A1 18 at the machine", [&] { return stopCharacterSent(); }));
    ASSERT_TRUE(pumpUntil("the second failure", [&] { return failures() == 2; }));
    EXPECT_EQ(failures(), 2) << "one failure per apply";

    // Leaving without applying, then Run on the Run page.
    QSignalSpy runs(panel, &ControlWidgetDisplayPanel::sigRunConfig);
    script.answer(QMessageBox::No);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::AutoProbe);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::Run);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_GE(runs.count(), 1);
    const auto run = runs[0][0].value<OperationRunConfig>();
    EXPECT_TRUE(runs[0][1].toBool());
    EXPECT_DOUBLE_EQ(run.dXMin, 0);
    EXPECT_DOUBLE_EQ(run.dYMin, 0);
    EXPECT_DOUBLE_EQ(run.dXMax, 60);
    EXPECT_DOUBLE_EQ(run.dYMax, 30);
}

namespace {

// A machine that was never given an origin: its work origin is its
// machine zero, at the far corner beyond the table.
class OriginStepFresh : public WizardOriginRoad
{
protected:
    void SetUp() override
    {
        WizardOriginRoad::SetUp();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply(
                "?", {devicelist::textFrame(0x81, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }

    // A 100 x 80 stock whose CAM origin has this id, and a 60 x 30
    // outline from that origin.
    static std::string stockJob(int originId)
    {
        std::string text = kStockJob;
        const std::string id = ";@KSW|ORIGIN|id=0";
        text.replace(text.find(id), id.size(), ";@KSW|ORIGIN|id=" + std::to_string(originId));
        return text;
    }
    // The typed offset, read also once the page is left.
    double offset(const char* name) const
    {
        return panelWizard(*panel)->findChild<UnitDoubleSpinBox*>(QLatin1String(name))->getValue();
    }
    double offsetX() const { return offset("dWorkOriginXOffset"); }
    double offsetY() const { return offset("dWorkOriginYOffset"); }
    // Every toolpath rectangle the diagram draws lies on the table.
    static testing::AssertionResult drawnOnTheTable(const MachineDiagramData& d)
    {
        const QRectF table = d.table.tableRect.normalized();
        std::vector<QRectF> drawn;
        // An empty rectangle is not drawn.
        if (d.toolpathVisible && !d.toolpathRect.isEmpty())
            drawn.push_back(d.toolpathRect.normalized());
        if (d.toolpathVisible && d.targetVisible && !d.targetRect.isEmpty())
            drawn.push_back(d.targetRect.normalized());
        if (drawn.empty())
            return testing::AssertionFailure() << "no toolpath drawn";
        for (const QRectF& r : drawn)
            if (!table.contains(r))
                return testing::AssertionFailure()
                       << "a toolpath drawn at (" << r.x() << ", " << r.y() << ") " << r.width()
                       << " x " << r.height() << " off the table at (" << table.x() << ", "
                       << table.y() << ") " << table.width() << " x " << table.height();
        return testing::AssertionSuccess();
    }
};

} // namespace

// Job after job, the origin page opens on where each job's CAM origin puts
// the stock (as "Same As CAM" does) and draws only that job's path, on the
// table; declining to apply keeps the machine's own origin.
TEST_F(OriginStepFresh, OpensOnEachJobsOwnOriginAndDrawsNothingStale)
{
    struct Case
    {
        int originId;
        double x, y; // the CAM origin from the stock's corner
    };
    const Case cases[] = {{0, 0, 0}, {2, 50, 40}, {4, 100, 80}};
    ASSERT_TRUE(showDevicePage());
    const QPointF anchor1(-360.158, -234.568);
    for (const Case& c : cases) {
        SCOPED_TRACE("origin id " + std::to_string(c.originId));
        const QString name = QStringLiteral("stock%1.nc").arg(c.originId);
        ASSERT_TRUE(openJob(name, stockJob(c.originId).c_str()));
        ASSERT_TRUE(startWizard());
        MachiningTaskManager* wizard = panelWizard(*panel);
        MachineDiagramWidget* diagram = panelDiagram(*panel);
        ASSERT_EQ(wizard->currentPage(), Page::SetStock);
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);

        EXPECT_DOUBLE_EQ(offsetX(), c.x);
        EXPECT_DOUBLE_EQ(offsetY(), c.y);
        EXPECT_TRUE(wizardState(*wizard).workOriginDirty) << "not applied at the machine yet";
        const MachineDiagramData& d = diagram->diagramData();
        EXPECT_EQ(d.workOrigin, anchor1 + QPointF(c.x, c.y));
        EXPECT_TRUE(drawnOnTheTable(d));
        if (c.originId == 2)
            byhand::saveGrab(window, QStringLiteral("origin-step-fresh"));

        // "Same As CAM" changes nothing: the page already stands there.
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_AutoSetOffset")));
        EXPECT_DOUBLE_EQ(offsetX(), c.x);
        EXPECT_DOUBLE_EQ(offsetY(), c.y);
        EXPECT_TRUE(drawnOnTheTable(diagram->diagramData()));

        // Leaving asks, but says the origin is the page's proposal: the
        // user changed nothing. No: the machine keeps its origin, which the
        // page shows again.
        script.answer(QMessageBox::No);
        const size_t boxes = script.boxes.size();
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        ASSERT_EQ(script.boxes.size(), boxes + 1);
        EXPECT_TRUE(script.boxes.back().text.contains(QLatin1String("proposed for this job")))
            << script.boxes.back().text.toStdString();
        EXPECT_FALSE(script.boxes.back().text.contains(QLatin1String("modified")))
            << script.boxes.back().text.toStdString();
        ASSERT_EQ(wizard->currentPage(), Page::AutoProbe);
        EXPECT_NEAR(offsetX(), 360.158, 1e-9);
        EXPECT_NEAR(offsetY(), 234.568, 1e-9);
        EXPECT_TRUE(machineOriginIs(0, 0));
        EXPECT_FALSE(machineGotLine("G10L2P0X-360.158Y-234.568"));

        // Closing the wizard for the next job.
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_cancel")));
        ASSERT_TRUE(pumpUntil("the wizard closed", [&] { return !byhand::onScreen(wizard); }));
    }
}

namespace {

// A 100 x 80 stock and a 115 x 30 outline from its origin (at the stock's
// corner of that id): a laser's (tool 0) or a cutter's.
std::string outlinePastTheStock(bool laser, int originId = 0)
{
    std::string text = ";@KSW|BEGIN\n"
                       ";@KSW|STOCK|length=100|width=80|height=10\n"
                       ";@KSW|ORIGIN|id=" +
                       std::to_string(originId) + "\n";
    text += laser ? ";@KSW|TOOLPATH|number=1|tool_number=0|name=Vector\n"
                  : ";@KSW|TOOLPATH|number=1|tool_number=1|name=Contour\n";
    text += ";@KSW|END\n";
    text += laser ? "M321\nG0 Z0\nS0\nM3\nG0 X0 Y0\nG1 X115 S0.5 F1500\nG1 Y30\nG1 X0\nG1 "
                    "Y0\nS0\nM5\nM322\n"
                  : "T1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X115\nG1 Y30\nG1 X0\nG1 Y0\nG0 Z5\n";
    return text;
}

using LaserFitsStockDiagram = WizardOriginRoad;

} // namespace

// The job wizard's diagram of a laser job that burns past its stock marks
// the part past the stock and says how far it reaches; a milling job whose
// cutter centre passes the stock's edge is not marked (its edge may stand
// at the stock's edge).
TEST_F(LaserFitsStockDiagram, ThePartPastTheStockIsMarkedForALaserJob)
{
    ASSERT_TRUE(showDevicePage());
    for (const bool laser : {true, false}) {
        SCOPED_TRACE(laser ? "laser" : "milling");
        const std::string job = outlinePastTheStock(laser);
        ASSERT_TRUE(openJob(laser ? "laser.nc" : "mill.nc", job.c_str()));
        ASSERT_TRUE(startWizard());
        MachiningTaskManager* wizard = panelWizard(*panel);
        MachineDiagramWidget* diagram = panelDiagram(*panel);
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
        const MachineDiagramData& d = diagram->diagramData();
        ASSERT_TRUE(d.stock.valid);
        ASSERT_TRUE(d.toolpathVisible);
        double reach = 0.0;
        const QVector<QRectF> marked = MachineDiagramRenderer::pastStockRects(d, &reach);
        if (laser) {
            ASSERT_EQ(marked.size(), 1);
            // The 15 mm band beside the stock's right side, the outline's
            // height.
            const QRectF stock = d.stock.rect.normalized();
            EXPECT_NEAR(marked[0].left(), stock.right(), 1e-6);
            EXPECT_NEAR(marked[0].width(), 15.0, 1e-6);
            EXPECT_NEAR(marked[0].height(), 30.0, 1e-6);
            EXPECT_NEAR(reach, 15.0, 1e-6);
            // The band is drawn in the warning colour: the diagram's
            // picture there differs from the same diagram without it.
            const QRectF rect(0, 0, diagram->width(), diagram->height());
            const MachineDiagramViewport vp =
                diagram->diagramRenderer().makeViewport(diagram->diagramData(), rect);
            const QPoint at = vp.toDevice(marked[0].center()).toPoint();
            const auto picture = [&](const MachineDiagramData& data) {
                QImage image(diagram->size(), QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                diagram->diagramRenderer().render(painter, rect, data);
                return image;
            };
            MachineDiagramData unmarked = d;
            unmarked.pastStockMarked = false;
            const QImage shown = picture(d);
            const QImage plain = picture(unmarked);
            EXPECT_NE(shown.pixel(at), plain.pixel(at)) << "no mark past the stock";
            byhand::saveGrab(window, QStringLiteral("laser-past-the-stock"));
        } else {
            EXPECT_TRUE(marked.isEmpty());
        }
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_cancel")));
        ASSERT_TRUE(pumpUntil("the wizard closed", [&] { return !byhand::onScreen(wizard); }));
    }
}

// The G-code preview marks the same burns as the diagram: wherever the
// header's origin corner puts the stock, its legend says the reach the
// diagram's says, in the preview's corner; a milling job shows none.
TEST_F(LaserFitsStockDiagram, ThePreviewSaysTheReachTheDiagramSays)
{
    ASSERT_TRUE(showDevicePage());
    struct Case
    {
        int originId;
        double reach;
    };
    // Front left: 15 past the right side; centre: 65 past it; back left:
    // the outline's 30 above the stock.
    for (const Case& c : {Case{0, 15.0}, Case{2, 65.0}, Case{3, 30.0}}) {
        SCOPED_TRACE("origin " + std::to_string(c.originId));
        const std::string job = outlinePastTheStock(true, c.originId);
        ASSERT_TRUE(openJob(QStringLiteral("laser-%1.nc").arg(c.originId), job.c_str()));
        GCodeGLWidget* preview = panelPreview(*panel);
        QWidget* legend = byhand::find(preview, QStringLiteral("pastStockLegend"));
        ASSERT_TRUE(legend);
        const QString said = QStringLiteral("Past the Stock (%1 mm)").arg(c.reach, 0, 'f', 1);
        EXPECT_EQ(preview->pastStockLegend(), said);
        EXPECT_TRUE(byhand::onScreen(legend));
        EXPECT_TRUE(byhand::shownText(legend).contains(said))
            << byhand::shownText(legend).toStdString();
        if (c.originId == 2)
            byhand::saveGrab(window, QStringLiteral("preview-laser-past-the-stock"));

        ASSERT_TRUE(startWizard());
        MachiningTaskManager* wizard = panelWizard(*panel);
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
        double reach = 0.0;
        EXPECT_FALSE(
            MachineDiagramRenderer::pastStockRects(panelDiagram(*panel)->diagramData(), &reach)
                .isEmpty());
        EXPECT_NEAR(reach, c.reach, 1e-6);
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_cancel")));
        ASSERT_TRUE(pumpUntil("the wizard closed", [&] { return !byhand::onScreen(wizard); }));
    }
    const std::string milling = outlinePastTheStock(false);
    ASSERT_TRUE(openJob(QStringLiteral("mill.nc"), milling.c_str()));
    EXPECT_TRUE(panelPreview(*panel)->pastStockLegend().isEmpty());
    EXPECT_FALSE(byhand::onScreen(
        panelPreview(*panel)->findChild<QWidget*>(QStringLiteral("pastStockLegend"))));
}

// A laser job that only travels past its stock at S0, its feeds there
// carrying no power of their own: the preview says nothing is past the
// stock and the diagram marks nothing; the same feeds at a power of their
// own are past it by 30 mm, in the preview's legend and the diagram alike.
TEST_F(LaserFitsStockDiagram, LaserOnePlacementBurnRuleTravelAtS0IsNoBurn)
{
    ASSERT_TRUE(showDevicePage());
    const auto job = [](const char* power) {
        return std::string(";@KSW|BEGIN\n;@KSW|STOCK|length=100|width=80|height=10\n"
                           ";@KSW|ORIGIN|id=0\n;@KSW|TOOLPATH|number=1|tool_number=0|name=Vector\n"
                           ";@KSW|END\nM321\nG0 Z0\nS0\nM3\nG0 X10 Y10\nG1 X50 Y40 S500 F1500\n") +
               power + "\nG1 X130 Y40\nG1 X130 Y10\nS0\nM5\nM322\n";
    };
    struct Case
    {
        const char* power;
        double reach; // 0: nothing past the stock
    };
    for (const Case& c : {Case{"S0", 0.0}, Case{"S300", 30.0}}) {
        SCOPED_TRACE(c.power);
        const QString name = QStringLiteral("travel-%1.nc").arg(QLatin1String(c.power));
        ASSERT_TRUE(openJob(name, job(c.power).c_str()));
        GCodeGLWidget* preview = panelPreview(*panel);
        QWidget* legend = preview->findChild<QWidget*>(QStringLiteral("pastStockLegend"));
        ASSERT_TRUE(legend);
        if (c.reach > 0.0) {
            EXPECT_TRUE(byhand::onScreen(legend));
            EXPECT_TRUE(byhand::shownText(legend).contains(
                QStringLiteral("Past the Stock (%1 mm)").arg(c.reach, 0, 'f', 1)))
                << byhand::shownText(legend).toStdString();
        } else {
            EXPECT_FALSE(byhand::onScreen(legend)) << byhand::shownText(legend).toStdString();
        }
        byhand::saveGrab(window, QStringLiteral("laser-travel-%1").arg(QLatin1String(c.power)));

        ASSERT_TRUE(startWizard());
        MachiningTaskManager* wizard = panelWizard(*panel);
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        ASSERT_EQ(wizard->currentPage(), Page::SetOrigin);
        double reach = 0.0;
        const QVector<QRectF> marked =
            MachineDiagramRenderer::pastStockRects(panelDiagram(*panel)->diagramData(), &reach);
        EXPECT_EQ(marked.isEmpty(), c.reach == 0.0);
        if (c.reach > 0.0) {
            EXPECT_NEAR(reach, c.reach, 1e-6);
        }
        byhand::saveGrab(window,
                         QStringLiteral("laser-travel-%1-diagram").arg(QLatin1String(c.power)));
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_cancel")));
        ASSERT_TRUE(pumpUntil("the wizard closed", [&] { return !byhand::onScreen(wizard); }));
    }
}
