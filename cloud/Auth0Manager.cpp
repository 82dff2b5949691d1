#include "cloud/Auth0Manager.h"

#include "base/AppSettings.h"
#include "cloud/FileDownloader.h"
#include "widgets/MyMessageBox.h"
#include "widgets/NoticeText.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace {

constexpr int kAccessTokenMarginSeconds = 30;
constexpr int kRefreshTokenGraceDays = 14;
const char* const kClientId = "brenwick";

// 64 characters of the PKCE verifier alphabet from the system's generator.
QString makeCodeVerifier()
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QString verifier;
    for (int i = 0; i < 64; ++i)
        verifier += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(66)]);
    return verifier;
}

QString codeChallenge(const QString& verifier)
{
    const QByteArray digest =
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

Auth0Manager* Auth0Manager::instance()
{
    static Auth0Manager* manager = new Auth0Manager;
    return manager;
}

void Auth0Manager::setMainWindow(QWidget* window)
{
    if (mainWindow)
        disconnect(this, SIGNAL(sigOpenProject(QString)), mainWindow, nullptr);
    mainWindow = window;
    if (window)
        connect(this, SIGNAL(sigOpenProject(QString)), window, SLOT(sltOpenProject(QString)));
    fileDownloader()->setQuestionParent(window);
}

FileDownloader* Auth0Manager::fileDownloader()
{
    if (downloader)
        return downloader;
    downloader = new FileDownloader(this);
    connect(downloader, &FileDownloader::downloadFinished, this, &Auth0Manager::sigOpenProject);
    // Queued: the box must not open inside the network reply's signal.
    connect(
        downloader, &FileDownloader::downloadError, this,
        [this](const QString& message) {
            MyMessageBox::warning(mainWindow, tr("Download"), message, QMessageBox::Ok);
        },
        Qt::QueuedConnection);
    return downloader;
}

QString Auth0Manager::identityProviderAddress()
{
    const QString text =
        AppSettings::openServerSettings()->value(QStringLiteral("ServerUrl/identity")).toString();
    const QUrl address(text);
    return address.isValid() && address.scheme() == QLatin1String("https") ? text : QString();
}

void Auth0Manager::storeTokens(const QString& accessToken, const QString& id,
                               const QString& refreshToken, const QDateTime& expiresAt)
{
    access = accessToken;
    idToken = id;
    refresh = refreshToken;
    expiry = expiresAt;
}

void Auth0Manager::clearTokens()
{
    storeTokens(QString(), QString(), QString(), QDateTime());
}

bool Auth0Manager::isTokenValid() const
{
    return !access.isEmpty() && expiry.isValid() &&
           QDateTime::currentDateTimeUtc().addSecs(kAccessTokenMarginSeconds) < expiry;
}

bool Auth0Manager::isRefreshtokenValid() const
{
    return !refresh.isEmpty() && expiry.isValid() &&
           expiry.addDays(kRefreshTokenGraceDays) > QDateTime::currentDateTimeUtc();
}

void Auth0Manager::failLogin(const QString& reason)
{
    qDebug() << "Auth0Manager: login failed:" << reason;
    emit sigUpdateUserInfo(tr("Login/Register"), QString());
    emit authorizationFailed(reason);
}

void Auth0Manager::refreshToken()
{
    if (refresh.isEmpty()) {
        emit authorizationFailed(QStringLiteral("No refresh token available"));
        return;
    }
    // The refresh request needs the provider; until it can be sent, the
    // login counts as lost.
    failLogin(QStringLiteral("No identity provider to refresh the token with"));
}

void Auth0Manager::startAuthorization(bool loopback)
{
    if (loopback) {
        failLogin(QStringLiteral("No loopback receiver for the login"));
        return;
    }
    const QString base = identityProviderAddress();
    if (base.isEmpty()) {
        failLogin(QStringLiteral("No identity provider address is set"));
        return;
    }
    codeVerifier = makeCodeVerifier();
    QUrl url(base + QStringLiteral("/oauth2/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(kClientId));
    query.addQueryItem(QStringLiteral("redirect_uri"), QStringLiteral("brenwick://callback"));
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge(codeVerifier));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid profile offline_access"));
    url.setQuery(query);
    BrowserSeam::openUrl(url);
}

void Auth0Manager::userLogout()
{
    const QString base = identityProviderAddress();
    if (base.isEmpty()) {
        qDebug() << "Auth0Manager: no identity provider address for the sign-out";
        return;
    }
    QUrl url(base + QStringLiteral("/oauth2/end-session"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(kClientId));
    query.addQueryItem(QStringLiteral("post_logout_redirect_uri"),
                       QStringLiteral("brenwick://logout"));
    if (!idToken.isEmpty())
        query.addQueryItem(QStringLiteral("id_token_hint"), idToken);
    url.setQuery(query);
    qDebug() << "LogOutURL:" << base + QStringLiteral("/oauth2/end-session");
    BrowserSeam::openUrl(url);
}

void Auth0Manager::onCodeReceived(const QString& code)
{
    emit sigUpdateUserInfo(tr("Logging in ..."), QString());
    if (code.isEmpty() || codeVerifier.isEmpty())
        failLogin(QStringLiteral("No login was started for this code"));
    else
        failLogin(QStringLiteral("No identity provider to exchange the code with"));
    QTimer::singleShot(0, this, [this] {
        if (mainWindow) {
            mainWindow->raise();
            mainWindow->activateWindow();
        }
    });
}

void Auth0Manager::sltProcessingDownLoadFile(QString url, QString name)
{
    fileDownloader()->startDownload(url, name);
}

void Auth0Manager::sltLogoutUaserInfo()
{
    clearTokens();
    emit sigUpdateUserInfo(tr("Login/Register"), QString());
}
