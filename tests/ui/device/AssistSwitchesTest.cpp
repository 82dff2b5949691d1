// The direct-run page's assist switches on a Device page connected to the
// fake machine: a click sends the function's command, and the machine's
// status records set the switches, except for two seconds after a click,
// on the panel's test clock.
#include "tests/support/ManualTimerClock.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"

#include <QCheckBox>
#include <QStackedWidget>

#include <string>

namespace {

using namespace pageonfake;

// The "S" group with the vacuum (value 4) and values 7 to 10 as given.
std::string assistModes(int vacuum, int blow, int bedClean, int extOut, int antiStatic,
                        int timeLapse)
{
    auto digit = [](int v) { return std::to_string(v); };
    return "|S:0,0,100," + digit(vacuum) + ",25,0," + digit(blow) + "," + digit(bedClean) + "," +
           digit(extOut) + "," + digit(antiStatic) + "|E:0," + digit(timeLapse) + ",0,0,0";
}

class AssistSwitches : public DevicePageOnFake
{
protected:
    void SetUp() override
    {
        DevicePageOnFake::SetUp();
        panel = page->controlPanel();
        setPanelClock(*panel, clock);
        // The switches sit on the task page, shown as the job's summary.
        auto* pages = panel->findChild<QStackedWidget*>(QStringLiteral("stackedWidget_control"));
        ASSERT_NE(pages, nullptr);
        pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("page_machineTask")));
        ASSERT_TRUE(sw("chkSwitchAutoBlow")->isVisible());
    }
    QCheckBox* sw(const char* name) const
    {
        return panel->findChild<QCheckBox*>(QLatin1String(name));
    }
    void clickSwitch(const char* name)
    {
        QCheckBox* box = sw(name);
        ASSERT_NE(box, nullptr) << name;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }
    // The machine reports the modes; true once the status manager holds them.
    ::testing::AssertionResult reportModes(int vacuum, int blow, int bedClean, int extOut,
                                           int antiStatic, int timeLapse)
    {
        return report(statusLine(
            "Idle", kOv1, assistModes(vacuum, blow, bedClean, extOut, antiStatic, timeLapse)));
    }
    int assistLines() const
    {
        int count = 0;
        for (const std::string& line : machine.lines())
            count += line.rfind("M331", 0) == 0 || line.rfind("M332", 0) == 0 ||
                             line.rfind("M951", 0) == 0 || line.rfind("M952", 0) == 0
                         ? 1
                         : 0;
        return count;
    }

    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    ControlWidgetDisplayPanel* panel = nullptr;
};

} // namespace

TEST_F(AssistSwitches, EachClickSendsItsOnOrOffCommand)
{
    const struct
    {
        const char* name;
        const char* on;
        const char* off;
    } cases[] = {{"chkSwitchAutoVacuum", "M331", "M332"},
                 {"chkSwitchAutoBlow", "M331.1", "M332.1"},
                 {"chkSwitchAutoBedClean", "M331.2", "M332.2"},
                 {"chkSwitchAutoExtOut", "M331.3", "M332.3"},
                 {"chkSwitchAutoStatic", "M331.4", "M332.4"},
                 {"chkSwitchAutoDelayRecord", "M951", "M952"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!sw(c.name)->isVisible())
            sw(c.name)->parentWidget()->show(); // a row the OV1 does not have
        clickSwitch(c.name);
        ASSERT_TRUE(waitForLine(c.on));
        EXPECT_TRUE(sw(c.name)->isChecked());
        clickSwitch(c.name);
        ASSERT_TRUE(waitForLine(c.off));
        EXPECT_FALSE(sw(c.name)->isChecked());
    }
}

TEST_F(AssistSwitches, AClickedSwitchIsHeldForTwoSecondsAgainstTheStatus)
{
    clickSwitch("chkSwitchAutoBlow");
    ASSERT_TRUE(waitForLine("M331.1"));
    clock->advance(500);
    // A record from before the click still reports the air blow off.
    ASSERT_TRUE(reportModes(0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(sw("chkSwitchAutoBlow")->isChecked());
    clock->advance(1499);
    ASSERT_TRUE(reportModes(0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(sw("chkSwitchAutoBlow")->isChecked());
    clock->advance(1);
    ASSERT_TRUE(reportModes(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(sw("chkSwitchAutoBlow")->isChecked());
    EXPECT_EQ(assistLines(), 1);
}

TEST_F(AssistSwitches, AnUnclickedSwitchFollowsEveryRecordAndSendsNothing)
{
    ASSERT_TRUE(reportModes(1, 0, 1, 0, 1, 1));
    EXPECT_TRUE(sw("chkSwitchAutoVacuum")->isChecked());
    EXPECT_FALSE(sw("chkSwitchAutoBlow")->isChecked());
    EXPECT_TRUE(sw("chkSwitchAutoBedClean")->isChecked());
    EXPECT_TRUE(sw("chkSwitchAutoStatic")->isChecked());
    EXPECT_TRUE(sw("chkSwitchAutoDelayRecord")->isChecked());
    ASSERT_TRUE(reportModes(0, 1, 0, 1, 0, 0));
    EXPECT_FALSE(sw("chkSwitchAutoVacuum")->isChecked());
    EXPECT_TRUE(sw("chkSwitchAutoBlow")->isChecked());
    EXPECT_TRUE(sw("chkSwitchAutoExtOut")->isChecked());
    EXPECT_FALSE(sw("chkSwitchAutoDelayRecord")->isChecked());
    EXPECT_EQ(assistLines(), 0);
}

TEST_F(AssistSwitches, AllModesOffClearsWhatIsNotHeld)
{
    ASSERT_TRUE(reportModes(1, 1, 1, 1, 1, 1));
    clickSwitch("chkSwitchAutoStatic"); // off, and held
    ASSERT_TRUE(waitForLine("M332.4"));
    clickSwitch("chkSwitchAutoStatic"); // on again, still held
    ASSERT_TRUE(waitForLine("M331.4"));
    const int sent = assistLines();
    panel->updateSwitchStatus(false, false, false, false, false, false);
    for (const char* name : {"chkSwitchAutoVacuum", "chkSwitchAutoBlow", "chkSwitchAutoBedClean",
                             "chkSwitchAutoExtOut", "chkSwitchAutoDelayRecord"})
        EXPECT_FALSE(sw(name)->isChecked()) << name;
    EXPECT_TRUE(sw("chkSwitchAutoStatic")->isChecked());
    EXPECT_TRUE(panel->shouldUpdateWidget(nullptr));
    EXPECT_FALSE(panel->shouldUpdateWidget(sw("chkSwitchAutoStatic")));
    EXPECT_TRUE(panel->shouldUpdateWidget(sw("chkSwitchAutoBlow")));
    // A status line of its own makes sure nothing else went out meanwhile.
    ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    EXPECT_EQ(assistLines(), sent);
}
