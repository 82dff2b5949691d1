// Device-id strings, QUsbDeviceInfo's id functions and the small records.
#include "libusbport/QUsb.h"
#include "libusbport/QUsbDeviceInfo.h"

#include <gtest/gtest.h>

namespace {

// An id text with the values expected from parsing it. When `accepted` is false the other values
// are placeholders, because the test stops before it compares them.
struct ParseCase
{
    const char* id;
    bool accepted;
    quint16 vid;
    quint16 pid;
    quint8 bus;
    quint8 port;
    quint8 interfaceNumber;
    const char* serial;
    const char* portPath;
};

// Test names show the id text.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.id << '"';
}

// Takes one ParseCase per test, so each id form passes or fails by itself.
class UsbDeviceIdParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(UsbDeviceIdParse, ReadsEveryForm)
{
    const ParseCase& c = GetParam();
    // Start values that differ from the zeros and empty strings many forms expect, so a field the
    // parser forgets to set doesn't pass by chance.
    quint16 vid = 7, pid = 7;
    quint8 bus = 7, port = 7, interfaceNumber = 7;
    QString serial = QStringLiteral("unset"), portPath = QStringLiteral("unset");
    const bool ok = QUsb::parseDeviceId(QString::fromUtf8(c.id), vid, pid, bus, port,
                                        interfaceNumber, serial, portPath);
    ASSERT_EQ(ok, c.accepted) << c.id;
    // For a refused id just the return value is checked; nothing is required of the output
    // arguments.
    if (!ok)
        return;
    EXPECT_EQ(vid, c.vid) << c.id;
    EXPECT_EQ(pid, c.pid) << c.id;
    EXPECT_EQ(bus, c.bus) << c.id;
    EXPECT_EQ(port, c.port) << c.id;
    EXPECT_EQ(interfaceNumber, c.interfaceNumber) << c.id;
    EXPECT_EQ(serial, QString::fromUtf8(c.serial)) << c.id;
    EXPECT_EQ(portPath, QString::fromUtf8(c.portPath)) << c.id;
}

// Some results follow from the field widths and the pattern. Bus 300 doesn't fit in 8 bits and
// becomes 300 - 256 = 44. The port is the last number of the port path, so "1.2" gives 2. In
// "USBDEV-AB-12-3-1" the serial ends at the first dash, which makes 12 the port and 3 the
// interface, and the final "-1" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Forms, UsbDeviceIdParse,
    testing::Values(
        // canonical, trimmed, upper-case hex, NOSERIAL read as empty
        ParseCase{"  USB_10C4_EA60_20_1.2_0_NOSERIAL  ", true, 0x10C4, 0xEA60, 20, 2, 0, "", "1.2"},
        // the serial group takes the rest of the text
        ParseCase{"USB_10c4_ea60_20_1.2_0_AB_CD", true, 0x10C4, 0xEA60, 20, 2, 0, "AB_CD", "1.2"},
        ParseCase{"USB_10c4_ea60_20_3_1", true, 0x10C4, 0xEA60, 20, 3, 1, "", "3"},
        // numbers keep their low bits
        ParseCase{"USB_10c4_ea60_300_3_1", true, 0x10C4, 0xEA60, 44, 3, 1, "", "3"},
        // unanchored: trailing text after the five fields is ignored
        ParseCase{"USB_10c4_ea60_20_3_1xyz", true, 0x10C4, 0xEA60, 20, 3, 1, "", "3"},
        ParseCase{"10C4:EA60", true, 0x10C4, 0xEA60, 0, 0, 0, "", ""},
        ParseCase{"10C4:EA60::2", true, 0x10C4, 0xEA60, 0, 0, 2, "", ""},
        ParseCase{"10C4:EA60:AB12:0", true, 0x10C4, 0xEA60, 0, 0, 0, "AB12", ""},
        // what toVidPidFormat writes without a serial: the interface reads as serial
        ParseCase{"403:6001:0", true, 0x0403, 0x6001, 0, 0, 0, "0", ""},
        // what the bus form of toOldFormat writes reads back as vid/pid
        ParseCase{"3:7:1", true, 0x3, 0x7, 0, 0, 0, "1", ""},
        ParseCase{"USBDEV-AB12-3-1", true, 0, 0, 0, 3, 1, "AB12", ""},
        ParseCase{"USBDEV-AB12-3-1-x", true, 0, 0, 0, 3, 1, "AB12", ""},
        ParseCase{"USBDEV-AB-12-3-1", true, 0, 0, 0, 12, 3, "AB", ""},
        // not the legacy pattern: taken whole as a bare serial
        ParseCase{"USBDEV-AB-CD-3-1", true, 0, 0, 0, 0, 0, "USBDEV-AB-CD-3-1", ""},
        ParseCase{"ABC-1.2_x", true, 0, 0, 0, 0, 0, "ABC-1.2_x", ""},
        ParseCase{"", false, 0, 0, 0, 0, 0, "", ""},
        ParseCase{"zz:1", false, 0, 0, 0, 0, 0, "", ""},
        ParseCase{"bad id!", false, 0, 0, 0, 0, 0, "", ""}));

