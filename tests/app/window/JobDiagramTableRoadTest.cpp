// The job wizard's machine diagram by hand in the program's window, on the
// fake machine over loopback TCP reached through the device list. For a
// table of machines (the built-in layout and machines whose configuration
// places their own table) the table
// drawn is the machine's travel window, so a job the travel check accepts
// is drawn on it. A hand-written job, with no header to tell its stock,
// gets its toolpath area from its moves, placed on the work origin. Only
// input events reach the widgets; the file dialog is answered through the
// modal seam.
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <ostream>
#include <string>

namespace {

using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

// The fake's work origin, in machine X and Y.
const QPointF kWorkOrigin(-360.158, -234.568);

// A job as a user writes it by hand: no header, a 60 x 30 outline from
// X 10, Y 5 of its origin, its back right corner rounded by a quarter arc.
const char kHandWritten[] = "G21 G90\n"
                            "G0 Z5\n"
                            "G0 X10 Y5\n"
                            "G1 Z-1 F300\n"
                            "G1 X70 F600\n"
                            "G1 Y31\n"
                            "G3 X66 Y35 I-4 J0\n"
                            "G1 X10\n"
                            "G1 Y5\n"
                            "G0 Z5\n";

struct MachineCase
{
    const char* name;
    const char* model;  // the model line the machine answers
    const char* config; // further lines of its configuration
    // Its travel window in X and Y: from machine zero over its table.
    double xMin, xMax, yMin, yMax;
};

void PrintTo(const MachineCase& c, std::ostream* out)
{
    *out << c.name;
}

const MachineCase kMachines[] = {
    // The configuration's built-in corner and size, 340 x 240 from the
    // first anchor less its width, and machine zero beyond it.
    {"built-in layout", "DV1,6,0", "", -375.158, 0.0, -249.568, 0.0},
    // Configurations that name their own corner and size.
    {"wide table", "DV1,6,0",
     "coordinate.anchor1_x = -480\ncoordinate.anchor1_y = -300\n"
     "coordinate.worksize_x = 450\ncoordinate.worksize_y = 280\n",
     -495.0, 0.0, -315.0, 0.0},
    // A work size that runs past machine zero: the travel reaches it.
    {"table past zero", "DV1,6,0", "coordinate.worksize_x = 420\ncoordinate.worksize_y = 260\n",
     -375.158, 44.842, -249.568, 10.432},
};

class JobDiagramRoad : public FakeMillRoad
{
protected:
    // Connected to the fake answering as `model` with `config`, idle over
    // its work zero, a job of `text` opened and the wizard started on its
    // origin page.
    testing::AssertionResult onOriginPage(const char* model, const char* config, const char* text)
    {
        machine.withCore([&](FakeMachineCore& core) {
            devicelist::answerAsFakeMill(core, model, config);
            core.setReply(
                "?", {devicelist::textFrame(0x81, "<Idle|MPos:-360.158,-234.568,-50|WPos:0,0,0,0|"
                                                  "C:3,0,0,0>")});
        });
        if (!jobs.isValid())
            return testing::AssertionFailure() << "no folder for the job";
        if (!showProgramWindow(1280, 900))
            return testing::AssertionFailure() << "no program window";
        if (!byhand::click(window, QStringLiteral("btnControl")))
            return testing::AssertionFailure() << "btnControl cannot be clicked";
        auto* page = window->findChild<ControlWidget*>();
        if (!page)
            return testing::AssertionFailure() << "no Device page";
        if (auto connected = devicelist::connect(page, QStringLiteral("FakeMill")); !connected)
            return connected;
        panel = page->controlPanel();
        diagram = panel->findChild<MachineDiagramWidget*>(QStringLiteral("widget_machineDiagram"));
        if (!diagram)
            return testing::AssertionFailure() << "no machine diagram";
        const QString job = jobs.filePath(QStringLiteral("job.nc"));
        QFile file(job);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
            return testing::AssertionFailure() << "cannot write the job";
        file.close();
        script.answerFile({job});
        if (!byhand::click(panel, QStringLiteral("btnOpenGCode")))
            return testing::AssertionFailure() << "btnOpenGCode cannot be clicked";
        if (auto shown = pumpUntil("the job shown",
                                   [&] { return panelPreview(*panel)->getTotalLines() > 0; });
            !shown)
            return shown;
        QWidget* start = byhand::find(panel, QStringLiteral("btnTxtMain_Start_Progress"));
        if (auto reach = pumpUntil("Start in reach", [&] { return start && start->isEnabled(); });
            !reach)
            return reach;
        if (!byhand::click(start))
            return testing::AssertionFailure() << "Start cannot be clicked";
        wizard = panelWizard(*panel);
        if (auto shown = pumpUntil("the wizard", [&] { return byhand::onScreen(wizard); }); !shown)
            return shown;
        for (int step = 0; step < 2 && wizard->currentPage() != Page::SetOrigin; ++step)
            if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
                return testing::AssertionFailure() << "Next cannot be clicked";
        if (wizard->currentPage() != Page::SetOrigin)
            return testing::AssertionFailure()
                   << "no origin page: " << roadsteps::saidInBoxes(script);
        return testing::AssertionSuccess();
    }

