// The device list's orderings by table: kinds first by rank, names as plain
// case-sensitive strings, addresses as bytes, and equal entries in place
// under the stable sort of the search.

#include "ui/device/connection/DeviceListOrdering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

DeviceInfo entry(ConnectionType type, const char* name, const char* address = "")
{
    DeviceInfo info;
    info.emConnType = type;
    info.strDeviceName = QString::fromUtf8(name);
    info.strDevAddress = QString::fromUtf8(address);
    return info;
}

TEST(DeviceListOrder, RanksOfTheKinds)
{
    const struct
    {
        ConnectionType type;
        int rank;
    } cases[] = {{ConnectionType::USB, 0},
                 {ConnectionType::SerialPort, 1},
                 {ConnectionType::WiFi, 2},
                 {ConnectionType::BlueTooth, 3},
                 {static_cast<ConnectionType>(7), 99}};
    for (const auto& c : cases)
        EXPECT_EQ(connectionTypeRank(c.type), c.rank) << connectionTypeName(c.type);
}

TEST(DeviceListOrder, SearchOrderIsKindThenNameAndKeepsEqualEntries)
{
    std::vector<DeviceInfo> list = {
        entry(static_cast<ConnectionType>(7), "other"),
        entry(ConnectionType::BlueTooth, "probe"),
        entry(ConnectionType::WiFi, "beta"),
        entry(ConnectionType::WiFi, "alpha"),
        entry(ConnectionType::WiFi, "Alpha"),
        entry(ConnectionType::WiFi, "Zed"),
        entry(ConnectionType::SerialPort, "ttyUSB0"),
        entry(ConnectionType::USB, "Shop", "first"),
        entry(ConnectionType::USB, "Shop", "second"),
    };
    std::stable_sort(list.begin(), list.end(), lessByTypeThenName);
    const std::vector<std::pair<QString, QString>> expected = {
        {"Shop", "first"}, {"Shop", "second"}, {"ttyUSB0", ""}, {"Alpha", ""}, {"Zed", ""},
        {"alpha", ""},     {"beta", ""},       {"probe", ""},   {"other", ""}};
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].strDeviceName, expected[i].first) << i;
        EXPECT_EQ(list[i].strDevAddress, expected[i].second) << i;
    }
}

TEST(DeviceListOrder, NamesAndAddressesCompareAsPlainStrings)
{
    const struct
    {
        const char* a;
        const char* b;
        bool less;
    } names[] = {{"Alpha", "alpha", true}, {"alpha", "beta", true}, {"Zed", "alpha", true},
                 {"B", "a", true},         {"beta", "beta", false}, {"", "a", true}};
    for (const auto& c : names) {
        EXPECT_EQ(
            lessByDeviceName(entry(ConnectionType::WiFi, c.a), entry(ConnectionType::WiFi, c.b)),
            c.less)
            << c.a << " < " << c.b;
    }

    const struct
    {
        std::string a;
        std::string b;
        bool less;
    } addresses[] = {{"1-2", "1-2.1", true},
                     {"1-2.1", "1-2", false},
                     {"1-10", "1-9", true},
                     {"\x7f", "\x80", true}, // bytes compare unsigned
                     {"same", "same", false}};
    for (const auto& c : addresses) {
        DiscoveredDevice a;
        DiscoveredDevice b;
        a.address = c.a;
        b.address = c.b;
        EXPECT_EQ(lessByDeviceAddress(a, b), c.less) << c.a << " < " << c.b;
    }
}

} // namespace
