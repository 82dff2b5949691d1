/*
 * Runs the cloud login and keeps its tokens fresh. startAuthorization begins an attempt and opens
 * the browser; the code comes back through onCodeReceived or the loopback receiver's signal, and
 * both end in takeCode, which spends the attempt and posts the code for tokens. The finished
 * handlers read the reply, put the tokens in the TokenStore and only then announce success.
 * Refreshes all pass through postRefresh, where refreshReply marks the one in flight.
 */
#include "cloud/Auth0Manager.h"

#include "cloud/CloudSettings.h"
#include "cloud/CredentialStore.h"
#include "cloud/FileDownloader.h"
#include "cloud/LocalServer.h"
#include "cloud/TokenReply.h"
#include "cloud/TokenStore.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <utility>

namespace {

// A token this close to its end counts as expired, so that it does not run out while a request is
// on its way.
constexpr int kAccessTokenMarginSeconds = 30;
constexpr int kRefreshTokenGraceDays = 14;
// The first port tried; startAuthorization falls back to the next one, 3001, when this one cannot
// be opened.
constexpr quint16 kLoopbackPort = 3000;
const char* const kClientId = "brenwick";
const char* const kScope = "openid profile email offline_access";
const char* const kSchemeRedirect = "brenwick://callback";

// A form body with every value percent-encoded, in the order given.
QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty())
            body += '&';
        // toPercentEncoding turns a blank into "%20" and "&" into "%26", so a value such as "a
        // b&c" becomes "a%20b%26c" and cannot split into two fields.
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

QNetworkRequest formRequest(const QString& address)
{
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // Redirects are followed, but not from https down to http, which would send the form in clear
    // text.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

// An address for the log: the values of these items replaced by "***".
QString masked(QUrl url, const QStringList& items)
{
    QUrlQuery query(url);
    for (const QString& item : items)
        if (query.hasQueryItem(item)) {
            // Removing before adding folds repeated items into one and moves the masked item to
            // the end, so the logged order can differ from the address opened. The caller's url is
            // a copy and stays whole.
            query.removeAllQueryItems(item);
            query.addQueryItem(item, QStringLiteral("***"));
        }
    url.setQuery(query);
    return url.toString();
}

} // namespace

Auth0Manager* Auth0Manager::instance()
{
    // The static pointer is set once, and nothing here deletes the object, so its destructor does
    // not run during static teardown, when the application object may already be gone.
    static Auth0Manager* manager = new Auth0Manager(nullptr);
    return manager;
}

Auth0Manager::Auth0Manager(std::unique_ptr<CredentialStore> store, Clock clock_, QObject* parent)
    : QObject(parent), network(new QNetworkAccessManager(this)), receiver(new LocalServer(this)),
      clock(clock_ ? std::move(clock_) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    // Made in the body, not the initialiser list: tokens is declared before clock, and the store
    // needs the clock already built.
    tokens = new TokenStore(this, std::move(store), clock);
    connect(receiver, &LocalServer::authorizationCodeReceived, this, &Auth0Manager::takeCode);
}

void Auth0Manager::setPrompts(CloudPrompts given)
{
    // A downloader made earlier must be handed the new question; one made later picks it up in
    // fileDownloader. The warning and browser callbacks are read from prompts at each use and need
    // no such step.
    prompts = std::move(given);
    if (downloader)
        downloader->setQuestion(prompts.ask);
}

Auth0Manager::~Auth0Manager() = default;

void Auth0Manager::setMainWindow(QObject* window, BringToFront bringToFront)
{
    // Without this the former window would go on opening projects, and setting the same window
    // twice would open each project twice.
    if (mainWindow)
        disconnect(this, SIGNAL(sigOpenProject(QString)), mainWindow, nullptr);
    mainWindow = window;
    bringMainWindowToFront = window ? std::move(bringToFront) : BringToFront();
    // Connected by name because the window is known only as a QObject; the slot is looked up at
    // run time, so renaming sltOpenProject breaks this without a compile error.
    if (window)
        connect(this, SIGNAL(sigOpenProject(QString)), window, SLOT(sltOpenProject(QString)));
}

FileDownloader* Auth0Manager::fileDownloader()
{
    if (downloader)
        return downloader;
    downloader = new FileDownloader(this);
    downloader->setQuestion(prompts.ask);
    // Both connections are made once, together with the downloader, so later calls return it
    // without doubling the signals.
    connect(downloader, &FileDownloader::downloadFinished, this, &Auth0Manager::sigOpenProject);
    // Queued: the box must not open inside the network reply's signal.
    connect(
        downloader, &FileDownloader::downloadError, this,
        [this](const QString& message) {
            qWarning() << "Auth0Manager: a download failed";
            if (prompts.warn)
                prompts.warn(tr("Download"), message);
        },
        Qt::QueuedConnection);
    return downloader;
}

