// The BLE worker and the device scanner over the scripted stack: name
// filters, the shared caches, scan lengths, a disabled adapter, and the
// arbitration between controller discovery, BluFi clients and TMS scans.
#include "machine/ble/BleAdapterOwners.h"
#include "machine/protocol/ThreadCallRelay.h"
#include "tests/machine/ble/BleTestRig.h"

#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

namespace {

using ble_test::ChannelCapture;
using ble_test::Rig;

// A scanner on the BLE thread, as the discovery service keeps one. The
// test's calls into that thread go through a relay beside the scanner, so
// that what they write there reaches the test under a mutex the thread
// sanitizer follows.
struct ThreadScanner
{
    explicit ThreadScanner(
        BluetoothDeviceScanner::Profile profile = BluetoothDeviceScanner::Profile::Controller)
        : scanner((machine_test::ensureCoreApplication(), new BluetoothDeviceScanner(profile))),
          relay(new ThreadCallRelay(scanner))
    {
        BleWorker::instance()->ensureStarted();
        scanner->moveToThread(BleWorker::instance()->thread());
        onBle([s = scanner] { s->setupOnBleThread(); });
    }
    ~ThreadScanner()
    {
        // Destroyed on its own thread, where its timer lives; the relay,
        // its child, goes with it.
        onBle([s = scanner] { delete s; });
    }
    template <typename F> void onBle(F&& f) { EXPECT_TRUE(relay->call(std::forward<F>(f))); }
    BluetoothDeviceScanner* scanner;
    ThreadCallRelay* relay;
};

std::vector<std::string> cachedAddresses()
{
    std::vector<std::string> out;
    for (const auto& info : BluetoothDeviceScanner::getDiscoveredDeviceInfos())
        out.push_back(info.address);
    return out;
}

TEST(BleScanner, NameFiltersOfBothProfiles)
{
    const struct
    {
        const char* name;
        bool controller;
        bool tms;
    } cases[] = {
        {"Orvik_Mill", true, false},   {"My Orvik", true, false},   {"xxTV_1", true, false},
        {"orvik", false, false},       {"tv_", false, false},       {"TMS_Probe", false, true},
        {"A TMS_Probe", false, false}, {"tms_probe", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        for (auto profile :
             {BluetoothDeviceScanner::Profile::Controller, BluetoothDeviceScanner::Profile::Tms}) {
            Rig rig(c.name);
            ThreadScanner scanner(profile);
            QSignalSpy found(scanner.scanner, &BluetoothDeviceScanner::deviceDiscovered);
            scanner.scanner->startScanning(0);
            scanner.onBle([] {});
            rig.stack->settle();
            const bool expected =
                profile == BluetoothDeviceScanner::Profile::Tms ? c.tms : c.controller;
            EXPECT_EQ(found.count(), expected ? 1 : 0) << c.name;
            const bool inCache =
                BluetoothDeviceScanner::GetCachedPeripheral(ble_test::kMachineAddress, profile)
                    .has_value();
            EXPECT_EQ(inCache, expected) << c.name;
            scanner.scanner->stopScanning();
            scanner.onBle([] {});
            // Clean TMS cache for the next case.
            scanner.onBle([&] { scanner.scanner->doClearCache(); });
        }
    }
}

TEST(BleScanner, SameAddressTwiceGivesTwoReportsOneEntryOneLogLine)
{
    ChannelCapture log;
    Rig rig;
    ThreadScanner scanner;
    QSignalSpy found(scanner.scanner, &BluetoothDeviceScanner::deviceDiscovered);
    QSignalSpy updated(scanner.scanner, &BluetoothDeviceScanner::deviceUpdated);
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    rig.stack->settle();
    rig.machine->setRssi(-70);
    rig.adapter->advertise(rig.machine); // reported as updated
    rig.stack->settle();
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(updated.count(), 1);
    ASSERT_EQ(BluetoothDeviceScanner::getDiscoveredDeviceInfos().size(), 1u);
    EXPECT_EQ(BluetoothDeviceScanner::getDiscoveredDeviceInfos()[0].rssi, -70);
    EXPECT_EQ(BluetoothDeviceScanner::getDiscoveredDeviceInfos()[0].name, "Orvik_Test");
    EXPECT_EQ(log.count("Blufi device:Orvik_Test, rssi:-48"), 1u);
    EXPECT_EQ(log.count("Blufi device:"), 1u);
    QSignalSpy done(scanner.scanner, &BluetoothDeviceScanner::scanCompleted);
    scanner.scanner->stopScanning();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(scanner.scanner->isScanning());
}

TEST(BleScanner, TimedScanStopsByItselfAndAZeroScanRunsUntilStopped)
{
    Rig rig;
    ThreadScanner scanner;
    QSignalSpy done(scanner.scanner, &BluetoothDeviceScanner::scanCompleted);
    // 5000 ms arms the stop timer with that length.
    int interval = 0;
    bool active = false;
    scanner.scanner->startScanning(5000);
    scanner.onBle([&] {
        auto* timer = scanner.scanner->findChild<QTimer*>();
        interval = timer ? timer->interval() : -1;
        active = timer && timer->isActive();
    });
    EXPECT_EQ(interval, 5000);
    EXPECT_TRUE(active);
    // Shortened once the machine is in: the timer ends the scan by itself,
    // reporting the cache size.
    rig.stack->settle();
    scanner.onBle([&] { scanner.scanner->findChild<QTimer*>()->start(1); });
    // The spy fills on the BLE thread: read it there.
    const auto completions = [&] {
        int count = 0;
        scanner.onBle([&] { count = done.count(); });
        return count;
    };
    ASSERT_TRUE(testwait::pollUntil("timed scan ended", [&] { return completions() == 1; }));
    EXPECT_EQ(done.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(scanner.scanner->isScanning());
    EXPECT_EQ(rig.adapter->scanStops(), 1);

    // 0 leaves the timer off: the scan runs until stopped.
    scanner.scanner->startScanning(0);
    scanner.onBle([&] { active = scanner.scanner->findChild<QTimer*>()->isActive(); });
    EXPECT_FALSE(active);
    EXPECT_TRUE(scanner.scanner->isScanning());
    scanner.scanner->stopScanning();
    EXPECT_EQ(done.count(), 2);
    EXPECT_FALSE(scanner.scanner->isScanning());
}

TEST(BleScanner, SecondStartKeepsTheCachesANewScanEmptiesThem)
{
    Rig rig;
    ThreadScanner scanner;
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    rig.stack->settle();
    ASSERT_EQ(cachedAddresses().size(), 1u);
    // Started again while it runs: no new scan, the cache kept.
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    EXPECT_EQ(rig.adapter->scanStarts(), 1);
    EXPECT_EQ(cachedAddresses().size(), 1u);
    scanner.scanner->stopScanning();

    // The machine leaves range and another one comes: the next scan starts
    // from an empty cache, so only the other one is listed.
    rig.adapter->leave(rig.machine);
    auto other = rig.stack->makePeripheral("C4:DE:E2:99:99:99", "Orvik_Other");
    rig.adapter->advertise(other);
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    rig.stack->settle();
    EXPECT_EQ(cachedAddresses(), std::vector<std::string>{"C4:DE:E2:99:99:99"});
    EXPECT_FALSE(BluetoothDeviceScanner::getCachedPeripheral(ble_test::kMachineAddress));
    scanner.scanner->stopScanning();
}

TEST(BleScanner, DisabledOrMissingAdapterClearsTheCacheAndDoesNotScan)
{
    ChannelCapture log;
    Rig rig;
    ThreadScanner scanner;
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    rig.stack->settle();
    scanner.scanner->stopScanning();
    ASSERT_EQ(cachedAddresses().size(), 1u);

    rig.stack->setEnabled(false);
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    EXPECT_FALSE(scanner.scanner->isScanning());
    EXPECT_TRUE(cachedAddresses().empty());
    EXPECT_EQ(log.count("Bluetooth is disabled, clearing cache..."), 1u);
    EXPECT_FALSE(BluetoothDeviceScanner::isBluetoothHardwareEnabled());

    rig.stack->setEnabled(true);
    EXPECT_TRUE(BluetoothDeviceScanner::isBluetoothHardwareEnabled());
    rig.stack->setAdaptersThrow(true);
    EXPECT_FALSE(BluetoothDeviceScanner::isBluetoothHardwareEnabled());
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    EXPECT_EQ(log.count("Bluetooth adapter initialization failed."), 1u);
    EXPECT_FALSE(scanner.scanner->isScanning());

    rig.stack->setAdaptersThrow(false);
    rig.adapter->setScanStartThrows(true);
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    EXPECT_FALSE(scanner.scanner->isScanning());

    // A throwing stop still completes.
    rig.adapter->setScanStartThrows(false);
    rig.adapter->setScanStopThrows(true);
    QSignalSpy done(scanner.scanner, &BluetoothDeviceScanner::scanCompleted);
    scanner.scanner->startScanning(0);
    scanner.scanner->stopScanning();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(log.count("Failed to stop Bluetooth scan; releasing scan ownership."), 1u);
    EXPECT_FALSE(scanner.scanner->isScanning());
}

TEST(BleScanner, NoAdapterIsAWarning)
{
    ChannelCapture log;
    auto stack = std::make_shared<FakeBleBackend>();
    FakeBleBackend::Install install{stack};
    ThreadScanner scanner;
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    EXPECT_EQ(log.count("No Bluetooth adapters found."), 1u);
    EXPECT_FALSE(scanner.scanner->isScanning());
    EXPECT_FALSE(BluetoothDeviceScanner::isBluetoothHardwareEnabled());
}

TEST(BleScanner, ControllerUsersWinTheAdapterOverTms)
{
    ChannelCapture log;
    Rig rig("TMS_Probe");
    ThreadScanner tms(BluetoothDeviceScanner::Profile::Tms);
    QSignalSpy tmsBlocked(tms.scanner, &BluetoothDeviceScanner::ScanBlocked);
    QSignalSpy tmsDone(tms.scanner, &BluetoothDeviceScanner::scanCompleted);

    // A controller scan stops a running TMS scan first.
    tms.scanner->startScanning(0);
    ASSERT_TRUE(testwait::pollUntil("tms scanning", [&] { return tms.scanner->isScanning(); }));
    {
        ThreadScanner controller;
        controller.scanner->startScanning(0);
        controller.onBle([] {});
        EXPECT_FALSE(tms.scanner->isScanning());
        ASSERT_EQ(tmsDone.count(), 1);
        ASSERT_EQ(tmsBlocked.count(), 1);
        EXPECT_EQ(tmsBlocked.at(0).at(0).toString(),
                  BluetoothDeviceScanner::tmsStoppedForDiscoveryText());
        EXPECT_TRUE(controller.scanner->isScanning());

        // While it holds the adapter a TMS scan is refused.
        tms.scanner->startScanning(0);
        tms.onBle([] {});
        ASSERT_EQ(tmsBlocked.count(), 2);
        EXPECT_EQ(tmsBlocked.at(1).at(0).toString(), BluetoothDeviceScanner::tmsRefusedText());
        EXPECT_FALSE(tms.scanner->isScanning());
        controller.scanner->stopScanning();
    }

    // A BluFi client registered: the TMS start is refused and takes the
    // unusable-adapter branch.
    const int owner = 0;
    tms.onBle([&] {
        BluetoothDeviceScanner::RegisterControllerCallbackOwner(*BleAdapterOwners::shared(),
                                                                &owner);
    });
    const size_t disabledBefore = log.count("Bluetooth is disabled, clearing cache...");
    tms.scanner->startScanning(0);
    tms.onBle([] {});
    ASSERT_EQ(tmsBlocked.count(), 3);
    EXPECT_EQ(tmsBlocked.at(2).at(0).toString(), BluetoothDeviceScanner::tmsRefusedText());
    EXPECT_EQ(log.count("Bluetooth is disabled, clearing cache..."), disabledBefore + 1);
    EXPECT_FALSE(BluetoothDeviceScanner::GetCachedPeripheral(ble_test::kMachineAddress,
                                                             BluetoothDeviceScanner::Profile::Tms));
    tms.onBle([&] {
        BluetoothDeviceScanner::UnregisterControllerCallbackOwner(*BleAdapterOwners::shared(),
                                                                  &owner);
    });

    // A client registering while a TMS scan runs stops it.
    tms.scanner->startScanning(0);
    ASSERT_TRUE(
        testwait::pollUntil("tms scanning again", [&] { return tms.scanner->isScanning(); }));
    tms.onBle([&] {
        BluetoothDeviceScanner::RegisterControllerCallbackOwner(*BleAdapterOwners::shared(),
                                                                &owner);
    });
    EXPECT_FALSE(tms.scanner->isScanning());
    ASSERT_EQ(tmsBlocked.count(), 4);
    EXPECT_EQ(tmsBlocked.at(3).at(0).toString(),
              BluetoothDeviceScanner::tmsStoppedForProvisioningText());
    tms.onBle([&] {
        BluetoothDeviceScanner::RegisterControllerCallbackOwner(*BleAdapterOwners::shared(),
                                                                &owner); // twice: one entry
        BluetoothDeviceScanner::UnregisterControllerCallbackOwner(*BleAdapterOwners::shared(),
                                                                  &owner);
    });
    tms.scanner->startScanning(0);
    ASSERT_TRUE(testwait::pollUntil("tms free again", [&] { return tms.scanner->isScanning(); }));
    tms.scanner->stopScanning();
}

TEST(BleWorker, StopBeforeAnyStartAndAFreshThreadAfterShutdown)
{
    machine_test::ensureCoreApplication();
    BleWorker* worker = BleWorker::instance();
    worker->shutdown();
    EXPECT_FALSE(worker->isRunning());
    {
        BluetoothDeviceScanner idle;
        idle.stopScanning(); // returns at once: no worker
        EXPECT_FALSE(idle.isScanning());
    }
    EXPECT_FALSE(worker->isRunning());
    worker->ensureStarted();
    QThread* first = worker->thread();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("BleWorker"));
    EXPECT_TRUE(testwait::pollUntil("worker running", [&] { return worker->isRunning(); }));
    EXPECT_FALSE(worker->isBleThread());
    bool onBle = false;
    auto* probe = new ThreadCallRelay;
    probe->moveToThread(first);
    EXPECT_TRUE(probe->call([&] { onBle = worker->isBleThread(); }));
    EXPECT_TRUE(onBle);
    probe->deleteLater();
    {
        auto stack = std::make_shared<FakeBleBackend>();
        FakeBleBackend::Install install{stack};
        stack->addAdapter();
        EXPECT_TRUE(worker->queryBluetoothHardwareEnabled());
        stack->setEnabled(false);
        EXPECT_FALSE(worker->queryBluetoothHardwareEnabled());
    }
    worker->shutdown();
    EXPECT_EQ(worker->thread(), nullptr);
    worker->ensureStarted();
    EXPECT_NE(worker->thread(), nullptr);
}

// A scan asked for while the BLE thread is busy and still queued there when
// the scanner's owner lets it go (the program's exit) never runs: the
// scanner refuses it and waits for the BLE thread before it goes.
TEST(ScannerTeardown, AStartStillQueuedWhenTheOwnerGoesNeverRuns)
{
    Rig rig;
    ThreadScanner scanner;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held{false};
    ASSERT_TRUE(scanner.relay->post([released, &held] {
        held = true;
        released.wait();
    }));
    ASSERT_TRUE(testwait::pollUntil("the BLE thread held", [&] { return held.load(); }));
    scanner.scanner->startScanning(0); // queued behind the hold

    std::future<void> shutdown =
        std::async(std::launch::async, [&] { scanner.scanner->shutdown(); });
    ASSERT_TRUE(
        testwait::pollUntil("the scanner closing", [&] { return scanner.scanner->isShutDown(); }));
    // The owner waits for the BLE thread.
    EXPECT_EQ(shutdown.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    release.set_value();
    ASSERT_TRUE(testwait::pollUntil("the shutdown's end", [&] {
        return shutdown.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(rig.adapter->scanStarts(), 0);
    EXPECT_FALSE(scanner.scanner->isScanning());

    // Nor does a start asked for afterwards.
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    EXPECT_EQ(rig.adapter->scanStarts(), 0);
}

// A running scan is stopped by the shutdown, with its completion reported.
TEST(ScannerTeardown, ARunningScanIsStoppedBeforeTheOwnerGoes)
{
    Rig rig;
    ThreadScanner scanner;
    QSignalSpy done(scanner.scanner, &BluetoothDeviceScanner::scanCompleted);
    scanner.scanner->startScanning(0);
    scanner.onBle([] {});
    ASSERT_TRUE(scanner.scanner->isScanning());
    scanner.scanner->shutdown();
    EXPECT_FALSE(scanner.scanner->isScanning());
    EXPECT_EQ(rig.adapter->scanStarts(), 1);
    ASSERT_TRUE(testwait::pumpUntil("the completion", [&] { return done.count() == 1; }));
}

} // namespace

// A call for an object on the BLE thread runs there; one for an object left
// on a thread since shut down, or living elsewhere, is refused instead of
// waiting for ever as a blocking queued call would.
TEST(BleWorker, RunsForItsOwnObjectsAndRefusesOnesOnAThreadItShutDown)
{
    machine_test::ensureCoreApplication();
    BleWorker* worker = BleWorker::instance();
    worker->ensureStarted();
    auto* onBleThread = new QObject;
    onBleThread->moveToThread(worker->thread());
    QThread* ranOn = nullptr;
    EXPECT_TRUE(worker->runForBleObject(onBleThread, [&] { ranOn = QThread::currentThread(); }));
    EXPECT_EQ(ranOn, worker->thread());

    QObject onThisThread;
    bool ran = false;
    EXPECT_FALSE(worker->runForBleObject(&onThisThread, [&] { ran = true; }));
    EXPECT_FALSE(worker->runForBleObject(nullptr, [&] { ran = true; }));

    worker->shutdown();
    EXPECT_FALSE(worker->runForBleObject(onBleThread, [&] { ran = true; }));
    worker->ensureStarted(); // a fresh thread: the object is not on it
    EXPECT_FALSE(worker->runForBleObject(onBleThread, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    delete onBleThread; // its thread has ended: nothing else holds it
}
