// Enumeration and the id lookups of QUsb's static side, against the fake bus.
#include "libusbport/QUsb.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

// Describes one alternate setting. The endpoints are taken by value and moved in, so a test can
// pass a brace list directly.
FakeAltSetting setting(uint8_t interfaceNumber, std::vector<FakeEndpoint> endpoints,
                       uint8_t interfaceClass = 0xFF)
{
    FakeAltSetting s;
    s.interfaceNumber = interfaceNumber;
    s.interfaceClass = interfaceClass;
    s.endpoints = std::move(endpoints);
    return s;
}

// Swaps the interfaces of a ready-made spec for the given ones. The list is overwritten, not
// extended, so the interface that bulk() supplied is gone. The outer vector holds interfaces, each
// inner one the alternate settings of a single interface.
FakeDeviceSpec withInterfaces(FakeDeviceSpec spec, std::vector<std::vector<FakeAltSetting>> ifaces)
{
    spec.configs.resize(1);
    spec.configs[0].interfaces = std::move(ifaces);
    return spec;
}

constexpr uint8_t kBulk = LIBUSB_TRANSFER_TYPE_BULK;
constexpr uint8_t kInterrupt = LIBUSB_TRANSFER_TYPE_INTERRUPT;

TEST(UsbEnumeration, DescribesEachQualifyingInterfaceSetting)
{
    ScopedFakeUsbBus fake;
    FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x4002, 3, 7, "SN1");
    spec.portChain = {1, 4, 7};
    spec.deviceClass = 0xEF;
    spec.deviceSubClass = 2;
    // interface 0: last bulk IN wins; interface 1: no bulk OUT, so none.
    fake.bus.plug(
        withInterfaces(spec, {{setting(0, {{0x81, kBulk}, {0x83, kBulk}, {0x02, kBulk}}, 0x0A)},
                              {setting(1, {{0x84, kBulk}, {0x05, kInterrupt}})}}));

    const QList<QUsbDeviceInfo> found = QUsb::findDevices(0x303A, 0x4002, 0xFF);
    ASSERT_EQ(found.size(), 1);
    const QUsbDeviceInfo& info = found.first();
    // The fields are vendor, product, bus, port path, interface and serial, joined by underscores:
    // bus 3, ports 1.4.7, interface 0, serial SN1. Address 7 is not a field of its own; it shows
    // in path() and label().
    EXPECT_EQ(info.deviceId(), QStringLiteral("USB_303a_4002_3_1.4.7_0_SN1"));
    EXPECT_EQ(info.endpointIn(), 0x83);
    EXPECT_EQ(info.endpointOut(), 0x02);
    EXPECT_EQ(info.label(), QStringLiteral("Machine (bus 003 addr 007)"));
    EXPECT_EQ(info.path(), QStringLiteral("bus 003 addr 007"));
    EXPECT_EQ(info.portPath(), QStringLiteral("1.4.7"));
    EXPECT_EQ(info.product(), QStringLiteral("Machine"));
    EXPECT_EQ(info.manufacturer(), QStringLiteral("Maker"));
    EXPECT_EQ(info.configValue(), 1);
    EXPECT_EQ(info.deviceClass(), 0xEF);
    EXPECT_EQ(info.deviceSubClass(), 2);
    // This is the class of the interface, 0x0A, which is separate from the device class 0xEF
    // checked above.
    EXPECT_EQ(info.rawDescriptor().value(QStringLiteral("interfaceClass")).toInt(), 0x0A);
    EXPECT_EQ(info.rawDescriptor().value(QStringLiteral("bcdUSB")).toInt(), 0x0200);
    // Pins the number of keys, so a key added to or taken from the raw descriptor has to be
    // matched here.
    EXPECT_EQ(info.rawDescriptor().size(), 9);

    // An interface class filter other than 0xFF skips other classes.
    EXPECT_EQ(QUsb::findDevices(0x303A, 0x4002, 0x0A).size(), 1);
    EXPECT_TRUE(QUsb::findDevices(0x303A, 0x4002, 0x0B).isEmpty());
    // Product 0 fits any product, so it is the vendor that shuts the machine out here.
    EXPECT_TRUE(QUsb::findDevices(0x1234, 0, 0xFF).isEmpty());
    // The static lookups have no object to keep a context in, so the calls above must have
    // released what they made.
    EXPECT_EQ(fake.bus.liveContexts(), 0);
}

