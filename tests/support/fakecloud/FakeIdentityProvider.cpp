/*
 * Plays the provider's side of an OAuth sign-in with PKCE and rotating refresh tokens. authorize()
 * checks the address a browser would open and returns the redirect carrying a one-time code.
 * token() trades that code with its verifier, or a live refresh token, for new tokens made by
 * issue(). The stored codes, the sets of live tokens and the queue of faults carry the state from
 * one call to the next.
 */
#include "tests/support/fakecloud/FakeIdentityProvider.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace fakecloud {

namespace {

// The 32 bytes of the digest make 44 base64 characters, the last one padding; without it 43
// remain, the length authorize() demands of a challenge.
QString s256(const QString& verifier)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrlQuery formOf(const QByteArray& body)
{
    // A form body: "+" is a blank, everything else percent-decoded.
    QByteArray text = body;
    // This has to come before percent-decoding: done afterwards, it would also turn an encoded
    // plus sign, "%2B", into a blank.
    text.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(text));
}

// A missing name reads as empty text, so comparisons with a fixed value fail without a check of
// their own.
QString item(const QUrlQuery& query, const char* name)
{
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

} // namespace

FakeIdentityProvider::FakeIdentityProvider(FakeHttpsServer& server_) : server(server_)
{
    server.route("/oauth2/token", [this](const FakeHttpsServer::Request& r) { return token(r); });
}

// The serial makes each value unique, and the hash depends only on serial and prefix, so the same
// order of calls yields the same values. At serial 1 a code is "code-1-" and 32 hexadecimal
// digits.
QString FakeIdentityProvider::fresh(const char* prefix)
{
    ++serial;
    const QString text =
        QStringLiteral("%1-%2-%3")
            .arg(QString::fromLatin1(prefix))
            .arg(serial)
            .arg(QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(serial) + prefix,
                                                              QCryptographicHash::Md5)
                                         .toHex()));
    secrets << text;
    return text;
}

bool FakeIdentityProvider::redirectAllowed(const QString& redirect) const
{
    if (redirects.contains(redirect))
        return true;
    // A loopback address may use whichever port the client opened, but must name one: port() is -1
    // when it is absent. "localhost" does not match.
    const QUrl url(redirect);
    return acceptLoopback && url.scheme() == QLatin1String("http") &&
           url.host() == QLatin1String("127.0.0.1") && url.port() > 0 &&
           url.path() == QLatin1String("/callback") && !url.hasQuery();
}

// The first check that fails leaves its name in refusal and gives an empty URL; clearing it at the
// start keeps an earlier refusal from failing this call.
QUrl FakeIdentityProvider::authorize(const QUrl& address)
{
    refusal.clear();
    const QUrlQuery query(address);
    const QString redirect = item(query, "redirect_uri");
    const QString state = item(query, "state");
    if (address.path() != QLatin1String("/oauth2/authorize"))
        refusal = QStringLiteral("not the authorization endpoint");
    else if (item(query, "response_type") != QLatin1String("code"))
        refusal = QStringLiteral("response_type");
    else if (item(query, "client_id") != QLatin1String("brenwick"))
        refusal = QStringLiteral("client_id");
    else if (!redirectAllowed(redirect))
        refusal = QStringLiteral("redirect_uri");
    else if (item(query, "code_challenge_method") != QLatin1String("S256") ||
             item(query, "code_challenge").size() != 43)
        refusal = QStringLiteral("code_challenge");
    if (!refusal.isEmpty())
        return QUrl();
    secrets << state;
    const QString code = fresh("code");
    // The code is bound to this redirect and challenge, which token() compares at the exchange;
    // false marks it as not yet used.
    codes.insert(code, {redirect, item(query, "code_challenge"), false});
    QUrl back(redirect);
    QUrlQuery answer;
    answer.addQueryItem(QStringLiteral("code"), code);
    answer.addQueryItem(QStringLiteral("state"), state);
    // This replaces a query that a listed redirect may already carry.
    back.setQuery(answer);
    return back;
}

// Live tokens are left as they are. A missing return address gives an empty URL, just as a refusal
// does.
QUrl FakeIdentityProvider::endSession(const QUrl& address)
{
    const QUrlQuery query(address);
    if (address.path() != QLatin1String("/oauth2/end-session") ||
        item(query, "client_id") != QLatin1String("brenwick"))
        return QUrl();
    return QUrl(item(query, "post_logout_redirect_uri"));
}

