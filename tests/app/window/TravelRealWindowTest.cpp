// The machine's real travel by hand in the program's window, on the fake
// machine over loopback TCP reached through the device list. Machine zero,
// where the fake homes, is the +X/+Y end of its 340 x 240 table (-375.158
// to -35.158 on X): a jog past either end of the table is refused in a box
// that names the range, and so is a typed move; a machine that stands
// outside its travel is marked on the panel and comes back by a jog
// towards the range, not by one farther out. Only input events reach the
// widgets; the fake's reported position is what the road sets.
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/JogPadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "widgets/CusComboBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using fakemachine::FakeMachineCore;
using testwait::pumpUntil;

const char* const kXRange = "(-375.158 to 0.000 mm)";

class TravelRealWindow : public FakeMillRoad
{
protected:
    void SetUp() override
    {
        FakeMillRoad::SetUp();
        if (HasFatalFailure())
            return;
        machine.withCore(
            [](FakeMachineCore& core) { devicelist::answerAsFakeMill(core, "OV1,3,0"); });
        standAt(0, 0, 0);
    }

    // The fake reports itself idle at this machine position, its work
    // zero there.
    void standAt(double x, double y, double z)
    {
        const auto n = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
        const std::string at = n(x) + "," + n(y) + "," + n(z) + ",0";
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply("?", {devicelist::textFrame(0x81, "<Idle|MPos:" + at +
                                                                "|WPos:0,0,0,0|C:3,0,0,0>")});
        });
    }
    ::testing::AssertionResult shownAt(double x, double y)
    {
        return pumpUntil("the machine at the reported position", [&] {
            const AxisPosition p = CNCStateManager::getInstance().getCurrentStatus().machinePos;
            return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6;
        });
    }
    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Clicks a pad button: the box that refused it, or "" once `line`
    // reached the machine.
    std::string jog(const QString& button, const std::string& line)
    {
        const size_t asked = script.boxes.size();
        const size_t sent = machine.lines().size();
        // The round pad's X and Y by their text, Z by its button's name.
        if (!byhand::click(button.startsWith(QLatin1String("btn")) ? static_cast<QWidget*>(panel)
                                                                   : pad,
                           button))
            return "no " + button.toStdString();
        if (script.boxes.size() > asked)
            return script.boxes.back().text.toStdString();
        if (!pumpUntil(line, [&] {
                const std::vector<std::string> lines = machine.lines();
                return std::find(lines.begin() + static_cast<long>(sent), lines.end(), line) !=
                       lines.end();
            }))
            return "nothing";
        return "";
    }
    // Types a line at the console and sends it.
    bool typeAtConsole(const QString& line)
    {
        return byhand::click(panel, QStringLiteral("pushButton_MDI")) &&
               byhand::type(panel, QStringLiteral("lineEdit_MDI_EnterCmd"), line) &&
               byhand::click(panel, QStringLiteral("btnTxtMain_MDI_Send"));
    }

    ControlWidgetDisplayPanel* panel = nullptr;
    CircularControlWidget* pad = nullptr;
};

} // namespace

TEST_F(TravelRealWindow, PastEitherEndIsRefusedAndAMachineOutsideComesBack)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(byhand::click(window, QStringLiteral("btnControl")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ASSERT_TRUE(devicelist::connect(page, QStringLiteral("FakeMill")));
    panel = page->controlPanel();
    QWidget* navigation = byhand::find(panel, QStringLiteral("widget_navigation"));
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(pumpUntil("the jog area in reach", [&] { return navigation->isEnabled(); }));
    pad = panelJog(*panel).jogPad();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(jogpad::chooseStep(pad->findChild<CusComboBox*>(QStringLiteral("comboBox")),
                                   QStringLiteral("10")));
    ASSERT_TRUE(shownAt(0, 0));

    // At machine zero, the table's +X/+Y end: nothing lies beyond it.
    EXPECT_EQ(jog(QStringLiteral("X+"), "G0 X10.000000"),
              std::string("Jog refused: X would leave its travel range ") + kXRange);
    EXPECT_EQ(jog(QStringLiteral("Y+"), "G0 Y10.000000"),
              "Jog refused: Y would leave its travel range (-249.568 to 0.000 mm)");
    const std::string zUp = jog(QStringLiteral("btnAddZ"), "G0 Z10.000000");
    EXPECT_EQ(zUp.rfind("Jog refused: Z would leave its travel range (", 0), 0u) << zUp;
    EXPECT_NE(zUp.find(" to 0.000 mm)"), std::string::npos) << zUp;
    EXPECT_FALSE(machineGotLine("G0 X10.000000"));
    EXPECT_EQ(jog(QStringLiteral("X-"), "G0 X-10.000000"), "");

    // At the table's -X/-Y corner.
    standAt(-370, -245, 0);
    ASSERT_TRUE(shownAt(-370, -245));
    EXPECT_EQ(jog(QStringLiteral("X-"), "G0 X-10.000000"),
              std::string("Jog refused: X would leave its travel range ") + kXRange);
    EXPECT_EQ(jog(QStringLiteral("Y-"), "G0 Y-10.000000"),
              "Jog refused: Y would leave its travel range (-249.568 to 0.000 mm)");
    // A typed move past the end is held to the same range, and stays typed.
    auto* console = panel->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_MDI"));
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(typeAtConsole(QStringLiteral("G0 X-400")));
    ASSERT_TRUE(pumpUntil("the console's refusal", [&] {
        return console->toPlainText().contains(
            QStringLiteral("Move refused: X would leave its travel range ") + kXRange);
    })) << console->toPlainText().toStdString();
    EXPECT_FALSE(machineGotLine("G0 X-400"));
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_MDI_EnterCmd"))->text(),
              QStringLiteral("G0 X-400"));

    // Outside its travel (put there by a move the program did not check,
    // or a wrong homing): the panel says so and names the range; a jog
    // farther out is refused, one back towards the range goes out, and so
    // does a typed move back.
    standAt(500, -100, 0);
    ASSERT_TRUE(shownAt(500, -100));
    auto* warning = panel->findChild<QLabel*>(QStringLiteral("label_positionWarning"));
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(pumpUntil("the outside mark", [&] { return warning->isVisible(); }));
    EXPECT_TRUE(warning->text().contains(QStringLiteral("X 500.000 ") + kXRange))
        << warning->text().toStdString();
    EXPECT_TRUE(byhand::find(panel, QStringLiteral("label_MachinePointX"))
                    ->parentWidget()
                    ->property("outsideTravel")
                    .toBool());
    EXPECT_EQ(jog(QStringLiteral("X+"), "G0 X10.000000"),
              std::string("Jog refused: X stands outside its travel range ") + kXRange +
                  ": only a move back towards it is allowed");
    EXPECT_EQ(jog(QStringLiteral("X-"), "G0 X-10.000000"), "");
    EXPECT_EQ(jog(QStringLiteral("Y-"), "G0 Y-10.000000"), "") << "a jog moves its own axis only";
    ASSERT_TRUE(typeAtConsole(QStringLiteral("G0 X-100")));
    ASSERT_TRUE(pumpUntil("the typed move back", [&] { return machineGotLine("G0 X-100"); }));
    byhand::saveGrab(window, QStringLiteral("travel-real-window"));

    // Back inside: the mark goes.
    standAt(-100, -100, 0);
    ASSERT_TRUE(shownAt(-100, -100));
    ASSERT_TRUE(pumpUntil("the mark gone", [&] { return warning->isHidden(); }));
}
