#pragma once
// The cloud login: authorization code with PKCE in the system's browser,
// the tokens it yields, their refresh and the sign-out.
//
// Each login attempt has its own PKCE pair and state and lives ten
// minutes; a returning code is exchanged only for a pending attempt, with
// its state, once. The redirect is "brenwick://callback" (through the
// single-instance hand-off) or the loopback receiver's address with the
// port it bound.
//
// One refresh is in flight at a time: refreshToken and refreshTokenIfNeeded
// join it, and it ends in one tokenRefreshed or one authorizationFailed.
// Only a refused refresh ("invalid_grant") forgets the tokens; a network
// fault or a server error keeps them for the next try.
//
// The identity provider's address ("ServerUrl/identity") and the API's
// resource identifier come from setting.ini (see CloudSettings); without an
// https address nothing is sent. Codes, states, verifiers and tokens never
// reach the log.
//
// One instance, on the user-interface thread, made on first use by
// instance() and never replaced; tests make their own.

#include "cloud/CloudPrompts.h"
#include "cloud/LoginAttempt.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CredentialStore;
class LocalServer;
class QNetworkAccessManager;
class TokenStore;
class FileDownloader;

class Auth0Manager : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static Auth0Manager* instance();

    // `store` null: the program's credential store; `clock` empty: the
    // system's.
    explicit Auth0Manager(std::unique_ptr<CredentialStore> store, Clock clock = Clock(),
                          QObject* parent = nullptr);
    ~Auth0Manager() override;

    // The questions, warnings and browser of the program's interface (see
    // CloudPrompts); the downloader asks its questions through them too.
    void setPrompts(CloudPrompts prompts);

    // The downloader of "brenwick://open" requests (made on first use).
    FileDownloader* fileDownloader();

    // How the window comes to the front: the window hands it in, since the
    // cloud knows no widgets.
    using BringToFront = std::function<void()>;
    // Remembers the window, brought to the front when a code arrives, and
    // sends this manager's open requests to its slot sltOpenProject(QString).
    void setMainWindow(QObject* window, BringToFront bringToFront = {});
    // Brings the remembered window to the front; nothing without one.
    void forceActivateWindow();

    // Replaces the stored set with one that expires at `expiresAt`.
    void storeTokens(const QString& accessToken, const QString& idToken,
                     const QString& refreshToken, const QDateTime& expiresAt);
    void clearTokens();

    // The access token while valid, "" otherwise.
    QString getAccessToken();
    // The access token as last issued, for a request that waited for its
    // refresh: a provider that gives short lives must not refresh forever.
    QString issuedAccessToken() const;
    // A stored access token that expires more than 30 s from now.
    bool isTokenValid();
    // A stored refresh token whose expiry lies less than 14 days back.
    bool isRefreshtokenValid() const;
    bool refreshInFlight() const { return refreshReply != nullptr; }

    void refreshToken();
    void refreshTokenIfNeeded();
    // Opens the provider's login page; `loopback` asks for the loopback
    // receiver instead of the "brenwick://callback" redirect.
    void startAuthorization(bool loopback);
    void userLogout();

    TokenStore* tokenStore() const { return tokens; }
    LocalServer* localServer() const { return receiver; }
    QDateTime now() const { return clock(); }

public slots:
    // A "brenwick://callback" address (or the loopback receiver's code and
    // state): exchanged only for the pending attempt with that state.
    void onCodeReceived(const QString& callbackUrl);
    void sltProcessingDownLoadFile(QString url, QString name);
    void sltLogoutUaserInfo();

signals:
    void sigUpdateUserInfo(QString userName, QString userId = QString());
    void authorizationSuccess();
    void tokenRefreshed();
    void authorizationFailed(QString error);
    void sigOpenProject(QString filePath);

private slots:
    void onTokenExchangeFinished();
    void onTokenRefreshFinished();

private:
    void takeCode(const QString& code, const QString& state);
    void exchangeCodeForToken(const QString& code);
    void postRefresh();
    void failLogin(const QString& reason);
    bool openInBrowser(const QUrl& address);

    QNetworkAccessManager* network = nullptr;
    LocalServer* receiver = nullptr;
    TokenStore* tokens = nullptr;
    Clock clock;
    CloudPrompts prompts;
    LoginAttempt attempt;
    QPointer<QObject> mainWindow;
    BringToFront bringMainWindowToFront;
    QPointer<QNetworkReply> refreshReply;
    FileDownloader* downloader = nullptr;
};