// Vendor and product ids are written as four lower-case hex digits, the other numbers in decimal.
// In the serial, characters such as ":" and the space each become "_", because the serial stands
// last and is read back as the rest of the text.
TEST(UsbDeviceId, BuildsCanonicalIdsWithCleanedSerials)
{
    EXPECT_EQ(QUsb::buildDeviceId(0x10C4, 0xEA60, 20, QStringLiteral("1.2"), 0,
                                  QStringLiteral("AB:12 x")),
              QStringLiteral("USB_10c4_ea60_20_1.2_0_AB_12_x"));
    // An empty serial is written as NOSERIAL, which the parser turns back into an empty one.
    EXPECT_EQ(QUsb::buildDeviceId(0x10C4, 0xEA60, 20, QStringLiteral("1.2"), 0, QString()),
              QStringLiteral("USB_10c4_ea60_20_1.2_0_NOSERIAL"));
    // The overload with a numeric port writes that number where the path would stand. A dash in
    // the serial is kept.
    EXPECT_EQ(QUsb::buildDeviceId(0x303A, 0x4002, 1, quint8(7), 2, QStringLiteral("s-1")),
              QStringLiteral("USB_303a_4002_1_7_2_s-1"));
    // Unicode letters stay, other non-ASCII characters do not.
    EXPECT_EQ(QUsb::buildDeviceId(1, 2, 3, QStringLiteral("4"), 5, QString::fromUtf8("é€1")),
              QString::fromUtf8("USB_0001_0002_3_4_5_é_1"));
    // A "%" in the port path is copied, never filled in.
    EXPECT_EQ(QUsb::buildDeviceId(1, 2, 3, QStringLiteral("%1"), 5, QString()),
              QStringLiteral("USB_0001_0002_3_%1_5_NOSERIAL"));
}

// Normalizing parses the text and builds the canonical form from the result. Fields the short form
// lacks come out as 0, and without a port path the port number takes its place, as the 3 of
// "USBDEV-AB12-3-1" does. Text that can't be parsed is returned unchanged, surrounding spaces
// included.
TEST(UsbDeviceId, NormalizesAcceptedFormsAndKeepsTheRest)
{
    EXPECT_EQ(QUsbDeviceInfo::normalizeDeviceId(QStringLiteral("10C4:EA60")),
              QStringLiteral("USB_10c4_ea60_0_0_0_NOSERIAL"));
    EXPECT_EQ(QUsbDeviceInfo::normalizeDeviceId(QStringLiteral("USBDEV-AB12-3-1")),
              QStringLiteral("USB_0000_0000_0_3_1_AB12"));
    EXPECT_EQ(QUsbDeviceInfo::normalizeDeviceId(QStringLiteral(" no!such ")),
              QStringLiteral(" no!such "));
    // Validity follows the parser, so short forms count as valid and not just canonical ids.
    EXPECT_TRUE(QUsbDeviceInfo::isValidDeviceId(QStringLiteral("303A:4002")));
    EXPECT_FALSE(QUsbDeviceInfo::isValidDeviceId(QStringLiteral("zz:1")));
}

// Port 2 agrees with the last number of the path "1.2", so ids that carry either one can match
// this device.
QUsbDeviceInfo sampleInfo()
{
    QUsbDeviceInfo info;
    info.setVid(0x10C4);
    info.setPid(0xEA60);
    info.setBus(20);
    info.setPort(2);
    info.setPortPath(QStringLiteral("1.2"));
    info.setInterfaceNumber(0);
    info.setSerialNumber(QStringLiteral("AB12"));
    return info;
}

// The vid/pid form uses upper-case hex without leading zeros, so 0x0403 becomes "403". Without a
// serial it drops that field, while the old form changes its shape from
// "USBDEV-serial-port-interface" to "bus:port:interface".
TEST(UsbDeviceId, WritesOldAndVidPidForms)
{
    QUsbDeviceInfo info = sampleInfo();
    EXPECT_EQ(info.toVidPidFormat(), QStringLiteral("10C4:EA60:AB12:0"));
    EXPECT_EQ(info.toOldFormat(), QStringLiteral("USBDEV-AB12-2-0"));
    info.setSerialNumber(QString());
    info.setVid(0x0403);
    info.setPid(0x6001);
    EXPECT_EQ(info.toVidPidFormat(), QStringLiteral("403:6001:0"));
    EXPECT_EQ(info.toOldFormat(), QStringLiteral("20:2:0"));
}

