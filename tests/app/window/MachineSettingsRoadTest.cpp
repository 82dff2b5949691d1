// The Device page's settings by hand, in the program's own window connected
// to the fake machine through the device list (its name reply over UDP,
// its link over TCP at its own loopback address): the parameter page shows the
// machine's configuration, a typed number and a name entered in the name
// row's input dialog go out on Apply as config-set lines in key order, and
// the device list then knows the machine by its new name at the link's
// address; the
// pairing button's dialog sends the pairing command and shows the machine's
// success; the diagnosis page turns the diagnose polls on while it shows,
// its lamp and slider follow the machine's reports and a switch click sends
// its command. Only input events reach the widgets,
// dialogs are answered through the modal seam, and the window's picture is
// saved for a look.
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/DeviceListSteps.h"
#include "tests/app/window/FakeMillRoad.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/ControlEquipmentDiagnosis.h"
#include "ui/device/connection/ControlParameterSettings.h"
#include "ui/device/connection/JsonUiStateBox.h"
#include "ui/device/connection/WirelessPairingDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>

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
                       "wifi.machine_name = Shop\n"
                       "motion.jog_feed = 1200\n";

class MachineSettingsRoad : public FakeMachineRoad
{
protected:
    void SetUp() override
    {
        FakeMachineRoad::SetUp();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply("?", {status("<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
            core.putFile("/sd/config.txt",
                         fakemachine::Bytes(std::begin(kConfig), std::end(kConfig) - 1));
            core.setReply("sn-get", {info("sn = AB")});
            core.setReply("sys-time", {info("sys-time-data = 1,2,3600")});
            core.setReply("M471", {info("WP PAIR SUCCESS")});
        });
        ASSERT_TRUE(network.claimAddress(machine));
        ASSERT_TRUE(network.setUp({{"Shop", network.machineIp()}}, "Shop"));
    }

    bool machineGot(const std::string& line)
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void reportsWillSay(const std::string& report)
    {
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply("diagnose\n", {{0x82, fakemachine::Bytes(report.begin(), report.end())}});
        });
    }

    // Connects the Device page to the fake machine through the device list.
    ::testing::AssertionResult connectPage(ControlWidget*& page)
    {
        if (!showProgramWindow(1280, 900) || !byhand::click(window, QStringLiteral("Device")))
            return ::testing::AssertionFailure() << "no Device page";
        page = window->findChild<ControlWidget*>();
        if (!page || !pumpUntil("the Device page", [&] { return byhand::onScreen(page); }))
            return ::testing::AssertionFailure() << "the Device page not shown";
        return devicelist::connect(page, QStringLiteral("Shop"));
    }
};

} // namespace