FakeHttpsServer::Response FakeIdentityProvider::json(int status, const QByteArray& body)
{
    FakeHttpsServer::Response response;
    response.status = status;
    response.reason = status == 200 ? "OK" : status == 503 ? "Service Unavailable" : "Bad Request";
    response.body = body;
    response.contentType = "application/json";
    return response;
}

// Adds to the live sets and removes nothing, so a caller that retires old tokens must do it first.
// Without a refresh token, lastIssuedRefresh keeps its earlier value.
FakeHttpsServer::Response FakeIdentityProvider::issue(bool withRefresh, bool withExpiry)
{
    QJsonObject body;
    lastIssuedAccess = fresh("access");
    liveAccess.insert(lastIssuedAccess);
    body.insert("access_token", lastIssuedAccess);
    body.insert("id_token", fresh("idtoken"));
    body.insert("token_type", "Bearer");
    if (withRefresh) {
        lastIssuedRefresh = fresh("refresh");
        liveRefresh.insert(lastIssuedRefresh);
        body.insert("refresh_token", lastIssuedRefresh);
    }
    if (withExpiry)
        body.insert("expires_in", expiresIn);
    return json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

FakeHttpsServer::Response FakeIdentityProvider::token(const FakeHttpsServer::Request& request)
{
    ++tokenRequests;
    tokenBodies << request;
    const QUrlQuery form = formOf(request.body);
    const QString grant = item(form, "grant_type");
    if (request.method != "POST" ||
        !request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
        return json(400, R"({"error":"invalid_request"})");
    // Any other grant, even an unsupported one, counts as a code exchange.
    if (grant == QLatin1String("refresh_token"))
        ++refreshRequests;
    else
        ++codeExchanges;
    // One fault is used up per well-formed request, before the client and grant are checked. A
    // code or refresh token presented with InvalidGrant or Unavailable therefore stays usable for
    // the next try.
    if (!faults.isEmpty()) {
        const Fault fault = faults.takeFirst();
        switch (fault) {
        case Fault::InvalidGrant:
            return json(400, R"({"error":"invalid_grant"})");
        case Fault::Unavailable:
            return json(503, R"({"error":"temporarily_unavailable"})");
        // The status is 200, so a client notices the failure only by looking for the access token
        // in the body.
        case Fault::MissingAccessToken:
            return json(200, R"({"error":"server_error","refresh_token":"r"})");
        case Fault::NoRefreshToken:
            // The presented token is spent and no new one follows, so the session cannot be
            // refreshed again.
            liveRefresh.remove(item(form, "refresh_token"));
            return issue(false, true);
        case Fault::NoExpiresIn:
            return issue(true, false);
        case Fault::DropLink: {
            // The new tokens are live here although the client never gets them whole; the
            // presented code or refresh token is not spent, so a retry with it succeeds.
            FakeHttpsServer::Response cut = issue(true, true);
            cut.cutAfter = 5;
            return cut;
        }
        }
    }
    if (item(form, "client_id") != QLatin1String("brenwick"))
        return json(400, R"({"error":"invalid_client"})");
    if (grant == QLatin1String("authorization_code")) {
        auto found = codes.find(item(form, "code"));
        if (found == codes.end() || found->used)
            return json(400, R"({"error":"invalid_grant"})");
        // Marked before the comparisons below, so a wrong verifier or redirect uses up the code as
        // well.
        found->used = true;
        secrets << item(form, "code_verifier");
        if (found->redirect != item(form, "redirect_uri") ||
            s256(item(form, "code_verifier")) != found->challenge)
            return json(400, R"({"error":"invalid_grant"})");
        return issue(true, true);
    }
    if (grant == QLatin1String("refresh_token")) {
        const QString presented = item(form, "refresh_token");
        // Removal is also the test: a token that is unknown or already rotated is not in the set,
        // so each one works once.
        if (!liveRefresh.remove(presented))
            return json(400, R"({"error":"invalid_grant"})");
        // Rotation: the old access token stops too.
        liveAccess.clear();
        // Issuing comes after the clear, or the new access token would be dropped with the old
        // ones.
        return issue(true, true);
    }
    return json(400, R"({"error":"unsupported_grant_type"})");
}

} // namespace fakecloud
