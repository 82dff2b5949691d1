/*
 * Follows an update check from the scrambled text on the wire to the notice the user can click. A
 * loopback server plays the update service, the manager decodes its answer and emits
 * sigReplyFinished for JSON objects only, and offerUpdateNotice turns such a reply into a message
 * whose link ends at the browser seam. The fixture waits on log lines rather than on the signal,
 * because many cases are about the signal staying away. The browser opener and the server settings
 * directory are global, and the tests that change them set them back at their end.
 */
#include "app/shell/AboutWidget.h"
#include "app/shell/UpdateCodec.h"
#include "app/shell/UpdateManager.h"
#include "app/shell/UpdateNotice.h"
#include "base/AppSettings.h"
#include "tests/base/AppSandbox.h"
#include "tests/base/LogCollector.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "widgets/MessageDrawerBox.h"
#include "widgets/NoticeText.h"
#include "widgets/ToastNotification.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// The client's encoder can also write server answers, because decodeServerValue undoes exactly
// what it does.
QByteArray scrambled(const QByteArray& text)
{
    return UpdateCodec::encodeClientValue(QString::fromUtf8(text)).toUtf8();
}

// A manager that asks at once, with a short time-out for the silent server.
UpdateManager::Options quickOptions(const QUrl& base, int timeoutMs = 10000)
{
    return UpdateManager::Options{base.toString(), 0, timeoutMs};
}

class UpdateCheck : public testing::Test
{
protected:
    // Starts a check against the server and waits until the manager has
    // logged what it made of the answer.
    void runCheck(const LoopbackHttpServer::Answer& answer, const QString& settledBy,
                  int timeoutMs = 10000)
    {
        // The answer has to be in place before the manager exists, as the manager asks at once.
        server.setAnswer(answer);
        manager =
            std::make_unique<UpdateManager>(quickOptions(server.baseUrl(), timeoutMs), nullptr);
        // Attaching the spy after construction loses nothing: the reply arrives through the event
        // loop, which first runs in the wait below.
        spy = std::make_unique<QSignalSpy>(manager.get(), &UpdateManager::sigReplyFinished);
        ASSERT_TRUE(
            testwait::pumpUntil(settledBy.toStdString(), [&] { return log.contains(settledBy); }));
        // Delivers deletions that are still pending, which would otherwise stay queued outside a
        // running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed from the bottom up, so the manager goes before the server it talks to
    // and before the collector that hears its log.
    LogCollector log;
    LoopbackHttpServer server;
    std::unique_ptr<UpdateManager> manager;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

// Only letters with a distinct upper or lower form change. Digits and the signs + / = pass
// through, so swapping twice gives the text back.
TEST(UpdateCodecText, SwapCase)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {"AbcXYZ", "aBCxyz"},
        {"09+/=", "09+/="},
        {QStringLiteral("ÄöÉ"), QStringLiteral("äÖé")},
        {QStringLiteral("ΩЖ"), QStringLiteral("ωж")},
        {QStringLiteral("ǅ确"), QStringLiteral("ǅ确")}, // title case and CJK stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCodec::swapCase(c.in), c.out) << c.in.toStdString();
}

TEST(UpdateCodecText, DecodeRoundTrips)
{
    bool ok = false;
    const QJsonValue object = UpdateCodec::decodeServerValue(
        UpdateCodec::encodeClientValue(R"({"Version":"2.0","URL":"https://a.test/"})"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(object.toObject().value("Version").toString(), "2.0");

    const QJsonValue plain =
        UpdateCodec::decodeServerValue(UpdateCodec::encodeClientValue("not json"), &ok);
    // Text that is not JSON is still returned, as a string value, with ok set to false.
    EXPECT_FALSE(ok);
    EXPECT_EQ(plain.toString(), "not json");

    const QJsonValue array =
        UpdateCodec::decodeServerValue(UpdateCodec::encodeClientValue("[1]"), &ok);
    // ok says that the text was JSON, not that it was an object, so callers have to test the kind
    // of value as well. The last check shows that the ok pointer may be null.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(array.isArray());
    EXPECT_FALSE(UpdateCodec::decodeServerValue("", nullptr).isObject());
}

TEST(UpdateCheckAddress, RequestUrlAndAllowedAddresses)
{
    // The large second value keeps the manager from asking by itself while the test looks at the
    // address it builds.
    UpdateManager manager(UpdateManager::Options{"https://updates.test/api///", 3600000, 1000},
                          nullptr);
    const QUrl url = manager.buildRequestUrl();
    // All slashes at the end of the base are dropped before the name is added, so api/// becomes
    // api/UpdateInfo.
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), "https://updates.test/api/UpdateInfo");
    // Full decoding is needed because base64 may contain + / = and these can be percent-encoded in
    // a query.
    const QString value = QUrlQuery(url).queryItemValue("systype", QUrl::FullyDecoded);
    // Undoes the encoding by hand, case swap first and base64 second. The name systype appears
    // twice, as the query key and again inside the encoded value.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(UpdateCodec::swapCase(value).toUtf8())),
              "systype=" + UpdateManager::getOsVersion());
    EXPECT_TRUE(UpdateManager::getOsVersion().startsWith("Linux"));

