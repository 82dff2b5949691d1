// The login manager against the fake identity provider on loopback HTTPS.
#include "cloud/LocalServer.h"
#include "tests/cloud/CloudAccountFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The tests here take a manager through sign-in, refresh and logout against the fake provider, and
// judge it by its signals, the addresses collected in opened, the request bodies the provider
// kept, and the log. Time comes from the fixture's now, so expiry is reached by moving that value
// rather than by waiting. Replies arrive through the event loop, so a test pumps it before reading
// a result that depends on the network. Loops that run several rounds on one manager clear the
// tokens at the end of each round, and the next sign-in starts clean.
class LoginManager : public CloudAccountFixture
{
};

TEST_F(LoginManager, TheAuthorizationAddressHasTheSevenItemsThenTheState)
{
    LogCollector log;
    manager->startAuthorization(false);
    ASSERT_EQ(opened.size(), 1);
    const QUrl address = opened[0];
    EXPECT_EQ(address.path(), "/oauth2/authorize");
    QStringList names;
    const QUrlQuery query(address);
    for (const auto& item : query.queryItems())
        names << item.first;
    // Comparing lists checks the order as well as the names, so an added, missing or moved query
    // item fails here.
    EXPECT_EQ(names, (QStringList{"response_type", "client_id", "redirect_uri", "scope", "resource",
                                  "code_challenge", "code_challenge_method", "state"}));
    // FullyDecoded compares the plain text. QUrlQuery leaves a plus sign as it is, so scopes
    // joined with + instead of an encoded space would not match.
    EXPECT_EQ(query.queryItemValue("scope", QUrl::FullyDecoded),
              "openid profile email offline_access");
    EXPECT_EQ(query.queryItemValue("resource", QUrl::FullyDecoded), "https://api.brenwick.test/");
    EXPECT_EQ(query.queryItemValue("code_challenge_method"), "S256");
    const QString state = query.queryItemValue("state", QUrl::FullyDecoded);
    EXPECT_EQ(state.size(), 43);
    EXPECT_TRUE(log.contains("打开授权URL:"));
    // The state is made of characters that need no percent-encoding, so this search would also
    // find it inside a logged address.
    EXPECT_FALSE(log.text().contains(state));
}

