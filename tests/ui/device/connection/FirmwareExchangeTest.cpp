// The firmware page's exchange with a fake firmware service on loopback
// HTTPS: the codec, the address probe, the check request and its answer,
// the update decision, the proxy rule, the download with its MD5 check, and
// the channel, size and concurrency limits that guard them.

#include "tests/ui/device/connection/FirmwareServiceFixture.h"

#include "tests/support/LoopbackHttpServer.h"
#include "ui/device/connection/ControlUpdateLogDlg.h"
#include "ui/device/connection/FirmwareExchangeRules.h"
#include "ui/device/connection/LoadingSpinner.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>

#include <map>

namespace {

QJsonObject answerFor(const QString& model, const QJsonArray& releases)
{
    QJsonObject answer;
    answer.insert(model, releases);
    return answer;
}

QString labelText(QWidget& page, const char* name)
{
    auto* label = page.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

bool buttonEnabled(QWidget& page, const char* name)
{
    auto* button = page.findChild<QPushButton*>(QString::fromLatin1(name));
    return button && button->isEnabled();
}

using FirmwareExchangeCheck = FirmwareServiceFixture;

} // namespace

TEST(FirmwareExchange, CodecSwapsTheCaseOfBase64BothWays)
{
    EXPECT_EQ(FirmwareServiceFixture::encode(QJsonObject{{QStringLiteral("a"), 1}}),
              QStringLiteral("EYjHiJOXFq=="));
    ControlFirmwareUpdate page;
    const QJsonDocument decoded = page.__decodeAndParseData("EYjHiJOXFq==");
    ASSERT_TRUE(decoded.isObject());
    EXPECT_EQ(decoded.object().value(QStringLiteral("a")).toInt(), 1);
    EXPECT_EQ(ControlFirmwareUpdate::__swapCase("aZ09+/="), QByteArray("Az09+/="));
    EXPECT_TRUE(page.__decodeAndParseData("bm90IGpzb24=").isNull()); // "not json", case kept
}

TEST(FirmwareExchange, ProbeBodyTable)
{
    const QString timeOut = QStringLiteral("time_out:");
    const QString replyError = QStringLiteral("reply_error:");
    const std::map<QString, bool> cases = {
        {QStringLiteral("success"), true},
        {QStringLiteral("{\"result\":\"success\"}"), true},
        {QStringLiteral("success time_out:reply time out"), false},
        {QStringLiteral("reply_error:success"), false},
        {QStringLiteral("Success"), false},
        {QString(), false},
    };
    for (const auto& [body, accepted] : cases) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(firmware_exchange::probeAccepted(body, timeOut, replyError), accepted);
    }
}

