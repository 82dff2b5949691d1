// The Z probe point of the job wizard by hand in the program's window, on
// the fake machine over loopback TCP reached through the device list. The
// job's header puts a 100 x 80 mm stock on its origin at the front left
// corner, and the job cuts a 60 x 30 outline from there. On the Auto Probe
// page, Auto Z-Height Probing is switched on and the probe point typed
// relative to the work origin or to the path origin: a point off the stock
// is refused at Next with the point and the stock's extent named, and no
// probe command reaches the machine; a point on the stock (its edges
// included) goes on, and at Run the probe goes out at that point. The
// job's Z is held to the machine's Z travel from the height the probe
// starts at. Only input events reach the widgets; boxes and the file
// dialog are answered through the modal seam.
#include "machine/protocol/CNCStateManager.h"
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
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachineCore;
using testwait::pumpUntil;
using Page = MachiningTaskManager::TaskPage;

const char kOutlineOnStock[] = ";@KSW|BEGIN\n"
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

struct ProbeCase
{
    std::string name;
    const char* relativeTo; // "Work Origin" or "Path Origin"
    double x;
    double y;
};

// The stock lies from X 0 to 100 and Y 0 to 80 of its origin, and so does
// the path's origin (its lowest X and Y are 0).
constexpr double kStockLength = 100.0;
constexpr double kStockWidth = 80.0;

bool onStock(const ProbeCase& c)
{
    return c.x >= 0.0 && c.x <= kStockLength && c.y >= 0.0 && c.y <= kStockWidth;
}

std::string mm(double value)
{
    return QString::number(value, 'f', 3).toStdString();
}

std::string refusalOf(const ProbeCase& c)
{
    return "The Z probe point X " + mm(c.x) + ", Y " + mm(c.y) +
           " mm (from the work origin) is off the stock, which lies from X 0.000 to " +
           mm(kStockLength) + " mm and Y 0.000 to " + mm(kStockWidth) +
           " mm: Z 0 would be set on whatever is there, and the whole job would run at that "
           "height. Choose X and Y offsets that put the probe point on the stock.";
}

// The stock's corners and edges, then seeded points around and on it.
std::vector<ProbeCase> probeCases()
{
    std::vector<ProbeCase> cases = {
        {"off the front left corner", "Work Origin", -10, -10},
        {"past the right side", "Work Origin", 100.5, 40},
        {"past the back, from the path", "Path Origin", 30, 81},
        {"on the back right corner", "Work Origin", 100, 80},
        {"on the front left corner", "Work Origin", 0, 0},
        {"inside, from the path", "Path Origin", 30, 15},
    };
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 draw(seed);
        // Half-millimetre steps from 15 mm before the stock to 15 past it.
        const auto at = [&](double size) {
            return std::uniform_int_distribution<int>(-30, int(size * 2) + 30)(draw) / 2.0;
        };
        const char* base = seed % 2 ? "Work Origin" : "Path Origin";
        const double x = at(kStockLength);
        cases.push_back({"seed " + std::to_string(seed), base, x, at(kStockWidth)});
    }
    return cases;
}

class ProbePointOnStock : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore(
            [](FakeMachineCore& core) { devicelist::answerAsFakeMill(core, "DV1,6,0"); });
        // Idle over its work zero at anchor 1, 50 mm down.
        standAt(-50);
        ASSERT_TRUE(jobs.isValid());
    }

    // The fake idle with its spindle at machine Z `z` over its work zero.
    void standAt(double z)
    {
        const std::string reply = "<Idle|MPos:-360.158,-234.568," +
                                  QString::number(z, 'f', 3).toStdString() +
                                  ",0|WPos:0,0,0,0|C:3,0,0,0>";
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply("?", {devicelist::textFrame(0x81, reply)});
        });
    }

    bool machineGot(const std::string& part) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    // The Device page connected to the fake, the job opened and the wizard
    // started, on its Auto Probe page with the Z probe switched on.
    testing::AssertionResult onAutoProbePage()
    {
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
        const QString job = jobs.filePath(QStringLiteral("outline.nc"));
        QFile file(job);
        if (!file.open(QIODevice::WriteOnly) || file.write(kOutlineOnStock) < 0)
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
        for (int step = 0; step < 4 && wizard->currentPage() != Page::AutoProbe; ++step)
            if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
                return testing::AssertionFailure() << "Next cannot be clicked";
        if (wizard->currentPage() != Page::AutoProbe)
            return testing::AssertionFailure() << "no Auto Probe page";
        if (!byhand::clickMark(byhand::find(wizard, QStringLiteral("chkSwitch_autoZProbe"))))
            return testing::AssertionFailure() << "the Z probe cannot be switched on";
        script.boxes.clear();
        return testing::AssertionSuccess();
    }

    // The point typed as the case gives it, then Next.
    testing::AssertionResult probeAt(const ProbeCase& c)
    {
        auto* base = byhand::findAs<QComboBox>(wizard, QStringLiteral("comboBox_probe"));
        if (!base)
            return testing::AssertionFailure() << "no probe reference";
        if (base->currentText() != QLatin1String(c.relativeTo))
            if (auto chosen = roadsteps::chooseOnBox(base, c.relativeTo); !chosen)
                return chosen;
        if (!byhand::type(wizard, QStringLiteral("dZProbeXOffset"), QString::number(c.x)) ||
            !byhand::type(wizard, QStringLiteral("dZProbeYOffset"), QString::number(c.y)))
            return testing::AssertionFailure() << "the offsets cannot be typed";
        if (!byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")))
            return testing::AssertionFailure() << "Next cannot be clicked";
        return testing::AssertionSuccess();
    }

    QTemporaryDir jobs;
    ControlWidgetDisplayPanel* panel = nullptr;
    MachiningTaskManager* wizard = nullptr;
};