TEST(UsbEnumeration, UnopenableDeviceIsListedWithoutStrings)
{
    ScopedFakeUsbBus fake;
    // Bus 0 and address 0 give no location: path() comes out empty, while the id still shows both
    // as 0.
    FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x1001, 0, 0, "SN9");
    // A device that cannot be opened cannot be asked for its strings. It stays in the list, with
    // NOSERIAL in place of SN9 and fallback texts for product, manufacturer and label.
    spec.openError = LIBUSB_ERROR_ACCESS;
    fake.bus.plug(spec);
    const QList<QUsbDeviceInfo> found = QUsb::findBulkDevices(0, 0);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].deviceId(), QStringLiteral("USB_303a_1001_0_0_0_NOSERIAL"));
    EXPECT_TRUE(found[0].serialNumber().isEmpty());
    EXPECT_EQ(found[0].product(), QStringLiteral("Unknown USB Device"));
    EXPECT_EQ(found[0].manufacturer(), QStringLiteral("Unknown Manufacturer"));
    EXPECT_EQ(found[0].label(), QStringLiteral("USB Device (VID:303a PID:1001)"));
    EXPECT_TRUE(found[0].path().isEmpty());
}

TEST(UsbEnumeration, LocationTextsAndLabels)
{
    ScopedFakeUsbBus fake;
    // Three kinds of location: a bus without an address, both, and an address without a bus. The
    // bus decides: the third machine has address 5, but on bus 0 its path is empty and its label
    // ends in empty brackets.
    fake.bus.plug(FakeDeviceSpec::bulk(0x1111, 1, 3, 0));
    fake.bus.plug(FakeDeviceSpec::bulk(0x1111, 2, 3, 7));
    FakeDeviceSpec onBusZero = FakeDeviceSpec::bulk(0x1111, 3, 0, 5);
    onBusZero.product = "Name";
    fake.bus.plug(onBusZero);
    const QList<QUsbDeviceInfo> found = QUsb::findDevices(0x1111, 0, 0xFF);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].path(), QStringLiteral("bus 003"));
    EXPECT_EQ(found[1].path(), QStringLiteral("bus 003 addr 007"));
    EXPECT_EQ(found[2].path(), QString());
    EXPECT_EQ(found[2].label(), QStringLiteral("Name ()"));
}

TEST(UsbEnumeration, EmptyCallbackReturnsWithoutWalkingTheBus)
{
    ScopedFakeUsbBus fake;
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 1));
    // Calling an empty std::function throws, and the plugged machine would lead to such a call.
    // The search has to stop before it lists anything.
    QUsb::findDevices(0, 0, 0xFF, std::function<void(const QUsbDeviceInfo&)>());
    EXPECT_EQ(fake.bus.deviceListCalls(), 0);
}

TEST(UsbEnumeration, FailuresGiveEmptyResults)
{
    ScopedFakeUsbBus fake;
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 1));
    // Listing needs a context, so this failure comes after one was made. That makes it the case
    // where a context could be left over.
    fake.bus.setDeviceListError(LIBUSB_ERROR_NO_MEM);
    EXPECT_TRUE(QUsb::findDevices(0, 0, 0xFF).isEmpty());
    EXPECT_TRUE(QUsb::devices().isEmpty());
    EXPECT_EQ(fake.bus.liveContexts(), 0); // contexts released on failure
    // The list error is cleared first, so the empty results below come from the failed
    // initialisation alone.
    fake.bus.setDeviceListError(0);
    fake.bus.setInitError(LIBUSB_ERROR_OTHER);
    EXPECT_TRUE(QUsb::findDevices(0, 0, 0xFF).isEmpty());
    EXPECT_TRUE(QUsb::devices().isEmpty());
}

TEST(UsbEnumeration, DevicesListsIdsWithoutClass)
{
    ScopedFakeUsbBus fake;
    FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x4002, 2, 5);
    spec.deviceClass = 0xEF;
    spec.deviceSubClass = 2;
    fake.bus.plug(spec);
    const QUsb::IdList ids = QUsb::devices();
    ASSERT_EQ(ids.size(), 1);
    // The expected id has 0 for class and subclass, although the machine has 0xEF and 2.
    EXPECT_EQ(ids[0], QUsb::Id(0x4002, 0x303A, 2, 5, 0, 0));
}

