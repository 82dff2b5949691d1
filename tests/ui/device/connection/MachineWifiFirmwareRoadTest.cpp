// The Wi-Fi dialog and the firmware page against the fake machine over
// loopback TCP, through the real machine controller, and the fake firmware
// service on loopback HTTPS. The test stands in for the control page: it
// drives the firmware page after the initial sequence as the control page
// does, and uploads the verified firmware to the machine.

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/ui/device/connection/FirmwareServiceFixture.h"
#include "ui/device/connection/ControlWiFiConfig.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using fakemachine::Frame;
using testwait::pumpUntil;

// The payload is exactly the characters of the text, without a terminating zero.
Frame frame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

// Frame types as the replies below use them: kInfo for single "key = value" answers, kStatus for
// the answer to "?", kLoadInfo for the body of a longer answer and kLoadFinished for its end.
constexpr uint8_t kInfo = 0x90;
constexpr uint8_t kStatus = 0x81;
constexpr uint8_t kLoadInfo = 0x83;
constexpr uint8_t kLoadFinished = 0x84;

// Joins three parties for one test: the fake machine, the real controller that talks to it, and
// the firmware service of the base fixture. SetUp() only prepares them; the link is opened by
// connect(), so a test can still add replies before it.
class MachineWifiFirmwareRoad : public FirmwareServiceFixture
{
protected:
    void SetUp() override
    {
        FirmwareServiceFixture::SetUp();
        // The state manager is shared by the whole process, so it is reset here and in TearDown()
        // to keep one test's machine data out of another.
        CNCStateManager::getInstance().reset();
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            core.setReply("?", {frame(kStatus, "<Idle|MPos:1,2,3|C:3,0,0,0>")});
            const std::string config = "# controller configuration\n";
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
            core.setReply("model", {frame(kInfo, "model = OV1, 3, 0")});
            core.setReply("version", {frame(kInfo, "version = 1.4.2")});
            core.setReply("sn-get", {frame(kInfo, "sn = AB-77")});
            // This one reply feeds three request fields later: 08:00 is sent as "2024/05/01
            // 08:00:00" in FIRST_POWER_ON, 120 as TOTAL_POWER_ON and 3600 as TOTAL_RUNNING.
            core.setReply("sys-time", {frame(kInfo, "sys-time-data = 2024/05/01 08:00,120,3600")});
            // One line per network, which the dialog must list in this order. The closing frame
            // ends the answer.
            core.setReply("wlan -e", {frame(kLoadInfo, "Home,1,-40\nCafe,0,-62,1\nLab,1,-70\n"),
                                      frame(kLoadFinished, "ok")});
        });
        controller = std::make_unique<MachineController>();
        ConnectionManager::Timing timing;
        // A short sleep keeps the controller's destruction in TearDown() from slowing the test.
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        QObject::connect(controller.get(), &MachineController::initSequenceFinished,
                         [this](bool success, const QString& text) {
                             initDone = success ? 1 : -1;
                             initText = text;
                         });
    }
    // The page goes first because its signal is wired to the controller. The controller then drops
    // its link while the machine is still running, and the base fixture is taken down last.
    void TearDown() override
    {
        page.reset();
        controller.reset();
        machine.stop();
        CNCStateManager::getInstance().reset();
        FirmwareServiceFixture::TearDown();
    }
    // Success means only that the initial sequence has ended, well or badly; the caller has to
    // check initDone for 1. Listening comes first because the address is built from the machine's
    // port.
    testing::AssertionResult connect()
    {
        if (!machine.startTcp())
            return testing::AssertionFailure() << "the fake machine does not listen";
        if (!controller->open(ConnectionType::WiFi, "127.0.0.1:" + std::to_string(machine.port())))
            return testing::AssertionFailure() << "the controller cannot open the link";
        return pumpUntil("the initial sequence", [this] { return initDone != 0; });
    }
    // Counts exact matches among the lines the machine received, to prove that a command was sent
    // once and not repeated.
    int linesEqual(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : machine.lines())
            n += line == text;
        return n;
    }

    fakemachine::FakeMachine machine;
    std::unique_ptr<MachineController> controller;
    // 0 while the initial sequence runs, 1 after success and -1 after failure, so waiting for a
    // nonzero value ends in both cases.
    int initDone = 0;
    QString initText;
};

} // namespace