TEST_F(ProbePointOnStock, AProbePointOffTheStockIsRefusedBeforeAnythingIsProbed)
{
    ASSERT_TRUE(onAutoProbePage());
    for (const ProbeCase& c : probeCases()) {
        SCOPED_TRACE(c.name + " at " + mm(c.x) + ", " + mm(c.y) + " from the " + c.relativeTo);
        script.boxes.clear();
        ASSERT_TRUE(probeAt(c));
        if (!onStock(c)) {
            ASSERT_EQ(script.boxes.size(), 1u);
            EXPECT_EQ(script.boxes.front().text.toStdString(), refusalOf(c));
            EXPECT_EQ(wizard->currentPage(), Page::AutoProbe);
            byhand::saveGrab(window, QStringLiteral("probe-off-stock"));
            continue;
        }
        EXPECT_TRUE(script.boxes.empty()) << roadsteps::saidInBoxes(script);
        EXPECT_EQ(wizard->currentPage(), Page::AssistOptions);
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnTxt_back")));
        ASSERT_EQ(wizard->currentPage(), Page::AutoProbe);
    }
    EXPECT_FALSE(machineGot("M495")) << "no probe went out while the point was chosen";
}

// On the stock, the probe runs at the chosen point when the job starts.
TEST_F(ProbePointOnStock, APointOnTheStockIsProbedAtRun)
{
    ASSERT_TRUE(onAutoProbePage());
    ASSERT_TRUE(probeAt({"inside", "Work Origin", 20, 15}));
    ASSERT_TRUE(script.boxes.empty()) << roadsteps::saidInBoxes(script);
    for (int step = 0; step < 3 && wizard->currentPage() != Page::Run; ++step)
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::Run);
    ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_TRUE(pumpUntil("the probe at its point", [&] { return machineGot("M495"); }))
        << roadsteps::saidInBoxes(script);
    EXPECT_TRUE(machineGot("O20F15")) << roadsteps::saidInBoxes(script);
}

// With Auto Z-Height Probing the job's Z 0 is where the probe touches the
// stock, at or below where the tool stands when the run starts: the job's
// highest point (5 mm above its origin) is held to the top of the Z travel
// from there. Standing too high, Run is refused with the figures and
// nothing is uploaded or played; standing low enough, the job runs.
using ProbedJobPlaced = ProbePointOnStock;

TEST_F(ProbedJobPlaced, TheJobsTopIsHeldToTheTravelFromWhereTheProbeStarts)
{
    ASSERT_TRUE(onAutoProbePage());
    ASSERT_TRUE(probeAt({"inside", "Work Origin", 20, 15}));
    for (int step = 0; step < 3 && wizard->currentPage() != Page::Run; ++step)
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
    ASSERT_EQ(wizard->currentPage(), Page::Run);
    // Too high at the top of the travel, at seeded heights below it, and
    // then at the edge, where the job's top just meets the travel's.
    constexpr double kJobTop = 5.0;
    constexpr double kTravelTop = 0.0;
    std::vector<double> heights = {0.0, -3.0};
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        std::mt19937 draw(seed);
        heights.push_back(-std::uniform_int_distribution<int>(1, 4999)(draw) / 1000.0);
    }
    heights.push_back(kTravelTop - kJobTop);
    struct Standing
    {
        double z;
        std::string over; // empty: the job runs
    };
    std::vector<Standing> cases;
    for (double z : heights)
        cases.push_back({z, z + kJobTop > kTravelTop ? mm(z + kJobTop - kTravelTop) : ""});
    for (const Standing& c : cases) {
        SCOPED_TRACE(c.z);
        standAt(c.z);
        ASSERT_TRUE(pumpUntil("the spindle's height read", [&] {
            return std::abs(CNCStateManager::getInstance().getCurrentStatus().machinePos.z - c.z) <
                   1e-6;
        }));
        script.boxes.clear();
        ASSERT_TRUE(byhand::click(wizard, QStringLiteral("btnMain_nextOrRun")));
        if (c.over.empty()) {
            ASSERT_TRUE(pumpUntil("the play", [&] { return machineGot("play "); }))
                << roadsteps::saidInBoxes(script);
            EXPECT_TRUE(machineGot("M495"));
            continue;
        }
        ASSERT_TRUE(pumpUntil("the refusal", [&] { return !script.boxes.empty(); }));
        const std::string said = script.boxes.back().text.toStdString();
        const std::string height = QString::number(c.z, 'f', 3).toStdString();
        EXPECT_EQ(said.rfind("Job refused: Z could leave its travel range (", 0), 0u) << said;
        EXPECT_NE(said.find(" to " + mm(kTravelTop) + " mm) by " + c.over + " mm, reaching " +
                            mm(c.z + kJobTop) +
                            " mm: the Z probe sets the job's Z 0 where it touches the stock, at "
                            "or below the tool's height now (machine Z " +
                            height + " mm), and the job rises " + mm(kJobTop) + " mm above it."),
                  std::string::npos)
            << said;
        byhand::saveGrab(window, QStringLiteral("probed-job-refused"));
        EXPECT_FALSE(machineGot("upload ")) << "nothing of the file went to the machine";
        EXPECT_FALSE(machineGot("play "));
        EXPECT_FALSE(machineGot("M495"));
    }
}

} // namespace
