// The add-device dialog on its own: its two tabs and the IP button that
// belongs to the Wi-Fi one, rows filed by kind with their icons and no
// state badge, the typed-address dialog whose Connect waits for a whole
// address with or without a port, says why it refuses one, and never
// changes what was typed, and what a started or refused connection does
// to it.

#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/DeviceItemWgt.h"

#include "tests/support/WaitFor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AddDeviceDialog : public ::testing::Test
{
protected:
    void SetUp() override { dialog = std::make_unique<AddDeviceDlg>(); }

    template <class W> W* child(const char* name)
    {
        auto* widget = dialog->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QDialog* openIpDialog()
    {
        dialog->show();
        QTest::mouseClick(child<QPushButton>("btnIPConnect"), Qt::LeftButton);
        return dialog->ipDialog();
    }

    // Deleted later: outside an event loop the deletion waits to be sent.
    static bool gone(const QPointer<QDialog>& dialog)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }

    std::unique_ptr<AddDeviceDlg> dialog;
};

QString iconOf(QListWidget* list, int row)
{
    return list->itemWidget(list->item(row))->findChild<QLabel*>("lblConnType")->styleSheet();
}

int badgeWidth(QListWidget* list, int row)
{
    return list->itemWidget(list->item(row))
        ->findChild<QLabel*>("lblDeviceStateStr")
        ->maximumWidth();
}

} // namespace

TEST_F(AddDeviceDialog, EveryShowingScansAndComesBackOnTheWifiTab)
{
    QSignalSpy scans(dialog.get(), &AddDeviceDlg::sigScanWirelessList);
    dialog->show();
    EXPECT_EQ(scans.count(), 1);
    auto* ip = child<QPushButton>("btnIPConnect");
    auto* stack = child<QStackedWidget>("stackedWidget");
    EXPECT_TRUE(ip->isVisible());

    QTest::mouseClick(child<QPushButton>("btnTabBluetooth"), Qt::LeftButton);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_FALSE(ip->isVisible());

    dialog->hide();
    dialog->show();
    EXPECT_EQ(scans.count(), 2);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_TRUE(child<QPushButton>("btnTabWifi")->isChecked());
    EXPECT_TRUE(ip->isVisible());

    QTest::mouseClick(child<QPushButton>("btnRefresh"), Qt::LeftButton);
    EXPECT_EQ(scans.count(), 3);
}

TEST_F(AddDeviceDialog, RowsGoToTheListOfTheirKindWithIconsAndNoBadge)
{
    auto* wifi = child<QListWidget>("listWidget_wifi");
    auto* bluetooth = child<QListWidget>("listWidget_bluetooth");
    dialog->creatConnectInfo("127.0.0.5", "Lathe", ConnectionType::WiFi, false, "Idle");
    dialog->creatConnectInfo("127.0.0.6", "Router", ConnectionType::WiFi, true, "Alarm");
    dialog->creatConnectInfo("AA:BB:CC:DD:EE:FF", "Drill", ConnectionType::BlueTooth, false, "Run");
    ASSERT_EQ(wifi->count(), 2);
    ASSERT_EQ(bluetooth->count(), 1);
    EXPECT_EQ(iconOf(wifi, 0), DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, true, false));
    EXPECT_EQ(iconOf(wifi, 1), DeviceItemWgt::iconStyleSheet(ConnectionType::WiFi, true, true));
    EXPECT_EQ(iconOf(bluetooth, 0),
              DeviceItemWgt::iconStyleSheet(ConnectionType::BlueTooth, true, false));
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(badgeWidth(wifi, row), 0) << row;
    EXPECT_EQ(badgeWidth(bluetooth, 0), 0);
    EXPECT_EQ(bluetooth->item(0)->data(Qt::UserRole).toString(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(bluetooth->item(0)->data(Qt::UserRole + 1).toString(), "Drill");
    EXPECT_EQ(bluetooth->item(0)->data(Qt::UserRole + 2).toInt(), int(ConnectionType::BlueTooth));
    EXPECT_EQ(wifi->item(0)->sizeHint(), QSize(184, 44));

    // A Wi-Fi pick asks the list to connect and store; the dialog goes.
    QSignalSpy picks(dialog.get(), &AddDeviceDlg::sigAddDeviceToSQL);
    dialog->show();
    QTest::mouseClick(wifi->viewport(), Qt::LeftButton, {},
                      wifi->visualItemRect(wifi->item(0)).center());
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toString(), "127.0.0.5");
    EXPECT_EQ(picks.at(0).at(1).toString(), "Lathe");
    EXPECT_FALSE(picks.at(0).at(2).toBool());
    EXPECT_FALSE(dialog->isVisible());

    dialog->clearDeviceList();
    EXPECT_EQ(wifi->count(), 0);
    EXPECT_EQ(bluetooth->count(), 0);
}