TEST(FirmwareExchange, ProxyTable)
{
    struct Case
    {
        std::map<std::string, QByteArray> environment;
        QNetworkProxy::ProxyType type;
        QString host;
        quint16 port;
    };
    const std::vector<Case> cases = {
        {{{"HTTPS_PROXY", "http://proxy.lan:3128"}},
         QNetworkProxy::HttpProxy,
         QStringLiteral("proxy.lan"),
         3128},
        {{{"https_proxy", "proxy.lan"}},
         QNetworkProxy::HttpProxy,
         QStringLiteral("proxy.lan"),
         8080},
        {{{"HTTPS_PROXY", ""}, {"https_proxy", "second:81"}},
         QNetworkProxy::HttpProxy,
         QStringLiteral("second"),
         81},
        {{{"HTTP_PROXY", "https://third:0"}},
         QNetworkProxy::HttpProxy,
         QStringLiteral("third"),
         8080},
        {{{"http_proxy", "://"}}, QNetworkProxy::NoProxy, QString(), 0},
        {{}, QNetworkProxy::NoProxy, QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const QNetworkProxy proxy = firmware_exchange::proxyFromEnvironment([&](const char* name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? QByteArray() : it->second;
        });
        EXPECT_EQ(proxy.type(), c.type);
        if (c.type == QNetworkProxy::HttpProxy) {
            EXPECT_EQ(proxy.hostName(), c.host);
            EXPECT_EQ(proxy.port(), c.port);
            EXPECT_TRUE(proxy.user().isEmpty());
        }
    }
}

TEST(FirmwareExchange, RequestRecordTable)
{
    firmware_exchange::MachineFacts facts;
    facts.model = QStringLiteral("OV1");
    facts.serialNumber = QStringLiteral("SN-7");
    facts.systemTime = QStringList{QStringLiteral("2024/05/01 08:00"), QStringLiteral("120")};
    struct Case
    {
        int type;
        bool wifi;
        const char* serial;
        const char* firstOn;
        const char* totalOn;
        const char* link;
    };
    const Case cases[] = {
        {2, true, "SN-7", "2024/05/01 08:00:00", "120", "WiFi"},
        {3, false, "SN-7", "2024/05/01 08:00:00", "120", "USB"},
        {0, true, "null", "1900/01/01 00:00:00", "0", "WiFi"},
        {-1, true, "null", "1900/01/01 00:00:00", "0", "WiFi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        facts.machineType = c.type;
        facts.wifiLink = c.wifi;
        const QJsonObject record = firmware_exchange::buildCheckRequest(facts);
        EXPECT_EQ(record.size(), 11);
        EXPECT_EQ(record.value(QStringLiteral("Machine_SN")).toString(), c.serial);
        EXPECT_EQ(record.value(QStringLiteral("FIRST_POWER_ON")).toString(), c.firstOn);
        EXPECT_EQ(record.value(QStringLiteral("TOTAL_POWER_ON")).toString(), c.totalOn);
        EXPECT_EQ(record.value(QStringLiteral("TOTAL_RUNNING")).toString(), "0");
        EXPECT_EQ(record.value(QStringLiteral("Connection_Type")).toString(), c.link);
    }
}

TEST_F(FirmwareExchangeCheck, FourMissingAddressesLogAndSendNothing)
{
    writeSettings({});
    makePage();
    EXPECT_EQ(page->serviceAddresses(), (QStringList{QString(), QString(), QString(), QString()}));
    page->updatePost();
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to connect to the server.")));
    EXPECT_FALSE(page->isChecking());
    ASSERT_NE(page->spinner(), nullptr);
    EXPECT_FALSE(page->spinner()->isRunning());
    EXPECT_EQ(server.connections, 0);
}

TEST_F(FirmwareExchangeCheck, FirstAnsweringAddressIsChosenAndTheRequestCarriesTheFacts)
{
    // The first address probes a path the service refuses; the second answers.
    writeSettings({serviceAddress() + QStringLiteral("down/"), serviceAddress()});
    server.route("/down/",
                 [](const FakeHttpsServer::Request&) { return FakeHttpsServer::text("no", 503); });
    serveAnswer(answerFor(QString(), {release("1.2.0", QString(), QString())}));
    makePage();
    page->setFwVersionOld(QStringLiteral("1.1.0"));
    page->setCtlVersionOld(QStringLiteral("2.0.1"));
    QSignalSpy need(page.get(), &ControlFirmwareUpdate::sigControlFirmware_isNeedUpdate);
    check();
    EXPECT_EQ(page->chosenAddress(), serviceAddress() + QStringLiteral("BrenwickAccess"));
    const QJsonObject request = receivedRequest();
    ASSERT_EQ(request.size(), 11);
    EXPECT_EQ(request.value(QStringLiteral("Device_Type")), QJsonValue(QString()));
    EXPECT_EQ(request.value(QStringLiteral("Controller_Ver")).toString(), "2.0.1");
    EXPECT_EQ(request.value(QStringLiteral("Firmware_Ver")).toString(), "1.1.0");
    EXPECT_TRUE(request.value(QStringLiteral("OS_Version")).toString().startsWith("Linux"));
    for (const auto& received : server.requests)
        if (received.url().path() == QLatin1String("/BrenwickAccess")) {
            EXPECT_EQ(received.method, "POST");
            EXPECT_EQ(received.headers.value("content-type"), "application/json");
        }
    EXPECT_EQ(page->fwVersionNew(), QStringLiteral("1.2.0"));
    EXPECT_EQ(labelText(*page, "lblLatestVersionData"), QStringLiteral("1.2.0"));
    ASSERT_EQ(need.count(), 1);
    EXPECT_TRUE(need.at(0).at(0).toBool());
    EXPECT_EQ(page->updateLogDialog()->plainText(), QStringLiteral("Faster homing."));
    EXPECT_FALSE(page->spinner()->isRunning());
    EXPECT_EQ(server.handshakeErrors, 0);
}

TEST_F(FirmwareExchangeCheck, MissingOrEmptyModelMemberChangesNoVersion)
{
    const QJsonObject answers[] = {answerFor(QStringLiteral("OV1"), {release("9", {}, {})}),
                                   answerFor(QString(), {})};
    for (const QJsonObject& answer : answers) {
        server.requests.clear();
        writeSettings({serviceAddress()});
        serveAnswer(answer);
        makePage();
        page->updateLogDialog()->setPlainTextEditText(QStringLiteral("old notes"));
        page->setFwVersionOld(QStringLiteral("1.0"));
        check();
        EXPECT_EQ(requestsTo(QStringLiteral("/BrenwickAccess")), 1);
        EXPECT_TRUE(page->fwVersionNew().isEmpty());
        EXPECT_TRUE(page->updateLogDialog()->plainText().isEmpty());
        EXPECT_TRUE(labelText(*page, "lblLatestVersionData").isEmpty());
        EXPECT_FALSE(buttonEnabled(*page, "btnMainURLUpdate"));
    }
}

TEST_F(FirmwareExchangeCheck, NewerMachineVersionAndMissingVersionStillOfferAnUpdate)
{
    struct Case
    {
        const char* machine;
        QString offered; // null: no Version member
    };
    for (const Case& c : {Case{"2.0.0", QStringLiteral("1.0.0")}, Case{"1.0.0", QString()}}) {
        SCOPED_TRACE(c.machine);
        writeSettings({serviceAddress()});
        serveAnswer(answerFor(QString(), {release(c.offered, {}, {})}));
        makePage();
        page->setFwVersionOld(QString::fromLatin1(c.machine));
        QSignalSpy need(page.get(), &ControlFirmwareUpdate::sigControlFirmware_isNeedUpdate);
        check();
        ASSERT_EQ(need.count(), 1);
        EXPECT_TRUE(need.at(0).at(0).toBool());
        EXPECT_TRUE(buttonEnabled(*page, "btnMainURLUpdate"));
        EXPECT_TRUE(buttonEnabled(*page, "btnUpdateNotes"));
    }
}

TEST_F(FirmwareExchangeCheck, HttpAddressesAreRefusedUnlessTheSettingAllowsThem)
{
    LoopbackHttpServer plain;
    LoopbackHttpServer::Answer answer;
    answer.body = "success";
    plain.setAnswer(answer);
    const QString address = plain.baseUrl().toString() + QStringLiteral("/");

    writeSettings({address});
    makePage();
    page->updatePost();
    EXPECT_TRUE(log.contains(QStringLiteral("https required")));
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to connect to the server.")));
    EXPECT_EQ(plain.connections, 0);

    writeSettings({address}, true);
    makePage();
    page->updatePost();
    EXPECT_EQ(plain.requests.value(0), QByteArray("/ping"));
}

TEST_F(FirmwareExchangeCheck, AnswersOverOneMebibyteAreRefused)
{
    writeSettings({serviceAddress()});
    server.route("/ping", [](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::text("success" + QByteArray(1100000, ' '));
    });
    makePage();
    page->updatePost();
    EXPECT_TRUE(log.contains(QStringLiteral("answer larger than 1 MiB")));
    EXPECT_EQ(requestsTo(QStringLiteral("/BrenwickAccess")), 0);

    QJsonObject big = answerFor(QString(), {release("2", {}, {})});
    big.insert(QStringLiteral("pad"), QString(1100000, QLatin1Char('x')));
    serveAnswer(big);
    check();
    EXPECT_EQ(requestsTo(QStringLiteral("/BrenwickAccess")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("answer larger than 1 MiB refused")));
    EXPECT_TRUE(page->fwVersionNew().isEmpty());
}

TEST_F(FirmwareExchangeCheck, SilentCheckEndsWithReplyTimeOut)
{
    writeSettings({serviceAddress()});
    server.route("/ping",
                 [](const FakeHttpsServer::Request&) { return FakeHttpsServer::text("success"); });
    server.route("/BrenwickAccess", [](const FakeHttpsServer::Request&) {
        FakeHttpsServer::Response silent;
        silent.silent = true;
        return silent;
    });
    ControlFirmwareUpdate::Timings timings;
    timings.checkTimeoutMs = 50;
    makePage(timings);
    check();
    EXPECT_TRUE(log.contains(QStringLiteral("reply time out")));
    EXPECT_FALSE(page->spinner()->isRunning());
}

TEST_F(FirmwareExchangeCheck, CheckStartedWhileProbingIsRefused)
{
    writeSettings({serviceAddress()});
    serveAnswer(answerFor(QString(), {release("3", {}, {})}));
    server.route("/ping", [this](const FakeHttpsServer::Request&) {
        page->updatePost(); // arrives while the first check waits for this probe
        return FakeHttpsServer::text("success");
    });
    makePage();
    check();
    EXPECT_TRUE(log.contains(QStringLiteral("this one is refused")));
    EXPECT_EQ(requestsTo(QStringLiteral("/ping")), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/BrenwickAccess")), 1);
}

class FirmwareExchangeDownload : public FirmwareServiceFixture
{
protected:
    // A check whose latest release is at `path` with `md5`, then Online Update.
    void offer(const QByteArray& path, const QString& md5Text)
    {
        writeSettings({serviceAddress()});
        serveAnswer(answerFor(
            QString(),
            {release("5.0", server.baseUrl().toString() + QString::fromLatin1(path), md5Text)}));
        makePage();
        page->setFwVersionOld(QStringLiteral("4.0"));
        check();
    }
    void download()
    {
        page->sltUpdateUrlClicked();
        ASSERT_TRUE(
            testwait::pumpUntil("the download ends", [this] { return !page->isDownloading(); }));
    }
    QString firmwareFile() const
    {
        return AppSettings::appDataDir() + QStringLiteral("/firmware.bin");
    }
};

TEST_F(FirmwareExchangeDownload, MatchingMd5WritesTheFileAndHandsTheBytesOn)
{
    const QByteArray firmware(200000, 'f');
    server.route("/fw.bin", [firmware](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::text(firmware);
    });
    offer("/fw.bin", md5(firmware));
    QSignalSpy bytes(page.get(), &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray);
    download();
    ASSERT_EQ(bytes.count(), 1);
    EXPECT_EQ(bytes.at(0).at(0).toByteArray(), firmware);
    QFile file(firmwareFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), firmware);
    EXPECT_TRUE(modal.boxes.empty());
}

TEST_F(FirmwareExchangeDownload, UpperCaseMd5NeverMatchesAndLeavesNoFile)
{
    const QByteArray firmware("firmware image");
    server.route("/fw.bin", [firmware](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::text(firmware);
    });
    offer("/fw.bin", md5(firmware).toUpper());
    QSignalSpy bytes(page.get(), &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray);
    download();
    EXPECT_EQ(bytes.count(), 0);
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].text, QStringLiteral("Url resource download error!"));
    EXPECT_FALSE(QFile::exists(firmwareFile()));
}