TEST_F(LoginManager, BothRequestsCarryTheRedirectOfTheirMode)
{
    for (bool loopback : {false, true}) {
        LogCollector log;
        // The spies are created anew in each round, so their counts start at zero although the
        // manager is the same.
        QSignalSpy success(manager.get(), &Auth0Manager::authorizationSuccess);
        QSignalSpy shown(manager.get(), &Auth0Manager::sigUpdateUserInfo);
        const QUrl back = browserLogin(loopback);
        // opened grows from round to round; the last address is the one this round's login
        // produced.
        const QString redirect =
            QUrlQuery(opened.back()).queryItemValue("redirect_uri", QUrl::FullyDecoded);
        QNetworkAccessManager browser;
        if (loopback) {
            // The port belongs to the running server, so it is read before the callback page is
            // fetched, which stops the server.
            EXPECT_EQ(redirect, QStringLiteral("http://127.0.0.1:%1/callback")
                                    .arg(manager->localServer()->serverPort()));
            QNetworkReply* page = browser.get(QNetworkRequest(back));
            ASSERT_TRUE(testwait::pumpUntil("the page", [&] { return page->isFinished(); }));
            EXPECT_EQ(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            EXPECT_FALSE(manager->localServer()->isRunning());
            page->deleteLater();
        } else {
            EXPECT_EQ(redirect, "brenwick://callback");
            // With the custom scheme no server is involved: the callback address is handed to the
            // manager as text.
            manager->onCodeReceived(back.toString());
        }
        ASSERT_TRUE(testwait::pumpUntil("signed in", [&] { return success.count() == 1; }))
            << loopback;
        ASSERT_GE(shown.count(), 1);
        EXPECT_EQ(shown[0][0].toString(), "Logging in ...");
        // The provider keeps the bodies of earlier rounds too, so the newest one is found by
        // index.
        const int last = provider.tokenBodies.size() - 1;
        EXPECT_EQ(formItem(last, "grant_type"), "authorization_code");
        // OAuth requires the token request to repeat the redirect address of the authorization
        // request. In loopback mode that includes the port, so it has to be remembered from the
        // start of the attempt.
        EXPECT_EQ(formItem(last, "redirect_uri"), redirect) << loopback;
        EXPECT_EQ(formItem(last, "scope"), "openid profile email offline_access");
        EXPECT_TRUE(manager->isTokenValid());
        EXPECT_EQ(manager->getAccessToken(), provider.lastIssuedAccess);
        expectNoSecretsIn(log.text());
        manager->clearTokens();
    }
}

TEST_F(LoginManager, CodesOutsideAPendingAttemptWithItsStateAreDropped)
{
    const QUrl back = browserLogin(false);
    const QString code = QUrlQuery(back).queryItemValue("code");
    const QString state = QUrlQuery(back).queryItemValue("state");
    QSignalSpy shown(manager.get(), &Auth0Manager::sigUpdateUserInfo);
    // Each message carries a real code and is wrong in one way: a bare code, no state, a state one
    // character too long, an empty state, another host, or another scheme and host. The attempt is
    // still pending, so a drop comes from the message itself.
    const QString dropped[] = {
        code,
        "brenwick://callback?code=" + code,
        "brenwick://callback?code=" + code + "&state=" + state + "x",
        "brenwick://callback?code=" + code + "&state=",
        "brenwick://other?code=" + code + "&state=" + state,
        "https://evil.test/callback?code=" + code + "&state=" + state,
    };
    for (const QString& message : dropped)
        manager->onCodeReceived(message);
    const QDateTime started = now;
    // This callback is correct in form and state, but an attempt ends at 600 seconds exactly; 599
    // would still be accepted.
    now = started.addSecs(600);
    manager->onCodeReceived(back.toString());
    now = started;
    // Not even the "Logging in ..." text may appear for a dropped message.
    EXPECT_EQ(shown.count(), 0);
    // A wrongly accepted code would send its request through the event loop, so the loop runs for
    // a while before the requests are counted.
    ASSERT_TRUE(testwait::pumpPastTimers(50));
    EXPECT_EQ(provider.tokenRequests, 0);

    // A fresh attempt takes its callback once.
    QSignalSpy success(manager.get(), &Auth0Manager::authorizationSuccess);
    const QUrl second = browserLogin(false);
    manager->onCodeReceived(second.toString());
    // The first call uses the attempt up, so the repeated address finds nothing pending. If it
    // were taken, tokenRequests would reach 2.
    manager->onCodeReceived(second.toString());
    ASSERT_TRUE(testwait::pumpUntil("signed in", [&] { return success.count() == 1; }));
    EXPECT_EQ(provider.tokenRequests, 1);
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(LoginManager, ValidityMarginsOfTheAccessAndTheRefreshToken)
{
    signIn();
    const QDateTime expiry = manager->tokenStore()->getExpiryTime();
    // The stored expiry lies 60 seconds before the end the provider promised, so the offsets below
    // count from that earlier moment.
    EXPECT_EQ(expiry.toSecsSinceEpoch(), now.addSecs(provider.expiresIn - 60).toSecsSinceEpoch());
    const QDateTime issued = now;
    struct Case
    {
        qint64 offsetFromExpiry;
        bool access;
        bool refresh;
    };
    // The access token needs more than 30 seconds left before the stored expiry: 31 is enough, 30
    // is not. The refresh token lasts until 14 days after that expiry, with the last second
    // excluded: 1209599 passes, 1209600 fails.
    const Case cases[] = {{-31, true, true},
                          {-30, false, true},
                          {0, false, true},
                          {14 * 86400 - 1, false, true},
                          {14 * 86400, false, false}};
    for (const Case& c : cases) {
        now = expiry.addSecs(c.offsetFromExpiry);
        EXPECT_EQ(manager->isTokenValid(), c.access) << c.offsetFromExpiry;
        EXPECT_EQ(manager->isRefreshtokenValid(), c.refresh) << c.offsetFromExpiry;
    }
    now = issued;
}

TEST_F(LoginManager, AnAnswerWithoutExpiresInSignsInButNeedsARefreshAtOnce)
{
    provider.faults << fakecloud::FakeIdentityProvider::Fault::NoExpiresIn;
    signIn();
    EXPECT_FALSE(manager->isTokenValid());
    EXPECT_TRUE(manager->isRefreshtokenValid());
    // A missing lifetime counts as 0 seconds, and the 60 second margin then puts the expiry one
    // minute in the past. The refresh token is still good because its 14 days run from there.
    EXPECT_EQ(manager->tokenStore()->getExpiryTime().toSecsSinceEpoch(),
              now.addSecs(-60).toSecsSinceEpoch());
}

TEST_F(LoginManager, RefreshCallsJoinOneRequest)
{
    signIn();
    // This is 60 seconds past the stored expiry, so refreshTokenIfNeeded has a real reason to
    // refresh and is held back by the running request, not by a token that is still good.
    now = now.addSecs(provider.expiresIn);
    QSignalSpy refreshed(manager.get(), &Auth0Manager::tokenRefreshed);
    QSignalSpy failed(manager.get(), &Auth0Manager::authorizationFailed);
    LogCollector log;
    manager->refreshToken();
    manager->refreshTokenIfNeeded();
    manager->refreshToken();
    EXPECT_EQ(log.count("Refresh already in progress"), 2);
    ASSERT_TRUE(testwait::pumpUntil("refreshed", [&] { return refreshed.count() == 1; }));
    // Pumping on after the first success gives a second request or signal the time to show up
    // before the counts are checked.
    ASSERT_TRUE(testwait::pumpPastTimers(50));
    EXPECT_EQ(provider.refreshRequests, 1);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(formItem(provider.tokenBodies.size() - 1, "resource"), "https://api.brenwick.test/");
    EXPECT_TRUE(manager->isRefreshtokenValid());
    expectNoSecretsIn(log.text());
}

TEST_F(LoginManager, OnlyARefusedGrantForgetsTheTokens)
{
    using Fault = fakecloud::FakeIdentityProvider::Fault;
    // One way for a refresh to go wrong or come back incomplete. failure is the start of the
    // expected message in UTF-8, and is left unread when refreshed is true.
    struct Case
    {
        Fault fault;
        bool refreshed;
        bool cleared;
        const char* failure;
    };
    // A refused grant means the refresh token is of no more use, so the set is cleared. An
    // unavailable server, a dropped link or an answer without an access token says nothing about
    // the stored token, so it stays. An answer without a new refresh token is a success that keeps
    // the old one.
    const Case cases[] = {
        {Fault::InvalidGrant, false, true, "Token refresh failed: "},
        {Fault::Unavailable, false, false, "Token refresh failed: "},
        {Fault::DropLink, false, false, "Token refresh failed: "},
        {Fault::MissingAccessToken, false, false, "令牌响应缺失: server_error"},
        {Fault::NoRefreshToken, true, false, ""},
    };
    for (const Case& c : cases) {
        signIn();
        const QString refreshBefore = manager->tokenStore()->getRefreshToken();
        // The fault is set after the sign-in, so that it meets the refresh and not the code
        // exchange.
        provider.faults = {c.fault};
        QSignalSpy refreshed(manager.get(), &Auth0Manager::tokenRefreshed);
        QSignalSpy failed(manager.get(), &Auth0Manager::authorizationFailed);
        QSignalSpy shown(manager.get(), &Auth0Manager::sigUpdateUserInfo);
        manager->refreshToken();
        ASSERT_TRUE(testwait::pumpUntil("the refresh ended", [&] {
            // Waiting for the sum ends the wait on either outcome, so a wrong outcome fails in the
            // checks below instead of timing out.
            return refreshed.count() + failed.count() == 1;
        })) << int(c.fault);
        EXPECT_EQ(refreshed.count(), c.refreshed ? 1 : 0) << int(c.fault);
        if (!c.refreshed) {
            EXPECT_TRUE(failed[0][0].toString().startsWith(QString::fromUtf8(c.failure)))
                << failed[0][0].toString().toStdString();
        }
        EXPECT_EQ(manager->tokenStore()->hasRefreshToken(), !c.cleared) << int(c.fault);
        if (!c.cleared) {
            EXPECT_EQ(manager->tokenStore()->getRefreshToken(), refreshBefore) << int(c.fault);
        }
        const bool signedOut = !shown.isEmpty() && shown.back()[0].toString() == "Login/Register";
        // An answer without an access token also shows "Login/Register", although the refresh
        // token is kept.
        EXPECT_EQ(signedOut, c.cleared || c.fault == Fault::MissingAccessToken) << int(c.fault);
        manager->clearTokens();
    }
}

TEST_F(LoginManager, LogoutOpensTheEndSessionPageAndTheCallbackForgetsTheLogin)
{
    LogCollector log;
    // Without a login there is no ID token, so the page still opens but the address has no
    // id_token_hint.
    manager->userLogout();
    ASSERT_EQ(opened.size(), 1);
    QStringList names;
    for (const auto& item : QUrlQuery(opened[0]).queryItems())
        names << item.first;
    EXPECT_EQ(names, (QStringList{"client_id", "post_logout_redirect_uri"}));
    EXPECT_EQ(opened[0].path(), "/oauth2/end-session");

    signIn();
    // The sign-in opened an address of its own, which would spoil the count of one below.
    opened.clear();
    const QString idToken = manager->tokenStore()->getIdToken();
    manager->userLogout();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("id_token_hint", QUrl::FullyDecoded), idToken);
    EXPECT_TRUE(manager->isRefreshtokenValid()) << "the page opening signs nobody out";
    EXPECT_FALSE(log.text().contains(idToken));

    QSignalSpy shown(manager.get(), &Auth0Manager::sigUpdateUserInfo);
    // This slot stands for the return from the end-session page. It is the step that empties the
    // credential store and resets the displayed text.
    manager->sltLogoutUaserInfo();
    EXPECT_FALSE(manager->isRefreshtokenValid());
    EXPECT_TRUE(shelf->entries.isEmpty());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toString(), "Login/Register");
}