// A field that the id's form doesn't carry doesn't count against the match: "10C4:EA60" matches
// despite naming no serial, bus or port, and the USBDEV form matches without vendor and product
// ids. A field that is carried and differs refuses it, as port 5 against 2 does. "!" can't be
// parsed and so matches nothing.
TEST(UsbDeviceId, MatchesIdsFieldByField)
{
    const QUsbDeviceInfo info = sampleInfo();
    const struct
    {
        const char* id;
        bool matches;
    } cases[] = {
        {"USB_10c4_ea60_20_1.2_0_ab12", true}, // serial ignores letter case
        {"USB_10c4_ea60_20_1.2_0_XY99", false},
        {"USB_10c4_ea60_21_1.2_0_AB12", false}, // other bus
        {"USB_10c4_ea60_0_1.3_0_AB12", false},  // other port path
        {"10C4:EA60", true},
        {"10C4:EA61", false},
        {"USBDEV-AB12-2-0", true},
        {"USBDEV-AB12-5-0", false},
        {"!", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info.matchesDeviceId(QString::fromUtf8(c.id)), c.matches) << c.id;

    // With no path stored, the path "2" in the id is held against the port number, which is 2.
    QUsbDeviceInfo noPath = sampleInfo();
    noPath.setPortPath(QString());
    EXPECT_TRUE(noPath.matchesDeviceId(QStringLiteral("USB_10c4_ea60_20_2_0_AB12")));
}

// A device is valid only once it has its ids and an endpoint for each direction.
TEST(UsbDeviceInfo, ValidityInterfaceClassAndCopies)
{
    QUsbDeviceInfo info;
    EXPECT_FALSE(info.isValid());
    info.setVid(1);
    info.setPid(2);
    // In a USB endpoint address the top bit gives the direction: 0x81 is IN endpoint 1, 0x02 is
    // OUT endpoint 2.
    info.setEndpointIn(0x81);
    EXPECT_FALSE(info.isValid()); // no OUT endpoint
    info.setEndpointOut(0x02);
    EXPECT_TRUE(info.isValid());

    EXPECT_TRUE(info.hasInterface(0)); // no "interfaceClass" reads as 0
    // Once the descriptor names a class, that class alone decides, and 0 no longer matches.
    info.setRawDescriptor({{QStringLiteral("interfaceClass"), 0xFF}});
    EXPECT_TRUE(info.hasInterface(0xFF));
    EXPECT_FALSE(info.hasInterface(0));

    QUsbDeviceInfo copy = info;
    copy.setVid(9);
    EXPECT_EQ(info.vid(), 1); // copies are independent values
    // Self-assignment must keep the value; an assignment that released its own data before copying
    // would lose it here.
    copy = copy;
    EXPECT_EQ(copy.vid(), 9);
}

// The text forms are compared whole, so the number formats count too: ids as four lower-case hex
// digits, the rest in decimal. A default Id has bus and port 255 and a default Config has
// configuration 1.
TEST(UsbDeviceInfo, IdAndConfigRecords)
{
    EXPECT_EQ(
        QString(QUsb::Id()),
        QStringLiteral("Id(Vid: 0000, Pid: 0000, Bus: 255, Port: 255, Class: 0, Subclass: 0)"));
    // The constructor takes the product id before the vendor id, while the text shows the vendor
    // first: 0x4002 is the Pid here.
    EXPECT_EQ(QString(QUsb::Id(0x4002, 0x303A, 1, 2, 3, 4)),
              QStringLiteral("Id(Vid: 303a, Pid: 4002, Bus: 1, Port: 2, Class: 3, Subclass: 4)"));
    EXPECT_EQ(QString(QUsb::Config()),
              QStringLiteral("Config(Config: 1, Interface: 0, Alternate: 0)"));
    // The unequal pairs differ in their last argument alone, the subclass or the alternate
    // setting, so a comparison that skipped it would fail here.
    EXPECT_TRUE(QUsb::Id(1, 2, 3, 4, 5, 6) == QUsb::Id(1, 2, 3, 4, 5, 6));
    EXPECT_FALSE(QUsb::Id(1, 2, 3, 4, 5, 6) == QUsb::Id(1, 2, 3, 4, 5, 7));
    EXPECT_FALSE(QUsb::Config(1, 0, 0) == QUsb::Config(1, 0, 1));
}

} // namespace
