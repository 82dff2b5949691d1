#pragma once
// A firmware page beside a fake firmware service on loopback HTTPS: a
// private home (application data, "config.ini"), a "setting.ini" written
// for the test, the server's certificate trusted, and helpers that encode
// answers and read back the check request.

#include "app/shell/UpdateCodec.h"
#include "base/AppSettings.h"
#include "tests/base/AppSandbox.h"
#include "tests/base/LogCollector.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakehttps/FakeHttpsServer.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

class FirmwareServiceFixture : public ::testing::Test
{
public:
    static QString encode(const QJsonObject& object)
    {
        return UpdateCodec::encodeClientValue(
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }

protected:
    void SetUp() override
    {
        FakeHttpsServer::trustTestCertificate();
        ASSERT_TRUE(server.listening());
        AppSettings::setServerSettingsDir(settingsDir.path());
    }
    void TearDown() override
    {
        page.reset();
        AppSettings::setServerSettingsDir(QString());
    }

    // Writes "setting.ini" (before the page is made: it reads it once).
    void writeSettings(const QStringList& addresses, bool allowHttp = false)
    {
        QSettings settings(settingsDir.path() + QStringLiteral("/setting.ini"),
                           QSettings::IniFormat);
        const char* keys[] = {"ServerUrl/url", "ServerUrl/url2", "ServerUrl/url3",
                              "ServerUrl/url4"};
        for (int i = 0; i < addresses.size() && i < 4; ++i)
            settings.setValue(QString::fromLatin1(keys[i]), addresses[i]);
        if (allowHttp)
            settings.setValue(QStringLiteral("FirmwareUpdate/allowHttp"), true);
        settings.sync();
    }
    QString serviceAddress() const { return server.baseUrl().toString() + QStringLiteral("/"); }
    void makePage(ControlFirmwareUpdate::Timings timings = {})
    {
        page = std::make_unique<ControlFirmwareUpdate>();
        page->setTimings(timings);
    }
    // The service answers the probe with "success" and the check with `answer`.
    void serveAnswer(const QJsonObject& answer)
    {
        server.route("/ping", [](const FakeHttpsServer::Request&) {
            return FakeHttpsServer::text("success");
        });
        server.route("/BrenwickAccess", [answer](const FakeHttpsServer::Request&) {
            return FakeHttpsServer::text(encode(answer).toLatin1());
        });
    }
    // The check request the service received, decoded from its AccessLog.
    QJsonObject receivedRequest() const
    {
        for (const auto& request : server.requests)
            if (request.url().path() == QLatin1String("/BrenwickAccess")) {
                const QString value =
                    QUrlQuery(request.url())
                        .queryItemValue(QStringLiteral("AccessLog"), QUrl::FullyDecoded);
                bool ok = false;
                return UpdateCodec::decodeServerValue(value, &ok).toObject();
            }
        return {};
    }
    static QJsonObject release(const QString& version, const QString& url, const QString& md5)
    {
        QJsonObject entry;
        entry.insert(QStringLiteral("Publish_Datetime"), QStringLiteral("2026-12-01 10:00"));
        entry.insert(QStringLiteral("ReleaseNote"), QStringLiteral("Faster homing."));
        entry.insert(QStringLiteral("Type"), QStringLiteral("Firmware"));
        if (!version.isNull())
            entry.insert(QStringLiteral("Version"), version);
        entry.insert(QStringLiteral("URL"), url);
        entry.insert(QStringLiteral("MD5"), md5);
        return entry;
    }
    static QString md5(const QByteArray& bytes)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    // Runs a check and waits until its reply is handled.
    void check()
    {
        page->updatePost();
        ASSERT_TRUE(testwait::pumpUntil("the check ends", [this] { return !page->isChecking(); }));
    }
    int requestsTo(const QString& path) const
    {
        int count = 0;
        for (const auto& request : server.requests)
            count += request.url().path() == path;
        return count;
    }

    AppSandbox sandbox;
    QTemporaryDir settingsDir;
    FakeHttpsServer server;
    LogCollector log;
    ModalScript modal;
    std::unique_ptr<ControlFirmwareUpdate> page;
};