    const MachineDiagramData& drawn() const { return diagram->diagramData(); }

    QTemporaryDir jobs;
    ControlWidgetDisplayPanel* panel = nullptr;
    MachiningTaskManager* wizard = nullptr;
    MachineDiagramWidget* diagram = nullptr;
};

class DiagramTableIsTheWindow : public JobDiagramRoad,
                                public testing::WithParamInterface<MachineCase>
{
};

TEST_P(DiagramTableIsTheWindow, TheTableDrawnIsTheMachinesTravelWindow)
{
    const MachineCase& c = GetParam();
    ASSERT_TRUE(onOriginPage(c.model, c.config, kHandWritten));
    ASSERT_TRUE(drawn().table.valid);
    const QRectF table = drawn().table.tableRect.normalized();
    EXPECT_NEAR(table.left(), c.xMin, 1e-6);
    EXPECT_NEAR(table.right(), c.xMax, 1e-6);
    EXPECT_NEAR(table.top(), c.yMin, 1e-6);
    EXPECT_NEAR(table.bottom(), c.yMax, 1e-6);
    // The job on the work origin lies inside the travel, and so on the
    // table drawn.
    ASSERT_TRUE(drawn().toolpathVisible);
    EXPECT_TRUE(table.contains(drawn().toolpathRect.normalized()));
    byhand::saveGrab(window, QStringLiteral("diagram-table-") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(Machines, DiagramTableIsTheWindow, testing::ValuesIn(kMachines),
                         [](const testing::TestParamInfo<MachineCase>& info) {
                             std::string name;
                             for (const char* at = info.param.name; *at; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at)))
                                     name += *at;
                             return name;
                         });

using HandWrittenJobExtent = JobDiagramRoad;

// From X 10 to 70 and Y 5 to 35 of the work origin: the arc's corner
// stays within the lines' box.
TEST_F(HandWrittenJobExtent, AJobWithoutAHeaderShowsWhereItCuts)
{
    ASSERT_TRUE(onOriginPage("DV1,6,0", "", kHandWritten));
    ASSERT_TRUE(pumpUntil("the toolpath area", [&] { return drawn().toolpathVisible; }));
    const QRectF area = drawn().toolpathRect.normalized();
    EXPECT_NEAR(area.left(), kWorkOrigin.x() + 10, 1e-6);
    EXPECT_NEAR(area.right(), kWorkOrigin.x() + 70, 1e-6);
    EXPECT_NEAR(area.top(), kWorkOrigin.y() + 5, 1e-6);
    EXPECT_NEAR(area.bottom(), kWorkOrigin.y() + 35, 1e-6);
    EXPECT_FALSE(drawn().stock.valid) << "no header tells a stock";
    byhand::saveGrab(window, QStringLiteral("diagram-hand-written-job"));
}

} // namespace
