// The monitoring QUsb object: hot-plug and polling reports, watch list.
#include "libusbport/QUsb.h"
#include "tests/libusbport/UsbTestSupport.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

#include <QSequentialIterable>
#include <QVariant>

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

// Counts the four signals (they run on the test thread: checkDevices is
// called directly and no event loop turns).
struct SignalLog
{
    // The lambdas hold this object's address, so a log must not be copied or moved, and the
    // monitor must not report anything once its log is gone.
    explicit SignalLog(QUsb& usb)
    {
        QObject::connect(&usb, &QUsb::deviceInserted, [this](QUsb::Id id) { inserted << id; });
        QObject::connect(&usb, &QUsb::deviceRemoved, [this](QUsb::Id id) { removed << id; });
        QObject::connect(&usb, &QUsb::deviceFound, [this](QUsbDeviceInfo i) { found << i; });
        QObject::connect(&usb, &QUsb::deviceLost, [this](QString id) { lost << id; });
    }
    void clear() { inserted.clear(), removed.clear(), found.clear(), lost.clear(); }
    QUsb::IdList inserted, removed;
    QList<QUsbDeviceInfo> found;
    QStringList lost;
};

// A QUsb made in a test body is destroyed before the bus member, so its context and registrations
// go back to a bus that still exists.
class UsbMonitor : public testing::Test
{
protected:
    void SetUp() override { ensureCoreApplication(); }
    ScopedFakeUsbBus fake;
};

TEST_F(UsbMonitor, HotplugReportsOneSignalPerPlugAndUnplug)
{
    fake.bus.plug(FakeDeviceSpec::bulk(0x1111, 0x2222, 1, 1)); // present before: not reported
    QUsb usb;
    SignalLog log(usb);
    usb.checkDevices();
    EXPECT_TRUE(log.inserted.isEmpty());

    FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x4002, 2, 5);
    spec.deviceClass = 0xEF;
    const int machine = fake.bus.plug(spec);
    // Plugging alone reports nothing to the log. The signal is sent from inside checkDevices() on
    // this thread, so the log can be read without waiting.
    usb.checkDevices();
    ASSERT_EQ(log.inserted.size(), 1);
    // The last two fields are device class and subclass, here taken from the machine that was
    // plugged in.
    EXPECT_EQ(log.inserted[0], QUsb::Id(0x4002, 0x303A, 2, 5, 0xEF, 0));
    usb.checkDevices(); // nothing new: nothing more
    EXPECT_EQ(log.inserted.size(), 1);
    EXPECT_TRUE(log.removed.isEmpty());

    fake.bus.unplug(machine);
    usb.checkDevices();
    // The second check shows that a removal is reported once, just like an insertion.
    usb.checkDevices();
    ASSERT_EQ(log.removed.size(), 1);
    EXPECT_EQ(log.removed[0].vid, 0x303A);
    EXPECT_EQ(log.inserted.size(), 1);
}

TEST_F(UsbMonitor, PollingReportsOneSignalPerPlugAndUnplug)
{
    fake.bus.setHotplugCapable(false);
    fake.bus.plug(FakeDeviceSpec::bulk(0x1111, 0x2222, 1, 1));
    QUsb usb;
    // This machine was there before the monitor. It counts as present without any checkDevices()
    // call, and it must not appear among the inserted ones below.
    EXPECT_TRUE(usb.isPresent(QUsb::Id(0x2222, 0x1111)));
    SignalLog log(usb);

    const int machine = fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 2, 5));
    usb.checkDevices();
    usb.checkDevices();
    ASSERT_EQ(log.inserted.size(), 1);
    EXPECT_EQ(log.inserted[0], QUsb::Id(0x4002, 0x303A, 2, 5, 0, 0));
    EXPECT_TRUE(usb.isPresent(QUsb::Id(0x4002, 0x303A, 2, 5)));

    fake.bus.unplug(machine);
    usb.checkDevices();
    usb.checkDevices();
    ASSERT_EQ(log.removed.size(), 1);
    EXPECT_EQ(log.inserted.size(), 1);
    // An id without bus and port fits any location, so false means that no such machine is left
    // anywhere on the bus.
    EXPECT_FALSE(usb.isPresent(QUsb::Id(0x4002, 0x303A)));
}

TEST_F(UsbMonitor, StartMonitoringReportsKnownMachinesAgainAfterStop)
{
    fake.bus.setHotplugCapable(false);
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "A"));
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 3, "B"));
    QUsb usb;
    SignalLog log(usb);

    // Starting scans at once: both machines are reported without a checkDevices() call. Their ids
    // are equal, so address and serial have to keep them apart.
    usb.startMonitoring(0x303A, 0x4002);
    EXPECT_EQ(log.found.size(), 2);
    EXPECT_EQ(log.inserted.size(), 2);
    usb.scanForDevices(0x303A, 0x4002); // already known: quiet
    EXPECT_EQ(log.found.size(), 2);

    usb.stopMonitoring();
    log.clear();
    // This start reports both machines again, so stopMonitoring() has to forget the known ones. If
    // it kept them, this would be as quiet as the second scan above.
    usb.startMonitoring(0x303A, 0x4002);
    EXPECT_EQ(log.found.size(), 2);
    EXPECT_EQ(log.inserted.size(), 2);
    usb.stopMonitoring();
}