TEST_F(FirmwareExchangeDownload, ChannelAndSizeFaultsAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<FakeHttpsServer::Response()> answer;
        const char* boxPart;
    };
    const Case cases[] = {
        {"announced over 64 MiB",
         [] {
             FakeHttpsServer::Response r = FakeHttpsServer::text("abc");
             r.announcedLength = (qint64(64) << 20) + 1;
             r.cutAfter = 3;
             return r;
         },
         "larger than 64 MiB"},
        {"redirect to plain http",
         [] { return FakeHttpsServer::redirect("http://127.0.0.1:9/fw.bin"); },
         "URL DownLoad Failed : "},
        {"body cut short",
         [] {
             FakeHttpsServer::Response r = FakeHttpsServer::text(QByteArray(1000, 'x'));
             r.cutAfter = 10;
             return r;
         },
         "URL DownLoad Failed : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal.boxes.clear();
        server.route("/fw.bin", [&c](const FakeHttpsServer::Request&) { return c.answer(); });
        offer("/fw.bin", md5("whatever"));
        QSignalSpy bytes(page.get(), &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray);
        download();
        EXPECT_EQ(bytes.count(), 0);
        ASSERT_FALSE(modal.boxes.empty());
        EXPECT_TRUE(modal.boxes.back().text.contains(QString::fromLatin1(c.boxPart)))
            << modal.boxes.back().text.toStdString();
        EXPECT_FALSE(QFile::exists(firmwareFile()));
    }
}

