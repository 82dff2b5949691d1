// The device list's row widget: the kind icon follows the Wi-Fi flags only
// for Wi-Fi rows, the state badge takes its colours from exact words and
// collapses when empty, a long name shows its beginning after every change,
// and the delete button reports a press. The list's rows: item data, the
// search's order and filter, the last refresh's Wi-Fi state on rebuilt
// rows, and the scan's updates in place.

#include "ui/device/connection/DeviceListRows.h"
#include "ui/device/connection/DeviceItemWgt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QLabel* badge(DeviceItemWgt& row)
{
    return row.findChild<QLabel*>(QStringLiteral("lblDeviceStateStr"));
}

QString icon(DeviceItemWgt& row)
{
    return row.findChild<QLabel*>(QStringLiteral("lblConnType"))->styleSheet();
}

QLineEdit* nameField(DeviceItemWgt& row)
{
    return row.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
}

const QString kRed = QStringLiteral("background:#FFF0F2; color: #FF4759;");

TEST(DeviceListRows, TheBadgeTakesExactWordsAndCollapsesWhenEmpty)
{
    DeviceItemWgt row("Shop", ConnectionType::WiFi, true, true, "Alarm");
    ASSERT_NE(badge(row), nullptr);
    EXPECT_EQ(badge(row)->text(), "Alarm");
    EXPECT_EQ(badge(row)->minimumWidth(), 50);
    EXPECT_EQ(badge(row)->maximumWidth(), 50);
    EXPECT_EQ(badge(row)->styleSheet(), kRed);

    // A word that matches only when case is ignored is shown in the old colours.
    row.setDeviceState("idle");
    EXPECT_EQ(badge(row)->text(), "idle");
    EXPECT_EQ(badge(row)->styleSheet(), kRed);

    row.setDeviceState("");
    EXPECT_EQ(badge(row)->maximumWidth(), 0);

    const struct
    {
        const char* state;
        const char* colours;
    } words[] = {{"Idle", "background:#E3EFFF; color: #1777FC;"},
                 {"Pause", "background:#E3EFFF; color: #1777FC;"},
                 {"Run", "background:#E3F9EB; color: #18CB59;"},
                 {"Hold", "background:#E3F9EB; color: #18CB59;"},
                 {"Home", "background:#FFF2E4; color: #FF9122;"},
                 {"Wait", "background:#FFF2E4; color: #FF9122;"},
                 {"Tool", "background:#E3F8F6; color: #12C3B4;"},
                 {"Sleep", "background:#EAEBEE; color: #A4A7AB;"}};
    for (const auto& w : words) {
        row.setDeviceState(w.state);
        EXPECT_EQ(badge(row)->styleSheet(), w.colours) << w.state;
        EXPECT_EQ(badge(row)->maximumWidth(), 50) << w.state;
    }
}

TEST(DeviceListRows, TheIconFollowsTheWifiFlagsOfWifiRowsOnly)
{
    const QString notFound = QStringLiteral("image: url(:/images/ControlImage/deviceNotFind.svg)");
    const QString busy = QStringLiteral("image: url(:/images/ControlImage/deviceBusy.svg)");
    const QString wifi = QStringLiteral("image: url(:/images/ControlImage/wifi.svg)");
    const QString usb = QStringLiteral("image: url(:/images/ControlImage/usb.svg)");
    const QString bluetooth = QStringLiteral("image: url(:/images/ControlImage/BlueTooth.svg)");

    DeviceItemWgt known("Shop", ConnectionType::WiFi, false, true, "");
    EXPECT_EQ(icon(known), notFound);
    known.setConnState(true, true);
    EXPECT_EQ(icon(known), busy);
    known.setConnState(true, false);
    EXPECT_EQ(icon(known), wifi);

    const struct
    {
        ConnectionType kind;
        QString expected;
    } others[] = {{ConnectionType::USB, usb},
                  {ConnectionType::SerialPort, usb},
                  {ConnectionType::BlueTooth, bluetooth},
                  {static_cast<ConnectionType>(7), usb}};
    for (const auto& o : others) {
        DeviceItemWgt row("Other", o.kind, true, false, "");
        EXPECT_EQ(icon(row), o.expected) << connectionTypeName(o.kind);
        row.setConnState(false, true);
        EXPECT_EQ(icon(row), o.expected) << connectionTypeName(o.kind);
    }
}

