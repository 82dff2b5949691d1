#pragma once
// A login manager beside a fake identity provider on loopback HTTPS: a
// private home ("config.ini"), a "setting.ini" naming the provider, a
// credential store in memory, an injected clock and a test browser that
// records every address it is handed.

#include "base/AppSettings.h"
#include "cloud/Auth0Manager.h"
#include "cloud/TokenStore.h"
#include "tests/base/AppSandbox.h"
#include "tests/base/LogCollector.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakecloud/FakeIdentityProvider.h"
#include "tests/support/fakecloud/MemoryCredentialStore.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

class CloudAccountFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakeHttpsServer::trustTestCertificate();
        ASSERT_TRUE(server.listening());
        AppSettings::setServerSettingsDir(settingsDir.path());
        {
            QSettings settings(settingsDir.filePath("setting.ini"), QSettings::IniFormat);
            settings.setValue("ServerUrl/identity", server.baseUrl().toString());
            settings.setValue("ServerUrl/api", server.baseUrl().toString());
            settings.setValue("ServerUrl/resource", "https://api.brenwick.test/");
            settings.setValue("ServerUrl/apiKey", apiKey);
        }
        manager = std::make_unique<Auth0Manager>(
            std::make_unique<fakecloud::MemoryCredentialStore>(shelf), [this] { return now; });
        CloudPrompts prompts;
        prompts.openBrowser = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        manager->setPrompts(prompts);
    }
    void TearDown() override
    {
        manager.reset();
        AppSettings::setServerSettingsDir(QString());
    }

    // Starts a login, lets the provider answer the browser's visit and
    // returns the redirect the provider sent it on to.
    QUrl browserLogin(bool loopback)
    {
        opened.clear();
        manager->startAuthorization(loopback);
        EXPECT_EQ(opened.size(), 1);
        if (opened.isEmpty())
            return QUrl();
        const QUrl back = provider.authorize(opened.back());
        EXPECT_TRUE(back.isValid()) << provider.refusal.toStdString();
        return back;
    }
    // A whole login through the URL scheme.
    void signIn()
    {
        QSignalSpy success(manager.get(), &Auth0Manager::authorizationSuccess);
        manager->onCodeReceived(browserLogin(false).toString());
        ASSERT_TRUE(testwait::pumpUntil("signed in", [&] { return success.count() == 1; }));
    }
    QString formItem(int request, const char* name) const
    {
        QByteArray body = provider.tokenBodies.value(request).body;
        body.replace('+', ' ');
        return QUrlQuery(QString::fromUtf8(body))
            .queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    }
    QString configText() const { return readUtf8File(AppSettings::configFile()); }
    // No secret of the provider's in the log or in "config.ini".
    void expectNoSecretsIn(const QString& log) const
    {
        for (const QString& secret : provider.secrets) {
            if (secret.isEmpty())
                continue;
            EXPECT_FALSE(log.contains(secret)) << "log holds " << secret.toStdString();
            EXPECT_FALSE(configText().contains(secret)) << "config holds " << secret.toStdString();
        }
    }

    const QString apiKey = QStringLiteral("Tq3wXmB7vRzK9nHcLp2YdGfJ6sWuAe4NbVhM8kQtZoE");
    AppSandbox sandbox;
    QTemporaryDir settingsDir;
    FakeHttpsServer server;
    fakecloud::FakeIdentityProvider provider{server};
    std::shared_ptr<fakecloud::MemoryCredentialStore::Shelf> shelf =
        std::make_shared<fakecloud::MemoryCredentialStore::Shelf>();
    QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QUrl> opened;
    std::unique_ptr<Auth0Manager> manager;
};