bool Auth0Manager::openInBrowser(const QUrl& address)
{
    // A missing callback and one that declines end the same way, with a log line and false.
    if (prompts.openBrowser && prompts.openBrowser(address))
        return true;
    qWarning() << "Auth0Manager: no browser took the address";
    return false;
}

void Auth0Manager::forceActivateWindow()
{
    if (!mainWindow || !bringMainWindowToFront)
        return;
    qDebug() << "Auth0Manager: bringing the main window to the front";
    bringMainWindowToFront();
    qDebug() << "Auth0Manager: main window in front";
}

void Auth0Manager::storeTokens(const QString& accessToken, const QString& idToken,
                               const QString& refreshToken, const QDateTime& expiresAt)
{
    // Both must be missing to mean "forget everything"; an empty access token with a valid expiry
    // is still stored.
    if (accessToken.isEmpty() && !expiresAt.isValid()) {
        clearTokens();
        return;
    }
    // The store keeps the provider's lifetime less a minute.
    const qint64 seconds = now().secsTo(expiresAt) + 60;
    // The added minute cancels the store's deduction: an expiry 600 s ahead is passed as 660 and
    // kept as 600. The bound keeps a far-off date from overflowing int.
    tokens->saveTokens(accessToken, idToken, refreshToken,
                       int(qBound<qint64>(INT_MIN, seconds, INT_MAX)));
}

void Auth0Manager::clearTokens()
{
    tokens->clearTokens();
}

QString Auth0Manager::getAccessToken()
{
    return tokens->getValidAccessToken();
}

QString Auth0Manager::issuedAccessToken() const
{
    return tokens->issuedAccessToken();
}

bool Auth0Manager::isTokenValid()
{
    const QDateTime expiry = tokens->getExpiryTime();
    const QString token = tokens->getValidAccessToken();
    // The comparison is strict: with an expiry at 12:00:30 the token already counts as invalid at
    // 12:00:00.
    return !token.isEmpty() && expiry.isValid() &&
           now().addSecs(kAccessTokenMarginSeconds) < expiry;
}

bool Auth0Manager::isRefreshtokenValid() const
{
    // The date is the access token's expiry, used here as a yardstick for the refresh token: one
    // that expired on the 1st at noon leaves the refresh token valid until just before noon on the
    // 15th.
    const QDateTime expiry = tokens->getExpiryTime();
    return tokens->hasRefreshToken() && expiry.isValid() &&
           now().addDays(-kRefreshTokenGraceDays) < expiry;
}

void Auth0Manager::failLogin(const QString& reason)
{
    // Puts the shown user back to the login prompt before the reason goes out, so listeners to the
    // failure find the display already reset.
    emit sigUpdateUserInfo(tr("Login/Register"), QString());
    emit authorizationFailed(reason);
}

void Auth0Manager::startAuthorization(bool loopback)
{
    const QString base = CloudSettings::identityProviderAddress();
    if (base.isEmpty()) {
        qDebug() << "Auth0Manager: no https identity provider address is set; no login started";
        failLogin(QStringLiteral("No identity provider address is set"));
        return;
    }
    QString redirect = QString::fromLatin1(kSchemeRedirect);
    if (loopback) {
        // A receiver still running from an earlier attempt is reused with its port; otherwise 3000
        // and then 3001 are tried before the login fails.
        if (!receiver->isRunning() && !receiver->start(kLoopbackPort) &&
            !receiver->start(kLoopbackPort + 1)) {
            failLogin(QStringLiteral("The loopback receiver could not start"));
            return;
        }
        // The address the receiver really listens on, by number (RFC 8252).
        redirect = QStringLiteral("http://127.0.0.1:%1/callback").arg(receiver->serverPort());
    } else if (receiver->isRunning()) {
        // A login by the program's own scheme expects nothing on the loopback port, so a receiver
        // left from an earlier attempt is closed.
        receiver->stop();
    }
    // Overwrites any attempt still pending, so a late callback from an older browser page no
    // longer carries the current state. The redirect must be final by now, because the token
    // exchange sends it again.
    attempt = LoginAttempt::begin(loopback, redirect, now());
    // Has to follow begin, which creates the state handed over here.
    receiver->setExpectedState(loopback ? attempt.state() : QString());

    QUrl url(base + QStringLiteral("/oauth2/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(kClientId));
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    query.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(kScope));
    query.addQueryItem(QStringLiteral("resource"), CloudSettings::resource());
    query.addQueryItem(QStringLiteral("code_challenge"), attempt.challenge());
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), attempt.state());
    // Encode what QUrlQuery leaves as it is in a query ("+", ":", "/").
    QString encoded;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        // The items were read fully decoded, so nothing is encoded twice: the blanks in the scope
        // become "%20" and the colon of the redirect "%3A".
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(item.first) + '=' +
                                       QUrl::toPercentEncoding(item.second));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    qDebug() << "打开授权URL:" << masked(url, {QStringLiteral("state")});
    openInBrowser(url);
}

