// The controller's input/output thread over a scripted connection: reading,
// the status and diagnose polls and their pauses, and the worker's stop.
#include "machine/control/CommandDispatcher.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

namespace {

using namespace controller_test;

const std::string kDiagnose = "diagnose\n";

class StatusPolling : public ::testing::Test, protected ScriptedController
{
protected:
    MachineController& c() { return *controller; }
    int statusPolls() { return link->count(0xA1, "?"); }
    int diagnosePolls() { return link->count(0xA2, kDiagnose); }
    int receiveCalls()
    {
        return link->with([](ScriptedConnection::State& s) { return s.receiveCalls; });
    }
    void setXmodem(bool on)
    {
        link->with([&](ScriptedConnection::State& s) { s.xmodemActive = on; });
    }
};

// Both polls fall due within this time of each other.
constexpr int kPollSpanMs = 1200;

TEST_F(StatusPolling, ClosedLinkIsNeitherReadNorPolledAndTheStopJoinsTheWorker)
{
    link->feed({1, 2, 3});
    c().setDiagnoseMode(true);
    c().startIOThread();
    ASSERT_TRUE(ioRunsFor(*link, kPollSpanMs));
    QCoreApplication::processEvents(); // a poll posted meanwhile is sent now
    EXPECT_EQ(receiveCalls(), 0);
    EXPECT_TRUE(link->frames().empty());

    c().stopIOThread();
    EXPECT_FALSE(c().ioThreadRunning());
    c().stopIOThread(); // without a worker: nothing to do
}

TEST_F(StatusPolling, TransfersPauseReadingAndPollingListingsPausePolling)
{
    // The listing's own time-out stays out of the way: its clock stands still.
    c().fileSystemManager()->setClock(std::make_shared<ManualClock>(0));
    link->setConnected(true);
    setXmodem(true);
    link->feed({1, 2, 3});
    c().startIOThread();
    ASSERT_TRUE(ioRunsFor(*link, kPollSpanMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiveCalls(), 0);
    EXPECT_EQ(statusPolls(), 0);

    setXmodem(false);
    ASSERT_TRUE(
        pumpUntil("a read and a poll", [&] { return receiveCalls() > 0 && statusPolls() > 0; }));

    c().fileSystemManager()->beginLoadOperation(FileSystemNetworkManager::OP_LIST, 8000);
    // A poll the worker posted before the listing began may still be sent.
    ASSERT_TRUE(ioRunsFor(*link, 0));
    QCoreApplication::processEvents();
    link->clearFrames();
    ASSERT_TRUE(ioRunsFor(*link, kPollSpanMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(statusPolls(), 0);
    c().fileSystemManager()->finishLoadOperation();
    ASSERT_TRUE(pumpUntil("a poll after the listing", [&] { return statusPolls() > 0; }));
}

TEST_F(StatusPolling, BlockedUserInterfaceThreadGetsAtMostOnePollOfEachKind)
{
    link->setConnected(true);
    c().setDiagnoseMode(true);
    c().startIOThread();
    ASSERT_TRUE(pumpUntil("both polls", [&] { return statusPolls() > 0 && diagnosePolls() > 0; }));
    link->clearFrames();
    // The user-interface thread takes no event while the worker runs past
    // several due times of both polls.
    ASSERT_TRUE(ioRunsFor(*link, 2 * kPollSpanMs, false));
    QCoreApplication::processEvents(); // what was queued meanwhile, once
    EXPECT_EQ(statusPolls(), 1);
    EXPECT_EQ(diagnosePolls(), 1);
}

TEST_F(StatusPolling, DiagnoseOnlyInDiagnoseMode)
{
    link->setConnected(true);
    c().startIOThread();
    ASSERT_TRUE(pumpUntil("three status polls", [&] { return statusPolls() >= 3; }));
    EXPECT_EQ(diagnosePolls(), 0);
    c().setDiagnoseMode(true);
    ASSERT_TRUE(pumpUntil("a diagnose poll", [&] { return diagnosePolls() > 0; }));
    c().setDiagnoseMode(false); // a diagnose poll posted before is dropped when it runs
    const int sent = diagnosePolls();
    ASSERT_TRUE(ioRunsFor(*link, kPollSpanMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(diagnosePolls(), sent);
}

TEST_F(StatusPolling, StartEndsTheRunningWorkerAndRestartsTheMaintenanceSession)
{
    link->setConnected(true);
    c().startIOThread();
    const qulonglong session = c().maintenanceSessionId();
    EXPECT_EQ(c().maintenanceState(), 0);
    c().startIOThread();
    EXPECT_GT(c().maintenanceSessionId(), session);
    EXPECT_EQ(c().maintenanceState(), 0);
    EXPECT_TRUE(c().ioThreadRunning());
    link->clearFrames();
    ASSERT_TRUE(pumpUntil("a status poll", [&] { return statusPolls() > 0; }));
    c().stopIOThread();
    EXPECT_EQ(c().maintenanceState(), 2);
}

TEST_F(StatusPolling, ReplyToASynchronousCommandIsReadWhileItWaits)
{
    link->setConnected(true);
    c().startIOThread();
    // The machine answers once the command has gone out.
    std::thread machine([this] {
        (void)pollUntil("the command at the machine",
                        [this] { return link->count(0xA2, "config-get x") == 1; });
        link->feed(machineFrame(PacketProcessor::NormalInfo, "ok"));
        link->feed(machineFrame(PacketProcessor::NormalInfo, "x is set to 5"));
    });
    // Blocks this (the user-interface) thread; the worker must feed the reply.
    const std::string reply =
        c().commandDispatcher()->sendCommandSync("config-get x", int(testwait::kLimit.count()));
    machine.join();
    EXPECT_EQ(reply, "x is set to 5");
    EXPECT_FALSE(c().isRunning());
}

} // namespace