TEST_F(UsbMonitor, PollingRescanUsesTheFirstIdsOfTheTable)
{
    fake.bus.setHotplugCapable(false);
    const int machine = fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "A"));
    QUsb usb;
    SignalLog log(usb);
    // A plain scan is enough to fill the table; monitoring is not started in this test.
    usb.scanForDevices(0x303A, 0x4002);
    ASSERT_EQ(log.found.size(), 1);

    fake.bus.unplug(machine);
    usb.checkDevices(); // the table is filled: rescan by its ids
    // One unplug gives two signals: deviceLost with the id text the machine was listed under, and
    // deviceRemoved with its QUsb::Id.
    ASSERT_EQ(log.lost.size(), 1);
    EXPECT_EQ(log.lost[0], QStringLiteral("USB_303a_4002_1_2_0_A"));
    EXPECT_EQ(log.removed.size(), 1);
}

TEST_F(UsbMonitor, FailedHotplugRegistrationLeavesAnInertObject)
{
    // The bus still claims to support hot-plug; it is the registration that fails. The object does
    // not fall back to polling, so checkDevices() misses the new machine.
    fake.bus.setHotplugRegisterError(LIBUSB_ERROR_NOT_SUPPORTED);
    {
        QUsb usb;
        SignalLog log(usb);
        EXPECT_EQ(fake.bus.liveContexts(), 0); // released at once
        fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2));
        usb.checkDevices();
        EXPECT_TRUE(log.inserted.isEmpty());
        // The monitor's own context is already released, so the scan has to work with one of its
        // own. The last check of this test shows that it is given back.
        usb.startMonitoring(0x303A, 0x4002); // only the scan reports
        EXPECT_EQ(log.inserted.size(), 1);
        usb.stopMonitoring();
    }
    EXPECT_EQ(fake.bus.liveContexts(), 0);
}

TEST_F(UsbMonitor, TwoMonitorsEachDropTheirOwnRegistration)
{
    auto first = std::make_unique<QUsb>();
    auto second = std::make_unique<QUsb>();
    EXPECT_EQ(fake.bus.hotplugRegistrations(), 2);
    // Destroying the first monitor must leave the second one's callback in place. If the wrong
    // registration were dropped, the machine plugged below would go unreported.
    first.reset();
    SignalLog log(*second);
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2));
    second->checkDevices();
    EXPECT_EQ(log.inserted.size(), 1);
    second.reset();
    EXPECT_EQ(fake.bus.liveContexts(), 0);
}

TEST_F(UsbMonitor, WatchListAndLookup)
{
    QUsb usb;
    EXPECT_TRUE(usb.addDevice(QUsb::Id(2, 1, 3, 4)));
    EXPECT_FALSE(usb.addDevice(QUsb::Id(2, 1, 3, 4)));
    EXPECT_TRUE(usb.addDevice(QUsb::Id(5, 6)));
    EXPECT_TRUE(usb.removeDevice(QUsb::Id(2, 1, 3, 4))); // the first entry goes too
    // Adding succeeds again, which proves that the entry had really gone: a leftover would count
    // as a duplicate and give false, as in the second call.
    EXPECT_TRUE(usb.addDevice(QUsb::Id(2, 1, 3, 4)));
    EXPECT_TRUE(usb.removeDevice(QUsb::Id(9, 9))); // true even when absent

    // findDevice() returns an index into the list, or -1. The two entries differ in location
    // alone. With 0xFF for both bus and port the first entry fits; with one of them 0xFF, as in
    // {0xFF, 3}, the values are compared as they are, which passes over entry 0 and fits entry 1.
    const QUsb::IdList list{QUsb::Id(2, 1, 3, 4), QUsb::Id(2, 1, 0xFF, 3)};
    EXPECT_EQ(usb.findDevice(QUsb::Id(2, 1), list), 0);          // any location
    EXPECT_EQ(usb.findDevice(QUsb::Id(2, 1, 0xFF, 3), list), 1); // exact when only one is 0xFF
    EXPECT_EQ(usb.findDevice(QUsb::Id(2, 1, 3, 5), list), -1);
    EXPECT_EQ(usb.findDevice(QUsb::Id(2, 1, 3, 4, 9, 9), list), 0); // class not compared

    usb.setLogLevel(QUsb::levelVerbose);
    EXPECT_EQ(usb.logLevel(), QUsb::levelVerbose);
}

TEST_F(UsbMonitor, RegistersItsTypesForQueuedSignalsAndVariants)
{
    // The names are looked up after a QUsb has been built. QMetaType::type() gives 0 for a name it
    // does not know, and queued signals depend on these types being known.
    QUsb usb;
    EXPECT_NE(QMetaType::type("QUsb::Id"), 0);
    EXPECT_NE(QMetaType::type("QUsb::Config"), 0);
    EXPECT_NE(QMetaType::type("QUsbDeviceInfo"), 0);
    // A variant holding an id list can be walked like any sequence.
    const QVariant ids = QVariant::fromValue(QUsb::IdList{QUsb::Id(1, 2), QUsb::Id(3, 4)});
    ASSERT_TRUE(ids.canConvert<QVariantList>());
    QList<quint16> pids;
    // The sequence hands out each element wrapped in a QVariant, so it has to be turned back into
    // a QUsb::Id. The pids 1 and 3 are the first arguments of the two ids.
    for (const QVariant& id : ids.value<QSequentialIterable>())
        pids << id.value<QUsb::Id>().pid;
    EXPECT_EQ(pids, (QList<quint16>{1, 3}));
    EXPECT_TRUE(QVariant::fromValue(QUsb::ConfigList{QUsb::Config()}).canConvert<QVariantList>());
}

} // namespace
