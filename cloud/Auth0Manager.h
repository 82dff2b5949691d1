#pragma once
// The cloud login: authorization code with PKCE in the system's browser,
// the tokens it yields, and their refresh. For now the token exchange and
// the refresh have no identity provider to talk to unless its address is
// set ("ServerUrl/identity" in setting.ini, https only), and there is no
// loopback receiver: a login started without an address, or a code that
// arrives, ends in authorizationFailed and "Login/Register".
//
// Nothing stores a login across runs yet, so a fresh program has no tokens.
// Authorization codes and tokens are never written to the log.
//
// One instance, on the user-interface thread, made on first use and never
// replaced.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class FileDownloader;

class Auth0Manager : public QObject
{
    Q_OBJECT

public:
    static Auth0Manager* instance();

    // Remembers the window and sends this manager's open requests to its
    // slot sltOpenProject(QString); a download that fails is told over it.
    void setMainWindow(QWidget* window);
    // The downloader of "brenwick://open" requests (made on first use).
    FileDownloader* fileDownloader();

    // The tokens of a successful exchange or refresh; an empty access token
    // with an invalid expiry clears them.
    void storeTokens(const QString& accessToken, const QString& idToken,
                     const QString& refreshToken, const QDateTime& expiresAt);
    void clearTokens();

    // A stored access token that expires more than 30 s from now.
    bool isTokenValid() const;
    // A stored refresh token whose expiry lies less than 14 days back.
    bool isRefreshtokenValid() const;

    void refreshToken();
    // Opens the provider's login page; `loopback` asks for the loopback
    // receiver instead of the "brenwick://callback" redirect.
    void startAuthorization(bool loopback);
    void userLogout();

    // The identity provider's base address from setting.ini ("" when unset
    // or not https).
    static QString identityProviderAddress();

public slots:
    void onCodeReceived(const QString& code);
    void sltProcessingDownLoadFile(QString url, QString name);
    void sltLogoutUaserInfo();

signals:
    void sigUpdateUserInfo(QString userName, QString userId);
    void authorizationSuccess();
    void tokenRefreshed();
    void authorizationFailed(QString error);
    void sigOpenProject(QString filePath);

private:
    Auth0Manager() = default;
    void failLogin(const QString& reason);

    QPointer<QWidget> mainWindow;
    QString access;
    QString idToken;
    QString refresh;
    QDateTime expiry;
    QString codeVerifier;
    FileDownloader* downloader = nullptr;
};