TEST_F(LoginManager, AnAcceptedCodeBringsTheWindowToTheFrontOnTheNextTurn)
{
    QObject window;
    int broughtToFront = 0;
    manager->setMainWindow(&window, [&broughtToFront] { ++broughtToFront; });
    signIn();
    // The call comes from a later turn of the event loop, so it may not have happened yet when
    // signIn returns.
    ASSERT_TRUE(
        testwait::pumpUntil("the window brought to the front", [&] { return broughtToFront > 0; }));
    EXPECT_EQ(broughtToFront, 1);
    // window and the counter captured by reference are locals, while the manager belongs to the
    // fixture and outlives them. The callback has to be dropped before they go.
    manager->setMainWindow(nullptr);
    manager->clearTokens();
}

TEST_F(LoginManager, AnAddressThatIsNotHttpsSendsNothing)
{
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // before the manager needs the address.
    QSettings(settingsDir.filePath("setting.ini"), QSettings::IniFormat)
        .setValue("ServerUrl/identity", "http://127.0.0.1:1");
    QSignalSpy failed(manager.get(), &Auth0Manager::authorizationFailed);
    manager->startAuthorization(false);
    EXPECT_TRUE(opened.isEmpty());
    // The refusal is reported within the call itself, so no event loop is run here.
    EXPECT_EQ(failed.count(), 1);
}

} // namespace