TEST(DeviceListRows, ALongNameShowsItsBeginningAfterEveryChange)
{
    const QString longName = QString("shop-mill-").repeated(12);
    DeviceItemWgt row(longName, ConnectionType::WiFi, false, true, "Run");
    row.show();
    QLineEdit* field = nameField(row);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->cursorPosition(), 0);

    const auto moveToEnd = [&] { field->setCursorPosition(longName.size()); };
    moveToEnd();
    row.setDeviceState("Idle");
    EXPECT_EQ(field->cursorPosition(), 0);
    moveToEnd();
    row.setConnState(true, false);
    EXPECT_EQ(field->cursorPosition(), 0);
    row.setDisplayName(longName + "2");
    EXPECT_EQ(field->text(), longName + "2");
    EXPECT_EQ(field->cursorPosition(), 0);
}

TEST(DeviceListRows, TheDeleteButtonShowsOnRequestAndReportsAPress)
{
    DeviceItemWgt row("Shop", ConnectionType::WiFi, true, false, "");
    row.show();
    auto* remove = row.findChild<QPushButton*>(QStringLiteral("btnImgDevDel"));
    auto* rename = row.findChild<QPushButton*>(QStringLiteral("btnImgDevRename"));
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(rename, nullptr);
    EXPECT_FALSE(remove->isVisible());
    EXPECT_FALSE(rename->isVisible());
    EXPECT_FALSE(row.findChild<QLabel*>(QStringLiteral("lblDeviceState"))->isVisible());

    row.setIsShowDeleteBtn(true);
    EXPECT_TRUE(remove->isVisible());
    QSignalSpy deleted(&row, &DeviceItemWgt::sigDeleteDevice);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(deleted.count(), 1);
    row.setIsShowDeleteBtn(false);
    EXPECT_FALSE(remove->isVisible());
}

DeviceInfo entryOf(ConnectionType type, const QString& name, const QString& address = {})
{
    DeviceInfo info;
    info.emConnType = type;
    info.strDeviceName = name;
    info.strDevAddress = address;
    if (type != ConnectionType::WiFi)
        info.bBusy = false;
    return info;
}

QStringList shownNames(QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->data(DeviceListRows::NameRole).toString();
    return names;
}

DeviceItemWgt* rowAt(QListWidget& list, int index)
{
    return qobject_cast<DeviceItemWgt*>(list.itemWidget(list.item(index)));
}

TEST(DeviceListRows, TheSearchOrdersByKindThenNameAndFiltersByNameOnly)
{
    QListWidget list;
    DeviceListRows rows(&list);
    rows.entries() = {entryOf(ConnectionType::WiFi, "beta", "192.168.1.5"),
                      entryOf(ConnectionType::BlueTooth, "probe"),
                      entryOf(ConnectionType::WiFi, "shop-mill-2", "192.168.1.7"),
                      entryOf(ConnectionType::WiFi, "Alpha"),
                      entryOf(ConnectionType::SerialPort, "ttyUSB0", "/dev/ttyUSB0"),
                      entryOf(ConnectionType::USB, "Desk-379710", "usb-1")};
    const struct
    {
        const char* search;
        QStringList shown;
    } cases[] = {
        {"", {"Desk-379710", "ttyUSB0", "Alpha", "beta", "shop-mill-2", "probe"}},
        {"MILL", {"shop-mill-2"}},
        // Addresses are not searched.
        {"192.168", {}},
        {"a", {"Alpha", "beta"}},
    };
    for (const auto& c : cases) {
        rows.rebuild(c.search);
        EXPECT_EQ(shownNames(list), c.shown) << c.search;
    }

    rows.rebuild("");
    QListWidgetItem* usb = list.item(0);
    EXPECT_EQ(usb->data(DeviceListRows::AddressRole).toString(), "usb-1");
    EXPECT_EQ(usb->data(DeviceListRows::TypeRole).toInt(), int(ConnectionType::USB));
    EXPECT_EQ(usb->sizeHint(), QSize(200, 32));
    EXPECT_EQ(rows.findItemIndex(list.item(3)), 3);
    QListWidgetItem stray;
    EXPECT_EQ(rows.findItemIndex(&stray), -1);
}