TEST(UsbEnumeration, GetDeviceInfoByIdFitsInterfaceBusAndPortPath)
{
    ScopedFakeUsbBus fake;
    // Two identical machines on one bus, and one with two qualifying interfaces.
    FakeDeviceSpec a = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "SAME");
    FakeDeviceSpec b = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 3, "SAME");
    fake.bus.plug(a);
    fake.bus.plug(b);

    // The flag is reused for all three lookups and goes false, true, false. A lookup therefore has
    // to clear it as well as set it.
    bool ambiguous = false;
    // The serial field is not compared: the port path decides.
    QUsbDeviceInfo info =
        QUsb::getDeviceInfo(QStringLiteral("USB_303a_4002_1_3_0_OTHER"), &ambiguous);
    EXPECT_FALSE(ambiguous);
    EXPECT_EQ(info.port(), 3);

    // The colon form fits interface 0 of both: ambiguous.
    info = QUsb::getDeviceInfo(QStringLiteral("303A:4002"), &ambiguous);
    EXPECT_TRUE(ambiguous);
    EXPECT_FALSE(info.isValid());

    // Text that fits no id form gives an invalid info without the ambiguous flag, so a caller can
    // tell "nothing" from "more than one".
    info = QUsb::getDeviceInfo(QStringLiteral("not an id!"), &ambiguous);
    EXPECT_FALSE(ambiguous);
    EXPECT_FALSE(info.isValid());
    // The colon form is good for a lookup on the bus, as above, but fromDeviceId() does not take
    // it.
    EXPECT_FALSE(QUsbDeviceInfo::fromDeviceId(QStringLiteral("303A:4002")).isValid());
}

TEST(UsbEnumeration, TwoInterfacesOfOneDevice)
{
    ScopedFakeUsbBus fake;
    FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "X1");
    fake.bus.plug(withInterfaces(spec, {{setting(0, {{0x81, kBulk}, {0x02, kBulk}})},
                                        {setting(1, {{0x83, kBulk}, {0x04, kBulk}})}}));
    const QList<QUsbDeviceInfo> found = QUsb::findDevices(0x303A, 0x4002, 0xFF);
    ASSERT_EQ(found.size(), 2);
    // The two entries share device, location and serial; the interface field is what keeps their
    // ids apart.
    EXPECT_NE(found[0].deviceId(), found[1].deviceId());
    EXPECT_EQ(found[1].interfaceNumber(), 1);

    bool ambiguous = false;
    // Interface 255 fits any interface, so both match and the lookup reports ambiguity instead of
    // taking the first. Naming interface 1, as in the next lookup, settles it and gives that
    // interface's IN endpoint, 0x83.
    EXPECT_FALSE(
        QUsb::getDeviceInfo(QStringLiteral("USB_303a_4002_1_2_255_X1"), &ambiguous).isValid());
    EXPECT_TRUE(ambiguous);
    EXPECT_EQ(
        QUsb::getDeviceInfo(QStringLiteral("USB_303a_4002_1_2_1_X1"), &ambiguous).endpointIn(),
        0x83);
    EXPECT_FALSE(ambiguous);
    // A bare serial enumerates everything and fits interface 0 only.
    EXPECT_EQ(QUsb::getDeviceInfo(QStringLiteral("whatever")).interfaceNumber(), 0);
}

TEST(UsbEnumeration, SerialComparisonByLookup)
{
    ScopedFakeUsbBus fake;
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "AB12"));
    // By identifiers the serial is compared exactly, by id ignoring case.
    EXPECT_FALSE(QUsb::getDeviceInfo(0x303A, 0x4002, QStringLiteral("ab12"), 0xFF).isValid());
    EXPECT_TRUE(QUsb::getDeviceInfo(0x303A, 0x4002, QStringLiteral("AB12"), 0xFF).isValid());
    // An empty serial sets no condition, and a class filter of 0 lets the machine through as well.
    EXPECT_TRUE(QUsb::getDeviceInfo(0x303A, 0x4002, QString(), 0).isValid());
    // Here the id has four fields: vendor, product, serial and interface. The serial does count in
    // this search: ab12 finds AB12, zz99 finds nothing. getDeviceInfo() with a full id goes by the
    // port path instead.
    EXPECT_EQ(QUsb::findDevices(QStringLiteral("303A:4002:ab12:0")).size(), 1);
    EXPECT_TRUE(QUsb::findDevices(QStringLiteral("303A:4002:zz99:0")).isEmpty());
    EXPECT_TRUE(QUsb::findDevices(QStringLiteral("bad id!")).isEmpty());
}

TEST(UsbEnumeration, Esp32ListCoversItsBridgeIds)
{
    ScopedFakeUsbBus fake;
    // Plugged in the reverse of the order expected below, so the result cannot pass by following
    // the bus.
    fake.bus.plug(FakeDeviceSpec::bulk(0x1A86, 0x7523, 1, 1));
    fake.bus.plug(FakeDeviceSpec::bulk(0x10C4, 0xEA60, 1, 2));
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 3));
    const QList<QUsbDeviceInfo> found = QUsb::findEsp32Devices();
    // Two of three: 0x303A with 0x4002 is not among the pairs searched for.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].vid(), 0x10C4); // in the order of the pairs, not of the bus
    EXPECT_EQ(found[1].vid(), 0x1A86);
}

} // namespace
