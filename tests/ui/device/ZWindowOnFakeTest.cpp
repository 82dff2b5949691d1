// The machine's Z window on a Device page connected to the fake machine
// over loopback TCP, whichever comes first: the link, or the project whose
// machine record tells how far Z goes down. The machine list here gives
// the fake's model no Z range, so the project's record is what tells it;
// without one, a move on Z is refused with that reason rather than held
// to a placeholder. Lines are typed at the console by clicks and
// keys; the job is held to the window as Run holds it.
#include "library/MaterialDataCtrl.h"
#include "library/cam_MachineInfo.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/JobTravelGuard.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

using namespace pageonfake;

enum class Order { ConnectNew, ConnectOpen, OpenConnect, NoZRecord };

struct OrderCase
{
    const char* name;
    Order order;
    // What each of the three says; empty: the move goes out.
    std::string consoleMove;
    std::string consoleProbe;
    std::string job;
};

const char kNoZ[] = "Z has no known travel range: no record of this machine tells how far Z "
                    "goes down (neither its model's entry nor the project's machine gives a Z "
                    "range)";
const char kPast[] = "Z would leave its travel range (-100.000 to 0.000 mm) by 400.000 mm, "
                     "reaching -500.000 mm";

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string refused(const char* what, const char* why)
{
    return std::string(what) + " refused: " + why;
}

// The project's record of the machine, as a new project or an opened
// file gives it: the Orvik's 100 mm of Z, or none at all.
ProjectInfo projectWithZ(double rangeZ)
{
    ProjectInfo info;
    info.machine.model = QStringLiteral("Orvik");
    info.machine.range_x = 400;
    info.machine.range_y = 300;
    info.machine.range_z = rangeZ;
    return info;
}

class ZWindowAnyOrder : public DevicePageOnFake, public ::testing::WithParamInterface<OrderCase>
{
protected:
    ZWindowAnyOrder() { connectOnStart = false; }
    void SetUp() override
    {
        qRegisterMetaType<std::string>("std::string");
        QList<cam_MachineInfo>& machines = MaterialDataCtrl::getInstance()->getLstMachine();
        listed = machines;
        for (cam_MachineInfo& machine : machines)
            machine.range_z = 0;
        DevicePageOnFake::SetUp();
        // No project yet: the order under test brings it.
        ProjectManager::getInstance().resetProjectInfo();
        page->machineController()->safetyManager()->resetToDefaults();
        panel = page->controlPanel();
    }
    void TearDown() override
    {
        DevicePageOnFake::TearDown();
        ProjectManager::getInstance().resetProjectInfo();
        MaterialDataCtrl::getInstance()->getLstMachine() = listed;
    }
    // New: the record replaced by a fresh one, whose machine the user
    // picks. Open: the file's record replaces the open one whole.
    void newProject(double rangeZ)
    {
        ProjectManager& projects = ProjectManager::getInstance();
        projects.resetProjectInfo();
        projects.getProjectInfo().machine = projectWithZ(rangeZ).machine;
    }
    void openProject(double rangeZ)
    {
        cam_MachineInfo stored;
        stored.fromJson(projectWithZ(rangeZ).machine.toJson());
        ProjectInfo info;
        info.machine = stored;
        ProjectManager::getInstance().setProjectInfo(info);
    }
    // Types the line at the console and sends it: the console's refusal,
    // or "" once the line reached the machine.
    std::string typed(const std::string& line)
    {
        auto* console = panel->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_MDI"));
        auto* edit = panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_MDI_EnterCmd"));
        if (!console || !edit)
            return "no console";
        click(panel->findChild<QPushButton*>(QStringLiteral("pushButton_MDI")));
        const QString before = console->toPlainText();
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(line));
        click(panel->findChild<QPushButton*>(QStringLiteral("btnTxtMain_MDI_Send")));
        // The console logs each line with its time: "[12:00:00] ...".
        const auto said = [&] {
            const QString added = console->toPlainText().mid(before.size()).trimmed();
            const int text = added.indexOf(QLatin1String("] "));
            return text < 0 ? QString() : added.mid(text + 2);
        };
        if (!testwait::pumpUntil(line, [&] {
                return said().contains(QLatin1String(" refused")) || machineGotLine(line);
            }))
            return "nothing";
        return machineGotLine(line) ? "" : said().toStdString();
    }
    std::string jobRefusal(const char* text)
    {
        const QString path = folder.filePath(QStringLiteral("deep.nc"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
            return "cannot write the job";
        file.close();
        JobTravelAsk job;
        job.jobPath = path;
        return jobRunTravelRefusal(*page->machineController()->safetyManager(), job).toStdString();
    }

    ControlWidgetDisplayPanel* panel = nullptr;
    QTemporaryDir folder;
    QList<cam_MachineInfo> listed;
};

} // namespace

TEST_P(ZWindowAnyOrder, MovesOnZAreHeldToTheRecordOrRefusedWithTheReason)
{
    const OrderCase& c = GetParam();
    switch (c.order) {
    case Order::ConnectNew:
        ASSERT_TRUE(connect());
        newProject(100);
        break;
    case Order::ConnectOpen:
        ASSERT_TRUE(connect());
        openProject(100);
        break;
    case Order::OpenConnect:
        openProject(100);
        ASSERT_TRUE(connect());
        break;
    case Order::NoZRecord:
        ASSERT_TRUE(connect());
        newProject(0);
        break;
    }
    ASSERT_TRUE(report(
        "<Idle|MPos:-100.000,-100.000,0.000,0|WPos:0,0,0,0|C:" + std::to_string(kOv1) + ",0,0,0>"));

    EXPECT_EQ(typed("G0 Z-500"), c.consoleMove);
    EXPECT_EQ(typed("G38.2 Z-500 F100"), c.consoleProbe);
    EXPECT_FALSE(machineGotLine("G0 Z-500"));
    EXPECT_FALSE(machineGotLine("G38.2 Z-500 F100"));
    EXPECT_EQ(jobRefusal("G0 X10 Y10\nG1 Z-500 F300\nG0 Z0\n"), c.job);

    // What the window holds, it lets through; X, whose travel the
    // machine tells, moves whatever Z's record says.
    EXPECT_EQ(typed("G0 X-10"), "");
    if (c.order == Order::NoZRecord) {
        EXPECT_EQ(typed("G0 Z-50"), refused("Move", kNoZ));
        EXPECT_EQ(jobRefusal("G0 X10 Y10\n"), "");
    } else {
        EXPECT_EQ(typed("G0 Z-50"), "");
        EXPECT_EQ(jobRefusal("G0 X10 Y10\nG1 Z-90 F300\nG0 Z0\n"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ZWindowAnyOrder,
    ::testing::Values(OrderCase{"ConnectNew", Order::ConnectNew, refused("Move", kPast),
                                refused("Move", kPast), refused("Job", kPast)},
                      OrderCase{"ConnectOpen", Order::ConnectOpen, refused("Move", kPast),
                                refused("Move", kPast), refused("Job", kPast)},
                      OrderCase{"OpenConnect", Order::OpenConnect, refused("Move", kPast),
                                refused("Move", kPast), refused("Job", kPast)},
                      OrderCase{"NoZRecord", Order::NoZRecord, refused("Move", kNoZ),
                                refused("Move", kNoZ), refused("Job", kNoZ)}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });
