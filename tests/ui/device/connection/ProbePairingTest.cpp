// The wireless probe pairing dialog on a stepped clock over a scripted
// link: success within the count, the time-out after 30 ticks, reopening
// while counting or after an end, and announcements that come too late or
// too early.

#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/support/FakeUiClock.h"
#include "ui/device/connection/WirelessPairingDialog.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the pairing dialog through Idle, Pairing, Success and Timeout on a clock that moves only
// when told to. The inherited controller has a scripted link that records payloads, so a test can
// see what Start sent. Success is announced by emitting the controller's own signal, and advancing
// the clock runs the count down from 30.
class ProbePairing : public ::testing::Test, protected controller_test::ScriptedController
{
protected:
    void SetUp() override { link->setConnected(true); }

    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    // Emitted on the test's thread, so a directly connected dialog has reacted by the time this
    // returns and its state can be checked at once.
    void announce() { emit controller->sigWpPairingSuccess(); }
};

} // namespace

TEST_F(ProbePairing, SuccessAfterFiveSeconds)
{
    WirelessPairingDialog dialog(controller.get(), clock, nullptr);
    EXPECT_EQ(dialog.objectName(), "WpPairing");
    EXPECT_EQ(dialog.startButton()->text(), "Start Pairing");
    EXPECT_TRUE(dialog.statusLabel()->isHidden());

    dialog.startButton()->click();
    // The click sends a single M471, and the count starts with it.
    EXPECT_EQ(link->payloads(0xA2), std::vector<std::string>({"M471"}));
    EXPECT_FALSE(dialog.startButton()->isEnabled()); // no second start while pairing
    EXPECT_EQ(dialog.startButton()->text(), "30");
    EXPECT_FALSE(dialog.statusLabel()->isHidden());
    // Five ticks of one second take the count from 30 to 25.
    clock->advance(5000);
    EXPECT_EQ(dialog.startButton()->text(), "25");
    announce();
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Success);
    EXPECT_FALSE(dialog.isCounting());
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    EXPECT_EQ(dialog.startButton()->text(), "Start Pairing");
    EXPECT_EQ(dialog.statusLabel()->text(), "Pairing Success!");
    EXPECT_TRUE(dialog.statusLabel()->styleSheet().contains("#2ECC71"));
    // Twice the full count passes here, so a countdown left running would have turned Success into
    // Timeout.
    clock->advance(60000);
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Success); // a late tick changes nothing
}

TEST_F(ProbePairing, TimeoutAfterThirtyTicksAndLateOrEarlyNews)
{
    WirelessPairingDialog dialog(controller.get(), clock, nullptr);
    announce(); // before Start: ignored
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Idle);
    dialog.startButton()->click();
    // After 29 ticks the button shows "1" and pairing is still on; the thirtieth tick ends it.
    clock->advance(29000);
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Pairing);
    EXPECT_EQ(dialog.startButton()->text(), "1");
    clock->advance(1000);
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Timeout);
    EXPECT_EQ(dialog.statusLabel()->text(), "Pairing Timeout!");
    EXPECT_TRUE(dialog.statusLabel()->styleSheet().contains("#E74C3C"));
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.isCounting());
    announce(); // after the time-out: ignored
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Timeout);

    // A new start counts from 30 again.
    dialog.startButton()->click();
    EXPECT_EQ(dialog.startButton()->text(), "30");
    // The second start sends the command again as well as resetting the count.
    EXPECT_EQ(link->payloads(0xA2).size(), 2u);
}

TEST_F(ProbePairing, ReopeningKeepsACountAndForgetsAnEnd)
{
    WirelessPairingDialog dialog(controller.get(), clock, nullptr);
    dialog.show();
    dialog.startButton()->click();
    clock->advance(3000);
    dialog.findChild<QPushButton*>("btnTxt__Close")->click();
    EXPECT_FALSE(dialog.isVisible());
    // The count goes on while the dialog is hidden: 3 seconds before closing and 2 after make 5,
    // hence "25" below.
    clock->advance(2000);
    dialog.show();
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Pairing);
    EXPECT_EQ(dialog.startButton()->text(), "25");
    announce();
    // A finished result is dropped when the dialog is shown again, whereas a running count was
    // kept above.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Idle);
    EXPECT_TRUE(dialog.statusLabel()->isHidden());
    EXPECT_EQ(dialog.startButton()->text(), "Start Pairing");
}

TEST_F(ProbePairing, WithoutAControllerItTimesOut)
{
    // With no controller nothing can be sent or announced, but the count must still run and end,
    // so that the dialog does not stay in Pairing.
    WirelessPairingDialog dialog(nullptr, clock, nullptr);
    dialog.startButton()->click();
    clock->advance(30000);
    EXPECT_EQ(dialog.state(), WirelessPairingDialog::Timeout);
    // This link belongs to the fixture's controller, which the dialog was never given.
    EXPECT_TRUE(link->payloads(0xA2).empty());
}
