#pragma once
// An OAuth 2.0 identity provider on the loopback HTTPS test server: the
// authorization step a browser would take (client, exact redirect and S256
// challenge checked, a single-use code issued), the token endpoint with the
// authorization-code grant (code once, same redirect, verifier against the
// challenge) and the refresh grant with rotating refresh tokens. Scripted
// faults answer the next token requests otherwise.

#include "tests/support/fakehttps/FakeHttpsServer.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fakecloud {

class FakeIdentityProvider
{
public:
    enum class Fault {
        InvalidGrant,       // 400 {"error":"invalid_grant"}
        Unavailable,        // 503
        MissingAccessToken, // 200 without "access_token"
        NoRefreshToken,     // 200 without "refresh_token"
        NoExpiresIn,        // 200 without "expires_in"
        DropLink,           // the answer cut off mid-body
    };

    explicit FakeIdentityProvider(FakeHttpsServer& server);

    // The browser's visit to an authorization address: the redirect it is
    // sent on to, with a fresh code and the state, or an empty URL when the
    // request is refused (reason in `refusal`).
    QUrl authorize(const QUrl& address);
    QString refusal;
    // The browser's visit to the end-session page: the post-logout address
    // it is sent on to (empty when refused).
    QUrl endSession(const QUrl& address);

    QUrl base() const { return server.baseUrl(); }
    // Whether `token` is an access token this provider issued and has not
    // replaced.
    bool isLive(const QString& accessToken) const { return liveAccess.contains(accessToken); }

    QStringList redirects{QStringLiteral("brenwick://callback")};
    // Loopback redirects on 127.0.0.1 are taken with any port (RFC 8252).
    bool acceptLoopback = true;
    int expiresIn = 3600;
    QList<Fault> faults;
    QString userName = QStringLiteral("Ada Fake");

    int tokenRequests = 0;
    int refreshRequests = 0;
    int codeExchanges = 0;
    QList<FakeHttpsServer::Request> tokenBodies;
    QString lastIssuedAccess;
    QString lastIssuedRefresh;
    // Every secret this provider made or was sent, for log checks.
    QStringList secrets;

private:
    struct Grant
    {
        QString redirect;
        QString challenge;
        bool used = false;
    };
    FakeHttpsServer::Response token(const FakeHttpsServer::Request& request);
    FakeHttpsServer::Response issue(bool withRefresh, bool withExpiry);
    static FakeHttpsServer::Response json(int status, const QByteArray& body);
    bool redirectAllowed(const QString& redirect) const;
    QString fresh(const char* prefix);

    FakeHttpsServer& server;
    QMap<QString, Grant> codes;
    QSet<QString> liveRefresh;
    QSet<QString> liveAccess;
    int serial = 0;
};

} // namespace fakecloud
