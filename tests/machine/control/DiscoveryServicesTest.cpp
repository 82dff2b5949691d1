// The least of device discovery that the machine controller uses: the
// registry lookup, the USB presence thread and the Bluetooth LE worker.
#include "machine/control/BleWorker.h"
#include "machine/control/DeviceDiscoveryService.h"
#include "machine/control/UsbPresenceService.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace {

TEST(DeviceDiscoveryService, UnknownIdentifierGivesAnEmptyDeviceFromAnyThread)
{
    DeviceDiscoveryService service;
    std::vector<std::future<DiscoveredDevice>> lookups;
    for (int i = 0; i < 4; ++i)
        lookups.push_back(
            std::async(std::launch::async, [&service] { return service.getDeviceById("usb-1"); }));
    for (auto& lookup : lookups)
        EXPECT_TRUE(lookup.get().id.empty());
    EXPECT_FALSE(service.hasDevice("usb-1"));
    EXPECT_EQ(service.deviceCount(), 0);
}

TEST(UsbPresenceService, ThreadRunsFromConstructionAndEndsWithTheService)
{
    auto service = std::make_unique<UsbPresenceService>();
    EXPECT_TRUE(service->isRunning());
    service->requestScan(true);
    // The requested scan runs.
    EXPECT_TRUE(testwait::pollUntil("a pass of the presence thread",
                                    [&] { return service->passCount() >= 1; }));
    service.reset(); // joins; a hang would stop the test here

    // Built and destroyed at once: the stop reaches a thread that may not yet wait.
    for (int i = 0; i < 20; ++i)
        UsbPresenceService();
}

TEST(BleWorker, ShutdownIsSafeBeforeAndAfterTheWorkerStarts)
{
    machine_test::ensureCoreApplication();
    BleWorker* worker = BleWorker::instance();
    EXPECT_EQ(worker, BleWorker::instance());
    worker->shutdown(); // never started: nothing to do
    EXPECT_FALSE(worker->isStarted());
    worker->ensureStarted();
    EXPECT_TRUE(worker->isStarted());
    worker->shutdown();
    EXPECT_FALSE(worker->isStarted());
    worker->shutdown();
    worker->ensureStarted(); // a fresh thread after a shutdown
    EXPECT_TRUE(worker->isStarted());
    worker->shutdown();
}

} // namespace
