// The least of device discovery that the machine controller uses: the
// registry lookup, the USB presence thread and the Bluetooth LE worker.
#include "machine/ble/BleWorker.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/UsbPresenceService.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <future>
#include <mutex>
#include <vector>

namespace {

// Covers three independent pieces: lookups in an empty device registry, the USB presence thread,
// and starting and stopping the shared Bluetooth LE worker. For the snapshot tests the bus is a
// list the test lays out; the service reads it through a callback when it scans, and the test
// pumps its event loop until the snapshot has the expected size. Generations then tell whether an
// entry is still the same arrival, while signal spies count the change notices.
TEST(DeviceDiscoveryService, UnknownIdentifierGivesAnEmptyDeviceFromAnyThread)
{
    DeviceDiscoveryService service;
    // Declared after the service, so it is destroyed first; futures from std::async wait for their
    // task, and no lookup can outlive the service.
    std::vector<std::future<DiscoveredDevice>> lookups;
    for (int i = 0; i < 4; ++i)
        lookups.push_back(
            std::async(std::launch::async, [&service] { return service.getDeviceById("usb-1"); }));
    for (auto& lookup : lookups)
        EXPECT_TRUE(lookup.get().id.empty());
    // The failed lookups must not have added an entry for the identifier they asked about.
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

// Builds a record as a bus listing gives it: listedAt(2, 0) has the id
// "USB_303a_4002_1_2_0_NOSERIAL" and ends up under port key "1:2". No product is set, which is why
// the entries start out unnamed.
QUsbDeviceInfo listedAt(quint8 port, quint8 interfaceNumber)
{
    QUsbDeviceInfo info;
    info.setVid(0x303A);
    info.setPid(0x4002);
    info.setBus(1);
    info.setPort(port);
    info.setPortPath(QString::number(port));
    info.setInterfaceNumber(interfaceNumber);
    info.setDeviceId(
        QStringLiteral("USB_303a_4002_1_%1_%2_NOSERIAL").arg(port).arg(interfaceNumber));
    // A marker for the merge test, which checks that this value survives.
    info.setRawDescriptor({{QStringLiteral("bInterfaceClass"), 255}});
    return info;
}

// A presence service over a bus the test lays out, its snapshot taken.
struct ScriptedPresence
{
    // The callback copies the list under the mutex that lay() takes too, because the service's own
    // thread may scan while the test replaces the list.
    ScriptedPresence()
        : service([this] {
              std::lock_guard lock(mutex);
              return bus;
          })
    {
    }
    // Waits for a device count, not for a new pass, so it returns at once if the old snapshot
    // already has that many. Use it only after a change in the number of devices. A failed ASSERT
    // leaves this function but not the calling test.
    void settle(int count)
    {
        service.requestScan(false);
        ASSERT_TRUE(testwait::pumpUntil("the snapshot", [&] {
            return service.hasSnapshot() && service.devices().size() == count;
        }));
    }
    void lay(const QList<QUsbDeviceInfo>& devices)
    {
        std::lock_guard lock(mutex);
        bus = devices;
    }
    // Member order matters: the service comes last, so the mutex and the list exist before its
    // thread can call back and outlive that thread at destruction.
    std::mutex mutex;
    QList<QUsbDeviceInfo> bus;
    UsbPresenceService service;
};

TEST(UsbPresenceService, SnapshotKeepsIdsWhileADeviceStaysAndDrawsNewOnesOnArrival)
{
    machine_test::ensureCoreApplication();
    ScriptedPresence presence;
    QSignalSpy topology(&presence.service, &UsbPresenceService::topologyChanged);
    EXPECT_FALSE(presence.service.hasSnapshot());
    // Laid out with port 5 first, so finding "1:2" at index 0 proves the sorting.
    presence.lay({listedAt(5, 0), listedAt(2, 0)});
    presence.settle(2);
    QList<UsbPresenceDevice> first = presence.service.devices();
    // Ordered by port key, unnamed until details arrive.
    EXPECT_EQ(first.at(0).portKey, QStringLiteral("1:2"));
    EXPECT_EQ(first.at(1).portKey, QStringLiteral("1:5"));
    EXPECT_EQ(first.at(0).info.product(), QStringLiteral("Unknown USB Device"));
    EXPECT_NE(first.at(0).generation, first.at(1).generation);
    EXPECT_EQ(topology.count(), 1);

    // The same bus again: same ids, no topology change.
    const int passes = presence.service.passCount();
    // The device count stays at 2, which settle() could not tell from the old snapshot; the pass
    // counter shows that a scan really took place.
    presence.service.requestScan(false);
    ASSERT_TRUE(
        testwait::pumpUntil("another pass", [&] { return presence.service.passCount() > passes; }));
    // The counter may rise before a queued signal is delivered. Without this call an unwanted
    // topologyChanged could be missed by the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(presence.service.devices().at(0).generation, first.at(0).generation);
    EXPECT_EQ(topology.count(), 1);

    // Gone and back: a new id.
    presence.lay({listedAt(5, 0)});
    // The snapshot without port 2 has to be seen before the device returns; otherwise the service
    // would find the same bus as before and keep the old id.
    presence.settle(1);
    presence.lay({listedAt(5, 0), listedAt(2, 0)});
    presence.settle(2);
    EXPECT_NE(presence.service.devices().at(0).generation, first.at(0).generation);
    EXPECT_EQ(presence.service.devices().at(1).generation, first.at(1).generation);
    // One notice each for the first arrival, the departure and the return.
    EXPECT_EQ(topology.count(), 3);
}

TEST(UsbPresenceService, MergeDetailsCopiesOnlyNamedRecordsOfTheSameInterface)
{
    machine_test::ensureCoreApplication();
    struct Case
    {
        const char* what;
        quint8 port;
        quint8 interfaceNumber;
        QString product;
        QString expected; // the product of the entry at port 2 afterwards
    };
    // The listed device is at port 2, interface 0. The first row meets every condition for a
    // merge, and each later row breaks exactly one.
    const Case cases[] = {
        {"a named record", 2, 0, QStringLiteral("Mill"), QStringLiteral("Mill")},
        {"an unreadable one", 2, 0, QStringLiteral("Unknown USB Device"),
         QStringLiteral("Unknown USB Device")},
        {"an empty product", 2, 0, QString(), QStringLiteral("Unknown USB Device")},
        {"another interface", 2, 1, QStringLiteral("Mill"), QStringLiteral("Unknown USB Device")},
        {"another port", 3, 0, QStringLiteral("Mill"), QStringLiteral("Unknown USB Device")},
    };
    for (const Case& c : cases) {
        // A fresh service for each row, so a name merged by one cannot show up in the next.
        ScriptedPresence presence;
        presence.lay({listedAt(2, 0)});
        presence.settle(1);
        QSignalSpy details(&presence.service, &UsbPresenceService::detailsChanged);
        QUsbDeviceInfo record = listedAt(c.port, c.interfaceNumber);
        record.setProduct(c.product);
        // The same id in every row, and not the one listed. The last two rows still must not
        // merge, so matching has to rest on port and interface, not on this text.
        record.setDeviceId(QStringLiteral("USB_303a_4002_1_2_0_SN7"));
        // Emptied so that copying the whole record over the entry would lose the 255 checked
        // below.
        record.setRawDescriptor({});
        presence.service.mergeDetails({record});
        const UsbPresenceDevice entry = presence.service.devices().at(0);
        EXPECT_EQ(entry.info.product(), c.expected) << c.what;
        // The entry's own descriptor stays.
        EXPECT_EQ(entry.info.rawDescriptor().value(QStringLiteral("bInterfaceClass")).toInt(), 255)
            << c.what;
        // The notice comes once per call, even in the rows that leave the product unchanged.
        EXPECT_EQ(details.count(), 1) << c.what;
    }
}

TEST(BleWorker, ShutdownIsSafeBeforeAndAfterTheWorkerStarts)
{
    machine_test::ensureCoreApplication();
    // One worker is shared by the whole process, so its state carries over between tests; the
    // checks below need it not yet started.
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
    // Leaves the shared worker stopped for whatever runs next.
    worker->shutdown();
}

} // namespace
