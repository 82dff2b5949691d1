// The machine's own travel and a position beyond the plausible bound on a
// Device page connected to the fake machine over loopback TCP: the jog pad
// is clicked and the fake reports where it stands.
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/PanelJogControls.h"

#include <QLabel>

#include <string>

namespace {

using namespace pageonfake;

// Where the fake stands, in machine coordinates, its work zero there.
// The report as the machine writes it, with a decimal point whatever this
// process's locale (std::to_string follows it; QString::number does not).
std::string standingAt(double x, double y, double z)
{
    const auto number = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
    const std::string p = number(x) + "," + number(y) + "," + number(z);
    return "<Idle|MPos:" + p + ",0|WPos:0,0,0,0|C:" + std::to_string(kOv1) + ",0,0,0>";
}

class TravelOnFake : public DevicePageOnFake
{
protected:
    TravelOnFake() { connectOnStart = false; }
    void SetUp() override
    {
        qRegisterMetaType<std::string>("std::string");
        DevicePageOnFake::SetUp();
        panel = page->controlPanel();
    }
    // Connects with this controller configuration on the machine's card;
    // the safety limits as without a file of them.
    ::testing::AssertionResult connectWith(const std::string& config)
    {
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
        });
        page->machineController()->safetyManager()->resetToDefaults();
        return connect();
    }
    QPushButton* padButton(const char* name) const
    {
        return panelJog(*panel).jogPad()->findChild<QPushButton*>(QLatin1String(name));
    }
    // Clicks the pad's button: the line it sent, or the box that refused it.
    std::string jog(const char* button, const std::string& line)
    {
        const size_t asked = boxes.boxes.size();
        QTest::mouseClick(padButton(button), Qt::LeftButton);
        if (boxes.boxes.size() > asked)
            return boxes.boxes.back().text.toStdString();
        if (!waitForLine(line))
            return "nothing";
        return line;
    }

    ControlWidgetDisplayPanel* panel = nullptr;
};

using TravelFromMachine = TravelOnFake;
using PanelOutsideTravel = TravelOnFake;

} // namespace

// The fake's configuration names no work size: its built-in 340 x 240
// table, from -375.158 to -35.158 on X and -249.568 to -9.568 on Y, and
// machine zero, where it homes, at the table's +X/+Y end: that is what the
// machine travels, not ±10000 nor as far again past machine zero.
TEST_F(TravelFromMachine, WithoutALimitsFileTheJogKeepsToTheMachinesTable)
{
    ASSERT_TRUE(connectWith("wifi.machine_name = Mill\n"));
    ASSERT_TRUE(report(standingAt(-370, -245, 0)));
    const std::string refusedX =
        "Jog refused: X would leave its travel range (-375.158 to 0.000 mm)";
    EXPECT_EQ(jog("CoordinateDirectionBtnSubX", "G0 X-10.000000"), refusedX);
    EXPECT_EQ(jog("CoordinateDirectionBtnSubY", "G0 Y-10.000000"),
              "Jog refused: Y would leave its travel range (-249.568 to 0.000 mm)");
    EXPECT_FALSE(machineGotLine("G0 X-10.000000"));
    EXPECT_EQ(jog("CoordinateDirectionBtnAddX", "G0 X10.000000"), "G0 X10.000000");

    // Past machine zero lies no table, whichever way round it could be.
    ASSERT_TRUE(report(standingAt(-5, 0, 0)));
    EXPECT_EQ(jog("CoordinateDirectionBtnAddX", "G0 X10.000000"), refusedX);
}

TEST_F(TravelFromMachine, TheMachinesOwnWorkSizeWidensItsTravel)
{
    // A 500 mm table whose far edge lies 500 mm from machine zero.
    ASSERT_TRUE(connectWith("coordinate.worksize_x = 500\ncoordinate.anchor1_x = -485\n"));
    ASSERT_TRUE(report(standingAt(-485, 0, 0)));
    EXPECT_EQ(jog("CoordinateDirectionBtnSubX", "G0 X-10.000000"), "G0 X-10.000000");
    ASSERT_TRUE(report(standingAt(-495, 0, 0)));
    EXPECT_EQ(jog("CoordinateDirectionBtnSubX", "G0 X-10.000000"),
              "Jog refused: X would leave its travel range (-500.000 to 0.000 mm)");

    // Limits of the user's own hold over the machine's travel.
    page->machineController()->safetyManager()->setAxisLimit(QStringLiteral("X"), -600, 600);
    EXPECT_EQ(jog("CoordinateDirectionBtnSubX", "G0 X-10.000000"), "G0 X-10.000000");
    page->machineController()->safetyManager()->resetToDefaults();
}

// A machine that reports a position beyond ±10000 stays on the panel: its
// state, model and controls, the position itself marked and told.
TEST_F(PanelOutsideTravel, ThePanelKeepsTheMachineAndSaysWhatIsWrong)
{
    ASSERT_TRUE(connectWith("wifi.machine_name = Mill\n"));
    ASSERT_TRUE(report(standingAt(-10, -20, -5)));
    QWidget* navigation = panel->findChild<QWidget*>(QStringLiteral("widget_navigation"));
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(testwait::pumpUntil("the jog area", [&] { return navigation->isEnabled(); }));
    auto* warning = panel->findChild<QLabel*>(QStringLiteral("label_positionWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isHidden());

    ASSERT_TRUE(report(standingAt(10000.5, -20, -5)));
    // The state monitor's tick, which used to wipe the record.
    CNCStateManager::getInstance().onUpdateTimeout();
    ASSERT_TRUE(report(standingAt(10000.5, -20, -5)));

    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    EXPECT_EQ(status.state, CNCState::Idle);
    EXPECT_EQ(status.info.modelCode, kOv1 - 1) << "the model stays known";
    EXPECT_EQ(page->identityPanel()->stateLabel()->text(), "Idle");
    EXPECT_TRUE(navigation->isEnabled()) << "the controls stay as the state allows";
    auto* x = panel->findChild<QLabel*>(QStringLiteral("label_MachinePointX"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->text(), "10000.500");
    EXPECT_TRUE(x->parentWidget()->property("outsideTravel").toBool());
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("label_MachinePointY"))
                     ->parentWidget()
                     ->property("outsideTravel")
                     .toBool());
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->text().contains(QStringLiteral("X 10000.500")))
        << warning->text().toStdString();
    EXPECT_TRUE(warning->text().contains(QStringLiteral("travel range")))
        << warning->text().toStdString();

    // Back within the bound: the mark and the words go.
    ASSERT_TRUE(report(standingAt(-10, -20, -5)));
    EXPECT_TRUE(warning->isHidden());
    EXPECT_FALSE(x->parentWidget()->property("outsideTravel").toBool());
}
