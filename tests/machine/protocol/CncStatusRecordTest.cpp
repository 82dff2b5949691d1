// The machine status record itself: what a fresh record holds, what a copy
// shares with its source until either changes, and that the record crosses
// threads whole under its registered name.
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QMetaType>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(CncStatusRecord, AFreshRecordHoldsTheStartValues)
{
    const CNCStatus s;
    EXPECT_EQ(s.state, CNCState::Unknown);
    EXPECT_TRUE(s.stateText.empty());
    EXPECT_EQ(s.tool.toolNumber, -1);
    EXPECT_EQ(s.tool.targetTool, -1);
    EXPECT_EQ(s.tool.atcSlot, -1);
    EXPECT_EQ(s.tool.atcSlotMode, -1);
    EXPECT_FALSE(s.tool.changePending);
    EXPECT_EQ(s.ota1, 255);
    EXPECT_EQ(s.ota2, 255);
    // No limit, so no overheat check runs.
    EXPECT_FALSE(s.config.spindleMaxTemp.has_value());
    EXPECT_EQ(s.spindle.scalePercent, 100);
    EXPECT_EQ(s.feed.scalePercent, 100);
    EXPECT_DOUBLE_EQ(s.laser.scalePercent, 100);
    EXPECT_TRUE(s.laser.flag2);
    EXPECT_EQ(s.info.modelCode, -1);
    EXPECT_TRUE(s.info.absoluteMode);
    EXPECT_FALSE(s.info.inchMode);
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(s.timestamp, 0);
    EXPECT_TRUE(s.config.entries.isEmpty());
    EXPECT_FALSE(s.config.stopOnCoverOpen);

    // The controller configuration's built-in values, used until the
    // machine's own file is read.
    const MachineConfig& c = s.config;
    const double fields[] = {
        c.anchor1X,           c.anchor1Y,        c.anchor2OffsetX,     c.anchor2OffsetY,
        c.anchorWidth,        c.anchorLength,    c.worksizeX,          c.worksizeY,
        c.rotationOffsetX,    c.rotationOffsetY, c.rotationOffsetZ,    c.fourAxisLayout1,
        c.fourAxisLayout2,    c.fourAxisLayout3, c.fourAxisLayout4,    c.fourAxisLayout5,
        c.fourAxisLayout6,    c.fourAxisLayout7, c.fourAxisLayout8,    c.fourAxisLayout9,
        c.toolrackOffsetX,    c.toolrackOffsetY, c.toolrackZ,          c.clearanceX,
        c.clearanceY,         c.clearanceZ,      c.laserModuleOffsetX, c.laserModuleOffsetY,
        c.laserModuleOffsetZ, c.probeHeight};
    const double expected[] = {-360.158, -234.568, 90,    45,  15,    100, 340,   240, -8, 37.5,
                               22.5,     330,      102.5, 7,   102.5, 50,  4,     40,  70, 30,
                               0,        0,        0,     -75, -3,    -3,  -37.3, 4.8, 0,  2};
    static_assert(sizeof(fields) == sizeof(expected));
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
        EXPECT_DOUBLE_EQ(fields[i], expected[i]) << "field " << i;
}

TEST(CncStatusRecord, ACopySharesItsTextsAndMapUntilEitherChanges)
{
    CNCStatus source;
    source.stateText = "Idle";
    source.info.modelName = "QB1";
    source.info.modelLineFirst = QStringLiteral("model = QB1");
    source.config.entries.insert(QStringLiteral("wifi.machine_name"), QStringLiteral("Shop"));
    source.config.spindleMaxTemp = 70;
    source.timestamp = 1234;

    CNCStatus copy = source;
    EXPECT_TRUE(copy.info.modelLineFirst.isSharedWith(source.info.modelLineFirst));
    EXPECT_TRUE(copy.config.entries.isSharedWith(source.config.entries));
    EXPECT_EQ(copy.stateText, "Idle");
    EXPECT_EQ(copy.info.modelName, "QB1");
    EXPECT_EQ(copy.config.spindleMaxTemp, 70);
    EXPECT_EQ(copy.timestamp, 1234);

    copy.config.entries[QStringLiteral("wifi.machine_name")] = QStringLiteral("Lathe");
    copy.info.modelLineFirst.append(QLatin1Char('!'));
    copy.stateText[0] = 'X';
    EXPECT_FALSE(copy.config.entries.isSharedWith(source.config.entries));
    EXPECT_EQ(source.config.entries.value(QStringLiteral("wifi.machine_name")), "Shop");
    EXPECT_EQ(source.info.modelLineFirst, "model = QB1");
    EXPECT_EQ(source.stateText, "Idle");

    CNCStatus assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.config.entries.isSharedWith(copy.config.entries));
    EXPECT_EQ(assigned.stateText, "Xdle");
}

TEST(CncStatusRecord, ItCrossesThreadsWholeUnderItsRegisteredNames)
{
    machine_test::ensureCoreApplication();
    registerProtocolMetaTypes();
    EXPECT_NE(QMetaType::type("CNCStatus"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("CNCState"), QMetaType::UnknownType);

    CNCStateManager manager;
    QThread worker;
    auto receiver = std::make_unique<QObject>();
    receiver->moveToThread(&worker);
    std::atomic<bool> arrived{false};
    // Qt copies the status on this thread and hands the copy over under its
    // own event-queue lock, which ThreadSanitizer cannot see (Qt is not
    // instrumented): the worker reads the copy only once this thread says,
    // through an atomic the tool follows, that the emit is over, so the
    // hand-off it checks is ordered where the tool can see it.
    std::atomic<bool> emitted{false};
    CNCStatus received;
    QObject::connect(&manager, &CNCStateManager::sigStatusUpdated, receiver.get(),
                     [&](const CNCStatus& status) {
                         if (arrived)
                             return;
                         while (!emitted.load(std::memory_order_acquire))
                             QThread::yieldCurrentThread();
                         received = status;
                         arrived = true;
                     });
    worker.start();
    manager.parseStatusReport("<Run|MPos:1,2,3,4|WPos:0,0,0,0|T:3,12.5,5|OTA:1,40>");
    emitted.store(true, std::memory_order_release);
    const testing::AssertionResult delivered =
        testwait::pumpUntil("the status on the worker", [&] { return arrived.load(); });
    worker.quit();
    worker.wait();
    receiver.reset();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(received.state, CNCState::Run);
    EXPECT_EQ(received.stateText, "Run");
    EXPECT_DOUBLE_EQ(received.machinePos.a, 4);
    EXPECT_DOUBLE_EQ(received.workOffset.z, 3);
    EXPECT_EQ(received.tool.targetTool, 5);
    EXPECT_TRUE(received.tool.changePending);
    EXPECT_EQ(received.ota2, 40);
    EXPECT_GT(received.timestamp, 0);
}

} // namespace