TEST_F(MachineSettingsRoad, ParametersAppliedAndProbePaired)
{
    // A model with the wireless probe (DV1ATC): the panel offers pairing.
    machine.withCore([](FakeMachineCore& core) {
        core.setReply("?", {status("<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:5,0,0,0>")});
    });
    ControlWidget* page = nullptr;
    ASSERT_TRUE(connectPage(page));

    // The parameter page shows the machine's values.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Parameter Settings")));
    ControlParameterSettings* parameters = page->parameterPage();
    ASSERT_TRUE(pumpUntil("the parameter page", [&] { return byhand::onScreen(parameters); }));
    QWidget* basic =
        parameters->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->widget(0);
    auto* nameButton = qobject_cast<QPushButton*>(byhand::find(basic, QStringLiteral("Shop")));
    ASSERT_NE(nameButton, nullptr) << "the machine's name on its row";
    QWidget* feed = byhand::find(basic, QStringLiteral("doubleSpin_"));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(byhand::keyTarget(feed)->property("text").toString().remove(QLatin1Char(',')).left(4),
              QStringLiteral("1200"));

    ASSERT_TRUE(byhand::type(feed, QStringLiteral("1.5")));
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto* edit = dialog.findChild<QLineEdit*>();
        if (!edit)
            return 0;
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Shop2"));
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(byhand::click(nameButton));
    ASSERT_TRUE(byhand::click(parameters, QStringLiteral("btnTxtMainApply")));
    ASSERT_TRUE(pumpUntil("both lines at the machine",
                          [&] { return machineGot("config-set sd wifi.machine_name Shop2"); }));
    const std::vector<std::string> lines = machine.lines();
    const auto feedLine =
        std::find(lines.begin(), lines.end(), "config-set sd motion.jog_feed 1.50");
    const auto nameLine =
        std::find(lines.begin(), lines.end(), "config-set sd wifi.machine_name Shop2");
    ASSERT_NE(feedLine, lines.end());
    EXPECT_LT(feedLine, nameLine) << "key order";
    ASSERT_TRUE(pumpUntil("the saved box", [&] {
        return std::any_of(
            script.boxes.begin(), script.boxes.end(),
            [](const ModalSeam::BoxRecord& box) { return box.title == "Save Settings"; });
    }));
    byhand::saveGrab(window, QStringLiteral("machine-settings-parameters"));

    // The renamed machine: the panel and, read again, the device list know
    // it by its new name at the link's address.
    EXPECT_EQ(page->identityPanel()->deviceName(), "Shop2");
    DevicesConnectDlg* list = nullptr;
    ASSERT_TRUE(devicelist::open(page, list));
    QListWidgetItem* renamed = devicelist::rowNamed(list, QStringLiteral("Shop2"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->data(Qt::UserRole).toString(), network.machineIp());
    EXPECT_EQ(devicelist::rowNamed(list, QStringLiteral("Shop")), nullptr);
    EXPECT_EQ(network.tableRows().at("Shop2"), network.machineIp());
    ASSERT_TRUE(byhand::click(page, QStringLiteral("widget_Containers_Info")));
    EXPECT_FALSE(list->isVisible());

    // The probe pairing from the control panel.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Device Control")));
    ASSERT_TRUE(pumpUntil("the pairing button in reach", [&] {
        auto* pairing = page->findChild<QWidget*>(QStringLiteral("btnTxt_WpPairing"));
        return pairing && pairing->isEnabled();
    }));
    QString shownStatus;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        auto* pairing = qobject_cast<WirelessPairingDialog*>(&dialog);
        if (!pairing || !byhand::click(&dialog, QStringLiteral("btnTxtMain_Start")))
            return 0;
        if (pumpUntil("the pairing success",
                      [&] { return pairing->state() == WirelessPairingDialog::Success; }))
            shownStatus = pairing->statusLabel()->text();
        dialog.hide();
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxt_WpPairing")));
    EXPECT_TRUE(machineGot("M471"));
    EXPECT_EQ(shownStatus, QStringLiteral("Pairing Success!"));
}

TEST_F(MachineSettingsRoad, DiagnosisFollowsTheReportsAndSendsASwitch)
{
    reportsWillSay("{S:1,12000|V:0|E:1,0,0,0|RSSI:-50}");
    ControlWidget* page = nullptr;
    ASSERT_TRUE(connectPage(page));
    ControlEquipmentDiagnosis* diagnosis = page->diagnosisPage();
    ASSERT_TRUE(
        pumpUntil("the cards of the model", [&] { return !diagnosis->widgets().isEmpty(); }));
    EXPECT_FALSE(page->machineController()->diagnoseMode());

    ASSERT_TRUE(byhand::click(page, QStringLiteral("Equipment Diagnosis")));
    ASSERT_TRUE(pumpUntil("the diagnosis page", [&] { return byhand::onScreen(diagnosis); }));
    EXPECT_TRUE(page->machineController()->diagnoseMode());
    auto* lamp = diagnosis->findChild<QLabel*>(QStringLiteral("lamp_st_estop"));
    auto* slider = diagnosis->findChild<QSlider*>(QStringLiteral("slider_sl_spindle"));
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(
        pumpUntil("the lamp lit", [&] { return lamp->styleSheet().contains("bluelight"); }));
    ASSERT_TRUE(pumpUntil("the slider at 12000", [&] { return slider->value() == 12000; }));
    reportsWillSay("{S:1,6000|V:0|E:0,0,0,0|RSSI:-50}");
    ASSERT_TRUE(pumpUntil("the slider at 6000", [&] { return slider->value() == 6000; }));
    ASSERT_TRUE(
        pumpUntil("the lamp out", [&] { return lamp->styleSheet().contains("graylight"); }));

    ASSERT_TRUE(byhand::click(diagnosis, QStringLiteral("chkSwitch_sw_vacuum")));
    ASSERT_TRUE(
        pumpUntil("the switch's command at the machine", [&] { return machineGot("M331"); }));
    byhand::saveGrab(window, QStringLiteral("machine-settings-diagnosis"));

    ASSERT_TRUE(byhand::click(page, QStringLiteral("Device Control")));
    EXPECT_FALSE(page->machineController()->diagnoseMode());
}