TEST_F(AddDeviceDialog, ConnectWaitsForAWholeAddress)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        bool connectable;
    };
    const Case cases[] = {
        {"192.168", "192.168", false},
        {"192.168.1", "192.168.1", false},
        {"192.168.1.", "192.168.1.", false},
        {"192.168.1.20", "192.168.1.20", true},
        {"0.0.0.0", "0.0.0.0", true},
        {"255.255.255.255", "255.255.255.255", true},
        // A number above 255 and a fifth group stay as typed, refused.
        {"192.168.1.256", "192.168.1.256", false},
        {"10.0.0.255.1", "10.0.0.255.1", false},
        // A host name.
        {"abc", "abc", true},
    };
    QDialog* ipDialog = openIpDialog();
    ASSERT_NE(ipDialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    auto* field = ipDialog->findChild<QLineEdit*>("lineEdit");
    auto* connect = ipDialog->findChild<QPushButton*>("btnMainConnect");
    for (const Case& c : cases) {
        field->clear();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.shown) << c.typed;
        EXPECT_EQ(connect->isEnabled(), c.connectable) << c.typed;
    }
}

TEST_F(AddDeviceDialog, ARefusedConnectionKeepsTheAddressForAnotherTry)
{
    QStringList asked;
    bool answer = false;
    QObject::connect(dialog.get(), &AddDeviceDlg::sigIPConnectDev, [&](const QString& address) {
        asked << address;
        return answer;
    });
    QPointer<QDialog> ipDialog = openIpDialog();
    ASSERT_TRUE(ipDialog);
    auto* field = ipDialog->findChild<QLineEdit*>("lineEdit");
    QTest::keyClicks(field, "127.0.0.2");
    QTest::mouseClick(ipDialog->findChild<QPushButton*>("btnMainConnect"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"127.0.0.2"});
    ASSERT_TRUE(ipDialog);
    EXPECT_TRUE(ipDialog->isVisible());
    EXPECT_EQ(field->text(), "127.0.0.2");

    answer = true;
    QTest::mouseClick(ipDialog->findChild<QPushButton*>("btnMainConnect"), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2);
    ASSERT_TRUE(testwait::pumpUntil("the IP dialog goes", [&] { return gone(ipDialog); }));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AddDeviceDialog, CancelBringsTheAddDialogBackAndEscapeDoesNot)
{
    QPointer<QDialog> ipDialog = openIpDialog();
    QTest::mouseClick(ipDialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(testwait::pumpUntil("the IP dialog goes", [&] { return gone(ipDialog); }));
    EXPECT_TRUE(dialog->isVisible());

    ipDialog = openIpDialog();
    QTest::keyClick(ipDialog->findChild<QLineEdit*>("lineEdit"), Qt::Key_Escape);
    ASSERT_TRUE(testwait::pumpUntil("the IP dialog goes", [&] { return gone(ipDialog); }));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AddDeviceDialog, AddressWithPortConnectsAsTypedAndAnythingElseSaysWhy)
{
    struct Case
    {
        const char* typed;
        const char* connectsTo;  // null: refused
        const char* problemWord; // in the refusal's sentence
    };
    const Case cases[] = {
        {"127.0.0.1:39749", "127.0.0.1:39749", nullptr},
        {"192.168.1.20", "192.168.1.20", nullptr},
        {"mill.local", "mill.local", nullptr},
        {"mill-2.local:2300", "mill-2.local:2300", nullptr},
        {"[fe80::1]:2222", "[fe80::1]:2222", nullptr},
        {"[::1]", "[::1]", nullptr},
        {"::1", "[::1]", nullptr},
        {" 192.168.1.20:80 ", "192.168.1.20:80", nullptr},
        {"127.0.0.1:", nullptr, "port"},
        {"127.0.0.1:0", nullptr, "port"},
        {"127.0.0.1:65536", nullptr, "port"},
        {"127.0.0.1:http", nullptr, "port"},
        {"127.0.0.1:+80", nullptr, "port"},
        {":2222", nullptr, "address"},
        {"192.168", nullptr, "IPv4"},
        {"192.168.1.256:2222", nullptr, "IPv4"},
        {"-mill", nullptr, "host name"},
        {"mill_1", nullptr, "host name"},
        {"mill..local", nullptr, "host name"},
        {"[fe80::1", nullptr, "]"},
        {"[fe80::1]2222", nullptr, "]"},
        {"[mill]:2222", nullptr, "IPv6"},
        {"1.2.3.4:5:6", nullptr, "IPv6"},
        {"mill local", nullptr, "spaces"},
    };
    QPointer<QDialog> ipDialog = openIpDialog();
    ASSERT_TRUE(ipDialog);
    auto* field = ipDialog->findChild<QLineEdit*>("lineEdit");
    auto* connect = ipDialog->findChild<QPushButton*>("btnMainConnect");
    auto* problem = ipDialog->findChild<QLabel*>("lblAddressProblem");
    ASSERT_NE(problem, nullptr);
    QStringList asked;
    QObject::connect(dialog.get(), &AddDeviceDlg::sigIPConnectDev, [&](const QString& address) {
        asked << address;
        return false; // the dialog stays for the next case
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->clear();
        asked.clear();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.typed);
        EXPECT_EQ(connect->isEnabled(), c.connectsTo != nullptr);
        QTest::mouseClick(connect, Qt::LeftButton);
        if (c.connectsTo) {
            EXPECT_EQ(asked, QStringList{c.connectsTo});
            EXPECT_TRUE(problem->isHidden());
        } else {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_FALSE(problem->isHidden());
            EXPECT_TRUE(problem->text().contains(QLatin1String(c.problemWord)))
                << problem->text().toStdString();
        }
        EXPECT_EQ(field->text(), c.typed);
    }
    // An emptied field says nothing and connects nowhere.
    field->clear();
    EXPECT_TRUE(problem->isHidden());
    EXPECT_FALSE(connect->isEnabled());
}
