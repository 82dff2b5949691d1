// Tool change notices, the alarm clear and the halt-reason texts.
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/support/MachineTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using machine_test::StateFixture;

// StateFixture supplies the manager and the messages it logs. Each test gets a fresh fixture, so
// no machine state passes from one to the next.
class Alarms : public ::testing::Test, protected StateFixture
{
};

TEST_F(Alarms, ToolChangeNotice)
{
    QSignalSpy changes(&manager, &CNCStateManager::toolChanged);
    // Tool 4 with target 5 leaves a change pending. The spy and messages are then cleared, so the
    // counts below belong to the notices alone.
    manager.parseStatusReport("<Tool|T:4,0,5>");
    changes.clear();
    messages.clear();

    // Equal numbers are no change: nothing is reported, and the pending change stays pending.
    manager.notifyToolChange(4, 4);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(manager.getToolInfo().changePending);

    manager.notifyToolChange(-1, 5);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0), (QList<QVariant>{-1, 5}));
    const ToolInfo tool = manager.getToolInfo();
    EXPECT_FALSE(tool.changePending);
    EXPECT_EQ(tool.targetTool, -1);
    EXPECT_EQ(tool.toolNumber, 4) << "only the pending change is cleared";
    EXPECT_EQ(messages, (decltype(messages){{0, "Tool changed from -1 to 5"}}));
}

TEST_F(Alarms, HaltReasonTexts)
{
    const auto& map = CNCStateManager::getHaltReasonMap();
    // Compares addresses, so the getter must return the one static map and not a copy.
    EXPECT_EQ(&map, &CNCStateManager::HALT_REASON_MAP);
    EXPECT_EQ(map.size(), 22);
    EXPECT_EQ(map.value(1), "Halt Manually");
    EXPECT_EQ(map.value(15), "Machine has not been homed,Please home first!");
    EXPECT_EQ(map.value(21), "Hard Limit Triggered, reset needed");
    EXPECT_EQ(map.value(41), "Spindle Alarm, power off/on needed");
    // Numbers in the gaps of the table must stay absent, because value() would give an empty text
    // for them.
    for (int missing : {0, 16, 20, 27, 40, 42})
        EXPECT_FALSE(map.contains(missing)) << missing;
}

TEST_F(Alarms, AlarmTriggersAndClears)
{
    QSignalSpy alarms(&manager, &CNCStateManager::alarmTriggered);
    QSignalSpy states(&manager, &CNCStateManager::sigStateChanged);
    QSignalSpy updates(&manager, &CNCStateManager::sigStatusUpdated);

    manager.parseStatusReport("<Hold>");
    states.clear();
    updates.clear();
    // Outside the alarm state the call does nothing, so a held machine is not turned into an idle
    // one.
    manager.clearAlarm();
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(manager.getCurrentState(), CNCState::Hold);

    manager.parseStatusReport("<Alarm|H:13>");
    ASSERT_EQ(alarms.count(), 1);
    EXPECT_EQ(alarms.at(0).at(0).value<std::string>(), "Machine alarm triggered");
    EXPECT_EQ(manager.getCurrentStatus().haltReason, 13);
    states.clear();
    updates.clear();

    // Leaves Alarm for Idle in the record at once, without waiting for a report: one state signal,
    // old state first, and one update.
    manager.clearAlarm();
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).value<CNCState>(), CNCState::Alarm);
    EXPECT_EQ(states.at(0).at(1).value<CNCState>(), CNCState::Idle);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(manager.getStateString(), "Idle");
    EXPECT_EQ(manager.getCurrentStatus().haltReason, 13) << "the rest of the record stays";
    EXPECT_EQ(alarms.count(), 1);
}

} // namespace