    // Plain http is accepted for loopback hosts only, by name, IPv4 or IPv6. Other hosts need
    // https, and an address without a scheme is refused.
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://updates.test/UpdateInfo", true}, {"http://127.0.0.1:8080/UpdateInfo", true},
        {"http://localhost/UpdateInfo", true},     {"http://[::1]/UpdateInfo", true},
        {"http://updates.test/UpdateInfo", false}, {"ftp://updates.test/UpdateInfo", false},
        {"file:///tmp/UpdateInfo", false},         {"/UpdateInfo", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateManager::isAllowedAddress(QUrl(c.address)), c.allowed) << c.address;
}

TEST_F(UpdateCheck, ObjectReplyIsEmitted)
{
    runCheck({200, "OK", scrambled(R"({"Result":"ok","Version":"2.0","URL":"https://a.test/"})")},
             "Raw response");
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(spy->at(0).at(0).toJsonObject().value("Version").toString(), "2.0");
    ASSERT_EQ(server.requests.size(), 1);
    // The recorded request begins with its path, so a made-up host is put in front to let QUrl
    // split path and query.
    const QUrl request("http://h" + QString::fromLatin1(server.requests[0]));
    EXPECT_EQ(request.path(), "/UpdateInfo");
    EXPECT_TRUE(log.contains("HTTP status: 200"));
}

TEST_F(UpdateCheck, RepliesThatAreNotObjectsAreNotEmitted)
{
    const struct
    {
        LoopbackHttpServer::Answer answer;
        const char* settledBy;
    } cases[] = {
        {{404, "Not Found", scrambled(R"({"Version":"2.0"})")}, "Network error"},
        {{200, "OK", scrambled("[1, 2]")}, "Decoded response text: "},
        {{200, "OK", scrambled("plain words")}, "Decoded response text: plain words"},
        {{200, "OK", QByteArray(UpdateManager::kMaxReplyBytes + 1, 'a')}, "larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        // Each round waits for a log line, and one left over from an earlier round must not end
        // the wait too soon.
        LogCollector::clear();
        runCheck(c.answer, c.settledBy);
        EXPECT_EQ(spy->count(), 0) << c.settledBy;
    }
}

TEST_F(UpdateCheck, SilentServerTimesOut)
{
    LoopbackHttpServer::Answer silent;
    silent.silent = true;
    // The request does reach the server, as the count below shows. With no answer, the 50 ms
    // time-out ends it and it is logged like any other network error.
    runCheck(silent, "Network error", 50);
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(UpdateCheck, UnknownContentErrorIsStillDecoded)
{
    // A 4xx status without a network error of its own.
    runCheck(
        {422, "Unprocessable Entity", scrambled(R"({"Version":"3.1","URL":"https://a.test/"})")},
        "Raw response");
    // Unlike the 404 above, whose object was dropped, this error status does not keep the body
    // from being decoded and emitted.
    ASSERT_EQ(spy->count(), 1);
    EXPECT_EQ(spy->at(0).at(0).toJsonObject().value("Version").toString(), "3.1");
}

TEST_F(UpdateCheck, NoRequestWithoutAnAllowedAddress)
{
    for (const char* base : {"", "http://updates.test"}) {
        UpdateManager refused(UpdateManager::Options{base, 3600000, 1000}, nullptr);
        EXPECT_FALSE(refused.callUpdateInfo()) << base;
    }
    // An empty base counts as not configured and is skipped, while http to a host that is not
    // loopback is refused. Each is logged once, and neither makes a connection.
    EXPECT_EQ(log.count("Update check skipped"), 1);
    EXPECT_EQ(log.count("Update check refused"), 1);
    EXPECT_EQ(server.connections, 0);
}

TEST_F(UpdateCheck, NewVersionRaisesOneNoticeWhoseLinkGoesThroughTheBrowserSeam)
{
    AppSandbox sandbox;
    QTemporaryDir programDir;
    {
        // The settings object ends with the block, so the file is finished before the manager and
        // the notice read from it.
        const auto settings = AppSettings::openIni(programDir.filePath("setting.ini"));
        settings->setValue("ServerUrl/update", server.baseUrl().toString() + "/");
        settings->setValue("Version/version", "1.2");
    }
    AppSettings::setServerSettingsDir(programDir.path());
    server.setAnswer(
        {200, "OK", scrambled(R"({"Version":"1.3","URL":"https://example.test/get"})")});

    // The opener below refers to this local list, so the former opener has to be back before the
    // list goes away.
    QList<QUrl> opened;
    const BrowserSeam::Opener previous = BrowserSeam::setOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    MessageDrawerBox centre;
    QObject::connect(&centre, &MessageDrawerBox::sigOneItemlinkClicked,
                     [](const MessageItem&, const QString& link) { followNoticeLink(link); });
    UpdateManager manager(UpdateManager::Options{UpdateManager::readServiceAddress(), 0, 10000},
                          nullptr);
    QObject::connect(&manager, &UpdateManager::sigReplyFinished, [&](const QJsonObject& reply) {
        // The offered version, 1.3, is compared with the installed 1.2 read from the settings
        // file.
        offerUpdateNotice(reply,
                          AppSettings::openServerSettings()->value("Version/version").toString(),
                          nullptr, &centre);
    });
    ASSERT_TRUE(
        testwait::pumpUntil("the update notice", [&] { return !centre.items().isEmpty(); }));
    EXPECT_EQ(centre.items().size(), 1);
    EXPECT_EQ(centre.items()[0]->title(), "new version :");
    EXPECT_EQ(centre.items()[0]->linkUrl(), "https://example.test/get");
    // Raising the notice opens nothing. Only the link emitted below goes through the box and
    // followNoticeLink to the opener.
    EXPECT_TRUE(opened.isEmpty());
    for (QLabel* label : centre.items()[0]->findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::RichText)
            emit label->linkActivated("https://example.test/get");
    }
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.test/get")});

    // The same version, or no address to go to, raises nothing.
    EXPECT_FALSE(offerUpdateNotice(QJsonObject{{"Version", "1.2"}, {"URL", "https://a.test/"}},
                                   "1.2", nullptr, &centre));
    // Version 1.4 does differ from 1.2, but without a URL there is nowhere to send the user.
    EXPECT_FALSE(offerUpdateNotice(QJsonObject{{"Version", "1.4"}}, "1.2", nullptr, &centre));
    EXPECT_EQ(centre.items().size(), 1);

    // The toasts raised along with the notice are windows without a parent, so they are closed by
    // hand. The deferred deletions are then delivered so that none is left for later tests.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ToastNotification*>(widget))
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BrowserSeam::setOpener(previous);
    AppSettings::setServerSettingsDir(QString());
}

TEST(AboutDialog, VersionLineFromTheServerSettings)
{
    AppSandbox sandbox;
    QTemporaryDir programDir;
    AppSettings::setServerSettingsDir(programDir.path());
    {
        AboutWidget without;
        // The line is built from fixed text around two values. With both empty, the two spaces
        // after the colon meet the one before the bracket, which gives three.
        EXPECT_EQ(without.findChild<QLabel*>("lblVersionInfo")->text(), "Version:   ()");
    }
    {
        const auto settings = AppSettings::openIni(programDir.filePath("setting.ini"));
        settings->setValue("Version/version", "1.2");
        settings->setValue("Remark/remark", "beta");
    }
    // A new widget, created after the file was written, shows the version and the remark: 1.2 and
    // beta give "1.2 (beta)".
    AboutWidget about;
    EXPECT_EQ(about.findChild<QLabel*>("lblVersionInfo")->text(), "Version:  1.2 (beta)");
    EXPECT_EQ(about.findChild<QLabel*>("lblCompany")->text(), "Brenwick");
    EXPECT_EQ(about.objectName(), "AboutWidget");
    about.show();
    // Asks for far more than allowed, so that the size limits of the dialog have to hold it at 300
    // by 273 or less.
    about.resize(800, 800);
    EXPECT_LE(about.width(), 300);
    EXPECT_LE(about.height(), 273);

    // Has to exist before the dialog is run, since it answers the modal call in place of a user
    // and records its title.
    ModalScript script;
    ModalSeam::execDialog(about);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "About");
    AppSettings::setServerSettingsDir(QString());
}