TEST(DeviceListRows, RowsTakeDeleteButtonsTipsAndPlacesByKind)
{
    QListWidget list;
    list.show();
    DeviceListRows rows(&list);
    DeviceInfo usb = entryOf(ConnectionType::USB, "Desk", "usb-1");
    usb.strUsbPortKey = "1:1.4";
    usb.nUsbPresenceId = 7;
    rows.CreatConnectInfo(entryOf(ConnectionType::WiFi, "Shop"), {}, -1);
    rows.CreatConnectInfo(usb, {}, 0);
    rows.CreatConnectInfo(entryOf(ConnectionType::SerialPort, "ttyUSB0"), {}, 99);
    EXPECT_EQ(shownNames(list), (QStringList{"Desk", "Shop", "ttyUSB0"}));

    const auto deleteShown = [&](int i) {
        return rowAt(list, i)->findChild<QPushButton*>("btnImgDevDel")->isVisible();
    };
    EXPECT_FALSE(deleteShown(0));
    EXPECT_TRUE(deleteShown(1));
    EXPECT_FALSE(deleteShown(2));
    EXPECT_EQ(rowAt(list, 0)->toolTip(), "1:1.4");
    EXPECT_TRUE(rowAt(list, 1)->toolTip().isEmpty());
    const DeviceInfo back = DeviceListRows::infoOfItem(list.item(0));
    EXPECT_EQ(back.strUsbPortKey, "1:1.4");
    EXPECT_EQ(back.nUsbPresenceId, 7u);

    QList<QListWidgetItem*> deleted;
    QObject::connect(&rows, &DeviceListRows::deleteRequested,
                     [&](QListWidgetItem* item) { deleted << item; });
    QTest::mouseClick(rowAt(list, 1)->findChild<QPushButton*>("btnImgDevDel"), Qt::LeftButton);
    EXPECT_EQ(deleted, (QList<QListWidgetItem*>{list.item(1)}));

    rows.clearDevList();
    EXPECT_EQ(list.count(), 0);
}

TEST(DeviceListRows, RebuiltWifiRowsShowTheLastSeenStateAndOthersNever)
{
    QListWidget list;
    DeviceListRows rows(&list);
    DeviceInfo shop = entryOf(ConnectionType::WiFi, "Shop", "192.168.1.23");
    DeviceInfo usb = entryOf(ConnectionType::USB, "Shop", "usb-1");
    rows.entries() = {shop, usb};
    rows.rebuild("");
    rows.updateDeviceInfo("Shop", "192.168.1.40", true, true, "Run");
    EXPECT_EQ(list.item(1)->data(DeviceListRows::AddressRole).toString(), "192.168.1.40");
    EXPECT_EQ(rows.entries().at(1).strDeviceState, "Run");
    // The USB row of the same name is left alone.
    EXPECT_EQ(list.item(0)->data(DeviceListRows::AddressRole).toString(), "usb-1");

    // The next refresh reads the machine as not found; the row keeps its look.
    rows.beginRefresh();
    rows.entries() = {shop, usb};
    rows.rebuild("");
    EXPECT_EQ(icon(*rowAt(list, 1)),
              DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, true, true));
    EXPECT_EQ(badge(*rowAt(list, 1))->text(), "Run");
    EXPECT_EQ(icon(*rowAt(list, 0)), DeviceItemWgt::iconStyleSheet(ConnectionType::USB, 0, 0));
    EXPECT_TRUE(badge(*rowAt(list, 0))->text().isEmpty());

    rows.updateDeviceState("Shop", false, "Idle");
    EXPECT_EQ(badge(*rowAt(list, 1))->text(), "Idle");
    EXPECT_FALSE(rows.entries().at(1).bBusy);
    rows.updateDeviceIP("Shop", "192.168.1.41");
    EXPECT_EQ(list.item(1)->data(DeviceListRows::AddressRole).toString(), "192.168.1.41");
    EXPECT_EQ(rows.entries().at(1).strDevAddress, "192.168.1.23");
    // Names without a Wi-Fi row change nothing.
    rows.updateDeviceInfo("Ghost", "1.2.3.4", true, false, "Idle");
    rows.updateDeviceIP("shop", "1.2.3.4");
    EXPECT_EQ(list.item(1)->data(DeviceListRows::AddressRole).toString(), "192.168.1.41");
}

} // namespace