void Auth0Manager::onCodeReceived(const QString& callbackUrl)
{
    const QUrl url(callbackUrl, QUrl::StrictMode);
    // The parser lower-cases scheme and host, so the case of the incoming text does not matter. In
    // a custom scheme address the word after the slashes is the host, which is why "callback" is
    // compared with it and not with the path.
    if (!url.isValid() || url.scheme() != QLatin1String("brenwick") ||
        url.host() != QLatin1String("callback")) {
        qDebug() << "Auth0Manager: a message that is no login callback was ignored";
        return;
    }
    const QUrlQuery query(url);
    takeCode(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded),
             query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
}

void Auth0Manager::takeCode(const QString& code, const QString& state)
{
    // A refused callback leaves the attempt untouched, so a stray or forged message cannot end a
    // login the user is still completing.
    if (code.isEmpty() || !attempt.accepts(state, now())) {
        qDebug() << "Auth0Manager: a login callback outside a pending attempt was ignored";
        return;
    }
    // Spent before the request goes out, so the same callback arriving twice is not exchanged
    // twice. The verifier and redirect address must remain readable afterwards:
    // exchangeCodeForToken takes them from this attempt.
    attempt.consume();
    receiver->setExpectedState(QString());
    emit sigUpdateUserInfo(tr("Logging in ..."), QString());
    exchangeCodeForToken(code);
    // Deferred to the event loop so that whoever delivered the code returns first; with this as
    // context the call is dropped if the manager is destroyed before then.
    QTimer::singleShot(0, this, [this] { forceActivateWindow(); });
}

void Auth0Manager::exchangeCodeForToken(const QString& code)
{
    const QString base = CloudSettings::identityProviderAddress();
    if (base.isEmpty()) {
        failLogin(QStringLiteral("No identity provider address is set"));
        return;
    }
    // The provider checks the verifier against the challenge sent at the start and the redirect
    // address against the one in the login request, so both come from the attempt and are not
    // rebuilt.
    QNetworkReply* reply = network->post(
        formRequest(base + QStringLiteral("/oauth2/token")),
        formBody({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                  {QStringLiteral("client_id"), QString::fromLatin1(kClientId)},
                  {QStringLiteral("code"), code},
                  {QStringLiteral("code_verifier"), attempt.verifier()},
                  {QStringLiteral("redirect_uri"), attempt.redirectUri()},
                  {QStringLiteral("scope"), QString::fromLatin1(kScope)}}));
    connect(reply, &QNetworkReply::finished, this, &Auth0Manager::onTokenExchangeFinished);
}

void Auth0Manager::onTokenExchangeFinished()
{
    // sender() is set only while a signal is being delivered, so this slot works from the reply's
    // finished signal and not from a direct call.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        failLogin(QStringLiteral("Token exchange failed: no reply"));
        return;
    }
    // The reply is still emitting its signal, so it cannot be deleted at once; it stays readable
    // until control returns to the event loop.
    reply->deleteLater();
    const TokenReply answer = TokenReply::read(*reply);
    if (!answer.succeeded()) {
        failLogin(QStringLiteral("Token exchange failed: ") + answer.errorText);
        return;
    }
    // A first login needs both tokens, unlike a refresh, where a missing refresh token is replaced
    // by the one held.
    if (answer.accessToken.isEmpty() || answer.refreshToken.isEmpty()) {
        failLogin(QStringLiteral("令牌响应缺失: %1").arg(answer.error));
        return;
    }
    // Saved before the signal, so a listener that asks for the access token at once gets the new
    // one.
    tokens->saveTokens(answer.accessToken, answer.idToken, answer.refreshToken, answer.expiresIn);
    emit authorizationSuccess();
}