TEST_F(MachineWifiFirmwareRoad, WifiJoinOverTheLinkThenFirmwareCheckDownloadAndUpload)
{
    // The space makes the escaping matter: sent unescaped, the password would split into two
    // arguments.
    const QString secret = QStringLiteral("p w!");
    // Built with the same escaping as the transfer code, because both the scripted reply and the
    // later count compare the whole line.
    const std::string join = "wlan " + FileSystemNetworkManager::escapeString("Home") + ' ' +
                             FileSystemNetworkManager::escapeString(secret.toStdString()) + " -e";
    machine.withCore([&](fakemachine::FakeMachineCore& core) {
        core.setReply(join, {frame(kLoadInfo, "joined Home"), frame(kLoadFinished, "ok")});
    });
    ASSERT_TRUE(connect());
    ASSERT_EQ(initDone, 1) << initText.toStdString();

    // Wi-Fi over the machine link: the dialog lists what the machine found.
    QPointer<ControlWiFiConfig> wifi =
        new ControlWiFiConfig(controller->fileSystemManager(), false, nullptr);
    wifi->setHide(true);
    wifi->show();
    auto* list = wifi->findChild<QListWidget*>(QStringLiteral("listWidget"));
    // The list fills only after the request has gone over the link and back, so the events are
    // pumped until all three rows are there.
    ASSERT_TRUE(pumpUntil("the networks listed", [&] { return list->count() == 3; }));
    EXPECT_EQ(linesEqual("wlan -e"), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Home"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Cafe"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Lab"));
    EXPECT_TRUE(list->item(1)->data(Qt::UserRole + 2).toBool());
    // The click position comes from the row's rectangle, which is empty until the view has been
    // laid out.
    ASSERT_TRUE(
        pumpUntil("rows laid out", [&] { return !list->visualItemRect(list->item(0)).isEmpty(); }));
    // An item view takes mouse events on its viewport, and the row rectangles are given in
    // viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QTest::keyClicks(wifi->findChild<QLineEdit*>(QStringLiteral("lineEdit")), secret);
    QTest::mouseClick(wifi->findChild<QPushButton*>(QStringLiteral("btnMainConnect")),
                      Qt::LeftButton);
    ASSERT_TRUE(pumpUntil("the success box", [&] { return !modal.boxes.empty(); }));
    EXPECT_EQ(linesEqual(join), 1);
    // Counted by prefix as well, since a second join with a differently written password would
    // escape the exact comparison above. Both counts at 1 mean a single attempt.
    int joins = 0;
    for (const std::string& line : machine.lines())
        joins += line.rfind("wlan Home", 0) == 0;
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(modal.boxes[0].title, QStringLiteral("Connect WiFi Success"));
    EXPECT_TRUE(modal.boxes[0].text.startsWith(QStringLiteral("joined Home")));
    // Deferred deletions are not run by every kind of event pumping, so they are sent explicitly.
    // The QPointer turns null once the dialog is really gone.
    ASSERT_TRUE(pumpUntil("the dialog closed", [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wifi.isNull();
    }));
    // The password was typed, escaped and sent by now, and must not have reached the log on the
    // way.
    EXPECT_FALSE(log.contains(QStringLiteral("p w!")));

    // The firmware page, driven as the control page drives it.
    const QByteArray firmware(300000, 'F');
    writeSettings({serviceAddress()});
    QJsonObject entry;
    entry.insert(QStringLiteral("Version"), QStringLiteral("1.5.0"));
    entry.insert(QStringLiteral("URL"),
                 server.baseUrl().toString() + QStringLiteral("/fw/ov1.bin"));
    entry.insert(QStringLiteral("MD5"), md5(firmware));
    entry.insert(QStringLiteral("ReleaseNote"), QStringLiteral("Quieter spindle start."));
    QJsonObject answer;
    // The list is filed under OV1, the same model name that the request is expected to send as
    // Device_Type.
    answer.insert(QStringLiteral("OV1"), QJsonArray{entry});
    serveAnswer(answer);
    // The route is given as "/fw/", and the entry's address "/fw/ov1.bin" is served through it.
    server.route("/fw/", [firmware](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::text(firmware);
    });
    makePage();
    page->setCtlVersionOld(QStringLiteral("2.1.0"));
    page->setConnectionKind(ControlFirmwareUpdate::CONN_WIFI);
    // Takes the control page's part: the bytes the firmware page hands over go straight to the
    // machine. Without this connection the download would end with no upload to wait for.
    QObject::connect(page.get(), &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray,
                     controller.get(), [this](const QByteArray& bytes) {
                         controller->connectionManager()->uploadFiles(
                             bytes, QStringLiteral("/sd/firmware/ov1.bin"));
                     });
    // Both spies are in place before the click, so no signal of the chain can be missed.
    QSignalSpy transfer(controller->connectionManager(), &ConnectionManager::sigTransferFinished);
    QSignalSpy reset(page.get(), &ControlFirmwareUpdate::sigResetFirmware);

    // Read from the state manager and not written as a literal, so the version on the page is the
    // one the machine reported during the initial sequence.
    const MachineInfo info = CNCStateManager::getInstance().getMachineInfo();
    const QString version = QString::fromStdString(info.firmwareVersion);
    EXPECT_EQ(version, QStringLiteral("1.4.2"));
    page->setFwVersionOld(version);
    page->setName_Version(MachineType(info.modelCode), version);
    check();

    const QJsonObject request = receivedRequest();
    // Eleven members are the eight compared by value below and the three checked only for being
    // strings.
    ASSERT_EQ(request.size(), 11);
    const std::map<QString, QString> expected = {
        {"Device_Type", "OV1"},    {"Controller_Ver", "2.1.0"},
        {"Firmware_Ver", "1.4.2"}, {"Connection_Type", "WiFi"},
        {"Machine_SN", "AB-77"},   {"FIRST_POWER_ON", "2024/05/01 08:00:00"},
        {"TOTAL_POWER_ON", "120"}, {"TOTAL_RUNNING", "3600"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(request.value(key).toString(), value) << key.toStdString();
    for (const char* key : {"Device_Configuration", "Probe_Address", "OS_Version"})
        EXPECT_TRUE(request.value(QString::fromLatin1(key)).isString()) << key;
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lblModelData"))->text(),
              QStringLiteral("Orvik"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lblLatestVersionData"))->text(),
              QStringLiteral("1.5.0"));

    auto* update = page->findChild<QPushButton*>(QStringLiteral("btnMainURLUpdate"));
    // The service offers 1.5.0 and the machine runs 1.4.2, so the version rule enables the button;
    // a disabled one would ignore the click.
    ASSERT_TRUE(update->isEnabled());
    page->show();
    // This single click starts the whole chain of download, hand-over and upload, and only the end
    // of the transfer is waited for.
    QTest::mouseClick(update, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil("the upload's end", [&] { return transfer.count() > 0; }));
    EXPECT_EQ(transfer.at(0).at(0).value<TransState>(), UploadSuccess);
    const auto verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].md5Match);
    // Compared with the hash of the original bytes: md5Match alone would not show that the
    // firmware arrived unchanged from the service.
    EXPECT_EQ(verdicts[0].hostMd5,
              fakemachine::md5Hex(fakemachine::Bytes(firmware.begin(), firmware.end())));
    // The upload leaves the downloaded file in place; it is the reset prompt below that removes
    // it.
    ASSERT_TRUE(QFile::exists(page->savePath()));

    // The machine reports the flash done: the control page asks to reset.
    modal.answer(QMessageBox::Ok);
    page->tipForSuccess();
    EXPECT_EQ(modal.boxes.back().text, QStringLiteral("Confirm to reset machine?"));
    EXPECT_EQ(reset.count(), 1);
    // The path is spelled out because savePath() no longer names the file after the prompt.
    EXPECT_FALSE(QFile::exists(AppSettings::appDataDir() + QStringLiteral("/firmware.bin")));
}