TEST_F(FirmwareExchangeDownload, HttpReleaseAddressIsRefused)
{
    writeSettings({serviceAddress()});
    serveAnswer(answerFor(QString(), {release("5.0", "http://127.0.0.1:9/fw.bin", md5("x"))}));
    makePage();
    page->setFwVersionOld(QStringLiteral("4.0"));
    check();
    page->sltUpdateUrlClicked();
    EXPECT_FALSE(page->isDownloading());
    EXPECT_TRUE(log.contains(QStringLiteral("https required")));
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_TRUE(modal.boxes[0].text.startsWith(QStringLiteral("Invalid URL:")));
}

TEST_F(FirmwareExchangeDownload, SecondDownloadAbortsTheFirstAndKeepsOnlyItsOwnBytes)
{
    const QByteArray firmware("second image");
    int served = 0;
    server.route("/fw.bin", [&](const FakeHttpsServer::Request&) {
        if (served++ == 0) { // the first download never gets an answer
            FakeHttpsServer::Response silent;
            silent.silent = true;
            return silent;
        }
        return FakeHttpsServer::text(firmware);
    });
    offer("/fw.bin", md5(firmware));
    QSignalSpy bytes(page.get(), &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray);
    page->sltUpdateUrlClicked();
    ASSERT_TRUE(
        testwait::pumpUntil("the first download reaches the service", [&] { return served == 1; }));
    download();
    ASSERT_EQ(bytes.count(), 1);
    EXPECT_EQ(bytes.at(0).at(0).toByteArray(), firmware);
    QFile file(firmwareFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), firmware);
    EXPECT_TRUE(modal.boxes.empty());
}

