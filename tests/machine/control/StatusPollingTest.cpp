// The controller's input/output thread over a scripted connection: reading,
// the status and diagnose polls and their pauses, and the worker's stop.
#include "CommandDispatcher.h"
#include "ControllerTestSupport.h"
#include "FileSystemNetworkManager.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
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

TEST_F(StatusPolling, ClosedLinkIsNeitherReadNorPolledAndTheStopJoinsAtOnce)
{
    link->feed({1, 2, 3});
    c().setDiagnoseMode(true);
    c().startIOThread();
    spin(1200);
    EXPECT_EQ(receiveCalls(), 0);
    EXPECT_TRUE(link->frames().empty());

    QElapsedTimer clock;
    clock.start();
    c().stopIOThread();
    EXPECT_FALSE(c().ioThreadRunning());
    // One loop period is 10 ms; the bound only tells a join from the 5 s wait.
    EXPECT_LT(clock.elapsed(), 2000);
    c().stopIOThread(); // without a worker: nothing to do
}

TEST_F(StatusPolling, TransfersPauseReadingAndPollingListingsPausePolling)
{
    link->setConnected(true);
    setXmodem(true);
    link->feed({1, 2, 3});
    c().startIOThread();
    spin(1200);
    EXPECT_EQ(receiveCalls(), 0);
    EXPECT_EQ(statusPolls(), 0);

    setXmodem(false);
    ASSERT_TRUE(waitUntil([&] { return receiveCalls() > 0 && statusPolls() > 0; }, 5000));

    c().fileSystemManager()->beginLoadOperation(FileSystemNetworkManager::OP_LIST, 8000);
    spin(100); // a poll queued before the listing began may still be sent
    link->clearFrames();
    spin(1200);
    EXPECT_EQ(statusPolls(), 0);
    c().fileSystemManager()->finishLoadOperation();
    ASSERT_TRUE(waitUntil([&] { return statusPolls() > 0; }, 5000));
}

TEST_F(StatusPolling, BlockedUserInterfaceThreadGetsAtMostOnePollOfEachKind)
{
    link->setConnected(true);
    c().setDiagnoseMode(true);
    c().startIOThread();
    ASSERT_TRUE(waitUntil([&] { return statusPolls() > 0 && diagnosePolls() > 0; }, 5000));
    link->clearFrames();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    QCoreApplication::processEvents(); // what was queued meanwhile, once
    EXPECT_EQ(statusPolls(), 1);
    EXPECT_EQ(diagnosePolls(), 1);
}

TEST_F(StatusPolling, DiagnoseOnlyInDiagnoseMode)
{
    link->setConnected(true);
    c().startIOThread();
    ASSERT_TRUE(waitUntil([&] { return statusPolls() >= 3; }, 5000));
    EXPECT_EQ(diagnosePolls(), 0);
    c().setDiagnoseMode(true);
    ASSERT_TRUE(waitUntil([&] { return diagnosePolls() > 0; }, 5000));
    c().setDiagnoseMode(false);
    spin(100);
    const int sent = diagnosePolls();
    spin(1500);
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
    ASSERT_TRUE(waitUntil([&] { return statusPolls() > 0; }, 5000));
    c().stopIOThread();
    EXPECT_EQ(c().maintenanceState(), 2);
}

TEST_F(StatusPolling, ReplyToASynchronousCommandIsReadWhileItWaits)
{
    link->setConnected(true);
    c().startIOThread();
    std::thread machine([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        link->feed(machineFrame(PacketProcessor::NormalInfo, "ok"));
        link->feed(machineFrame(PacketProcessor::NormalInfo, "x is set to 5"));
    });
    // Blocks this (the user-interface) thread; the worker must feed the reply.
    const std::string reply = c().commandDispatcher()->sendCommandSync("config-get x", 5000);
    machine.join();
    EXPECT_EQ(reply, "x is set to 5");
    EXPECT_FALSE(c().isRunning());
}

} // namespace