void Auth0Manager::refreshTokenIfNeeded()
{
    // Returns without a signal: a caller waiting for tokenRefreshed must check isTokenValid first.
    if (isTokenValid())
        return;
    if (!tokens->hasRefreshToken()) {
        qWarning() << "No refresh token available, requiring re-authentication";
        emit authorizationFailed(QStringLiteral("Session expired. Please login again."));
        return;
    }
    postRefresh();
}

// Asks for new tokens even while the current access token is valid, unlike refreshTokenIfNeeded.
void Auth0Manager::refreshToken()
{
    if (!tokens->hasRefreshToken()) {
        emit authorizationFailed(QStringLiteral("No refresh token available"));
        return;
    }
    postRefresh();
}

void Auth0Manager::postRefresh()
{
    // Refresh tokens rotate: a second request with the same one would be
    // refused and sign the user out, so every caller joins the one flight.
    if (refreshReply) {
        qDebug() << "Refresh already in progress";
        return;
    }
    const QString base = CloudSettings::identityProviderAddress();
    if (base.isEmpty()) {
        qDebug() << "Auth0Manager: no https identity provider address is set; no refresh sent";
        emit authorizationFailed(QStringLiteral("Token refresh failed: no identity provider"));
        return;
    }
    // Setting refreshReply is what turns later callers away. It is a QPointer, so it also clears
    // itself if the reply is destroyed.
    refreshReply =
        network->post(formRequest(base + QStringLiteral("/oauth2/token")),
                      formBody({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                {QStringLiteral("client_id"), QString::fromLatin1(kClientId)},
                                {QStringLiteral("refresh_token"), tokens->getRefreshToken()},
                                {QStringLiteral("resource"), CloudSettings::resource()}}));
    connect(refreshReply, &QNetworkReply::finished, this, &Auth0Manager::onTokenRefreshFinished);
}

void Auth0Manager::onTokenRefreshFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Cleared before any signal below, so a listener that reacts by asking for another refresh
    // starts one and is not told that one is in progress.
    if (reply == refreshReply)
        refreshReply = nullptr;
    reply->deleteLater();
    const TokenReply answer = TokenReply::read(*reply);
    if (!answer.succeeded()) {
        if (answer.refusedGrant()) {
            // Only a refused grant proves the refresh token useless; after other failures it may
            // still work on the next try.
            tokens->clearTokens();
            emit sigUpdateUserInfo(tr("Login/Register"), QString());
        } else {
            qDebug() << "Auth0Manager: the refresh did not get through; the tokens are kept";
        }
        emit authorizationFailed(QStringLiteral("Token refresh failed: ") + answer.errorText);
        return;
    }
    if (answer.accessToken.isEmpty()) {
        emit sigUpdateUserInfo(tr("Login/Register"), QString());
        emit authorizationFailed(QStringLiteral("令牌响应缺失: %1").arg(answer.error));
        return;
    }
    // A provider that does not rotate leaves the refresh token out of its
    // answer: the one held stays good.
    const QString refresh =
        answer.refreshToken.isEmpty() ? tokens->getRefreshToken() : answer.refreshToken;
    tokens->saveTokens(answer.accessToken, answer.idToken, refresh, answer.expiresIn);
    emit tokenRefreshed();
}

// Only opens the provider's sign-out page; the stored tokens stay until sltLogoutUaserInfo or
// another call clears them.
void Auth0Manager::userLogout()
{
    const QString base = CloudSettings::identityProviderAddress();
    if (base.isEmpty()) {
        qDebug() << "Auth0Manager: no https identity provider address for the sign-out";
        return;
    }
    QUrl url(base + QStringLiteral("/oauth2/end-session"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(kClientId));
    query.addQueryItem(QStringLiteral("post_logout_redirect_uri"),
                       QStringLiteral("brenwick://logout"));
    // Read while the tokens are still stored: once they are cleared there is no hint to tell the
    // provider which session to end.
    const QString hint = tokens->getIdToken();
    if (!hint.isEmpty())
        query.addQueryItem(QStringLiteral("id_token_hint"), hint);
    url.setQuery(query);
    qDebug() << "LogOutURL:" << masked(url, {QStringLiteral("id_token_hint")});
    openInBrowser(url);
}

void Auth0Manager::sltProcessingDownLoadFile(QString url, QString name)
{
    fileDownloader()->startDownload(url, name);
}

// The local half of the sign-out: forgets the tokens and resets the shown user without contacting
// the provider.
void Auth0Manager::sltLogoutUaserInfo()
{
    tokens->clearTokens();
    emit sigUpdateUserInfo(tr("Login/Register"), QString());
}