TEST_F(FirmwareExchangeDownload, UnknownTotalKeepsTheProgressBusy)
{
    server.route("/fw.bin", [](const FakeHttpsServer::Request&) {
        FakeHttpsServer::Response r = FakeHttpsServer::text(QByteArray(5000, 'u'));
        r.announcedLength = FakeHttpsServer::kNoLength;
        r.keepOpen = true; // the total stays unknown while the body runs
        return r;
    });
    offer("/fw.bin", md5("anything"));
    page->sltUpdateUrlClicked();
    ASSERT_TRUE(testwait::pumpUntil("the first bytes arrive", [this] {
        return page->getDownloadedByteArray().size() == 5000;
    }));
    QProgressDialog* progress = nullptr;
    for (auto* dialog : page->findChildren<QProgressDialog*>())
        if (dialog->windowTitle() == QLatin1String("Progressing..."))
            progress = dialog;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 0);
    EXPECT_TRUE(page->isDownloading());
}

TEST(FirmwareExchange, LocalFileMd5ReadsInChunksAndAMissingFileThrows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    QByteArray content(2 * 1048576 + 123, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    EXPECT_EQ(ControlFirmwareUpdate::generateLoclaFileMD5(path),
              ControlFirmwareUpdate::generateByteArrayMD5(content));
    EXPECT_EQ(ControlFirmwareUpdate::generateByteArrayMD5("abc"),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    const QString missing = dir.filePath(QStringLiteral("none.bin"));
    try {
        ControlFirmwareUpdate::generateLoclaFileMD5(missing);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("无法打开文件计算MD5: ") + missing);
    }
}
