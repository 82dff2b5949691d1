// The PKCE pair and state of a login attempt, and the token store over a
// credential store in memory with an injected clock.
#include "cloud/LoginAttempt.h"
#include "cloud/PkceHelper.h"
#include "cloud/TokenStore.h"
#include "tests/base/AppSandbox.h"
#include "tests/base/LogCollector.h"
#include "tests/support/fakecloud/MemoryCredentialStore.h"

#include "base/AppSettings.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using fakecloud::MemoryCredentialStore;

// These tests check the PKCE values and the one-time state of a login attempt, then how the token
// store saves, expires, reloads, migrates and clears a token set. Stores made by one test share a
// shelf that stands in for the system's credential store, so making a second store acts as the
// next start of the program. The expiry time lives in the settings file instead, which is why
// several tests look at both places. Moving now changes the time for stores that already exist.
class PkceTokenStore : public ::testing::Test
{
protected:
    std::unique_ptr<TokenStore> makeStore()
    {
        // The clock reads now through this, so a store follows later changes to it and must not
        // outlive the fixture.
        return std::make_unique<TokenStore>(nullptr, std::make_unique<MemoryCredentialStore>(shelf),
                                            [this] { return now; });
    }
    // Reads the raw text of the settings file, so a token is found under whatever key it might
    // have been written.
    QString configText() { return readUtf8File(AppSettings::configFile()); }

    AppSandbox sandbox;
    // Shared ownership keeps the entries after a store is destroyed, and lets a test inspect them
    // or make the shelf unreachable.
    std::shared_ptr<MemoryCredentialStore::Shelf> shelf =
        std::make_shared<MemoryCredentialStore::Shelf>();
    QDateTime now{QDate(2030, 5, 1), QTime(12, 0), Qt::UTC};
};

TEST_F(PkceTokenStore, ChallengeOfTheRfc7636AppendixBVerifier)
{
    // A fixed pair catches what generated values cannot: a wrong hash, a hash taken over something
    // other than the verifier's characters, or the wrong base64 variant.
    EXPECT_EQ(PkceHelper::generateCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST_F(PkceTokenStore, VerifiersChallengesAndStatesHaveTheirForms)
{
    // RFC 7636 allows verifiers of 43 to 128 characters, so 64 is within its range.
    const QRegularExpression alphanumeric("^[A-Za-z0-9]{64}$");
    // A SHA-256 hash has 32 bytes, and 256 bits at 6 bits per character make 43 characters once
    // the padding is left off.
    const QRegularExpression base64url("^[A-Za-z0-9_-]{43}$");
    const QString first = PkceHelper::generateCodeVerifier();
    const QString second = PkceHelper::generateCodeVerifier();
    EXPECT_TRUE(alphanumeric.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(alphanumeric.match(second).hasMatch());
    EXPECT_NE(first, second);
    const QString challenge = PkceHelper::generateCodeChallenge(first);
    // The same verifier must give the same challenge, because the provider computes it again from
    // the verifier in the token request.
    EXPECT_EQ(challenge, PkceHelper::generateCodeChallenge(first));
    EXPECT_TRUE(base64url.match(challenge).hasMatch()) << challenge.toStdString();
    for (const char* banned : {"=", "+", "/"})
        EXPECT_FALSE(challenge.contains(QLatin1String(banned)));
    const QString state = PkceHelper::generateState();
    EXPECT_TRUE(base64url.match(state).hasMatch()) << state.toStdString();
    EXPECT_NE(state, PkceHelper::generateState());
}

TEST_F(PkceTokenStore, AnAttemptTakesItsOwnStateOnceWithinTenMinutes)
{
    const QDateTime start(QDate(2030, 5, 1), QTime(12, 0), Qt::UTC);
    LoginAttempt attempt = LoginAttempt::begin(false, "brenwick://callback", start);
    // An attempt that was never begun accepts no state, not even a well-formed one.
    EXPECT_FALSE(LoginAttempt().accepts(attempt.state(), start));
    EXPECT_FALSE(attempt.accepts(QString(), start));
    // One character short of 43 and, on the next line, one too many: the whole state has to match,
    // not a prefix.
    EXPECT_FALSE(attempt.accepts(attempt.state().left(42), start));
    EXPECT_FALSE(attempt.accepts(attempt.state() + "x", start));
    // The window runs from the start up to but not including 600 seconds. A clock set back before
    // the start is refused as well.
    EXPECT_TRUE(attempt.accepts(attempt.state(), start.addSecs(599)));
    EXPECT_FALSE(attempt.accepts(attempt.state(), start.addSecs(600)));
    EXPECT_FALSE(attempt.accepts(attempt.state(), start.addSecs(-1)));
    attempt.consume();
    // Checked at the start time with the right state, so being consumed is the sole reason left to
    // refuse it.
    EXPECT_FALSE(attempt.accepts(attempt.state(), start));
}

TEST_F(PkceTokenStore, ExpiryMarginsOfASavedSet)
{
    struct Case
    {
        int validity;
        int secondsLater;
        bool handedOut;
        bool expiredSignal;
        bool earlyLine;
    };
    // The stored expiry is validity minus 60, so 3600 gives 3540. The token is still handed out at
    // 3540 and refused at 3541. The early warning needs less than 300 seconds left: at 3240
    // exactly 300 remain and nothing is logged, at 3241 it is 299. A validity of 200 leaves 140
    // and warns at once; 0 is already expired when saved.
    const Case cases[] = {
        {3600, 0, true, false, false},    {3600, 3240, true, false, false},
        {3600, 3241, true, false, true},  {3600, 3540, true, false, true},
        {3600, 3541, false, true, false}, {0, 0, false, true, false},
        {200, 0, true, false, true},
    };
    for (const Case& c : cases) {
        const QDateTime saved = now;
        auto store = makeStore();
        store->saveTokens("A", "I", "R", c.validity);
        EXPECT_EQ(store->getExpiryTime(), saved.addSecs(c.validity - 60)) << c.validity;
        // The settings file holds the expiry in milliseconds since the epoch, with the margin
        // already taken off.
        EXPECT_EQ(AppSettings::openConfig()->value("OAuth2/expires_at").toLongLong(),
                  saved.addSecs(c.validity - 60).toMSecsSinceEpoch());
        now = saved.addSecs(c.secondsLater);
        QSignalSpy expired(store.get(), &TokenStore::tokenExpired);
        LogCollector log;
        EXPECT_EQ(store->getValidAccessToken(), c.handedOut ? "A" : "") << c.validity;
        EXPECT_EQ(expired.count(), c.expiredSignal ? 1 : 0) << c.validity << " " << c.secondsLater;
        EXPECT_EQ(log.contains("令牌即将过期"), c.earlyLine) << c.validity << " " << c.secondsLater;
        if (c.expiredSignal) {
            store->getValidAccessToken();
            // The signal is not limited to once per set, so a receiver has to cope with repeats.
            EXPECT_EQ(expired.count(), 2) << "every query of an expired set";
        }
        // The next case saves from the same moment again.
        now = saved;
    }
}

TEST_F(PkceTokenStore, IncompleteAndClearedSets)
{
    auto store = makeStore();
    store->saveTokens("A", "", "", 3600);
    // A second store now finds an access token and an expiry time but no refresh token entry.
    shelf->entries.remove(TokenStore::REFRESH_TOKEN_KEY);
    auto reloaded = makeStore();
    QSignalSpy expired(reloaded.get(), &TokenStore::tokenExpired);
    LogCollector log;
    EXPECT_EQ(reloaded->getValidAccessToken(), "");
    EXPECT_TRUE(log.contains("令牌数据不完整"));
    // An incomplete set yields no token, yet it is not reported as expired.
    EXPECT_EQ(expired.count(), 0);
    EXPECT_FALSE(reloaded->hasRefreshToken());

    // A full set is saved first, so that clearing has something to remove from memory, shelf and
    // settings file.
    reloaded->saveTokens("A", "I", "R", 3600);
    reloaded->clearTokens();
    EXPECT_EQ(reloaded->getValidAccessToken(), "");
    EXPECT_FALSE(reloaded->getExpiryTime().isValid());
    EXPECT_FALSE(reloaded->hasRefreshToken());
    EXPECT_TRUE(shelf->entries.isEmpty());
    EXPECT_FALSE(AppSettings::openConfig()->contains("OAuth2/expires_at"));
}

TEST_F(PkceTokenStore, TokensLiveInTheCredentialStoreOnly)
{
    LogCollector log;
    // The temporary store is gone after this statement, so what nextRun returns can only come from
    // the shelf and the settings file.
    makeStore()->saveTokens("ACCESS-SECRET", "ID-SECRET", "REFRESH-SECRET", 3600);
    EXPECT_EQ(shelf->entries.value(TokenStore::ACCESS_TOKEN_KEY), "ACCESS-SECRET");
    EXPECT_EQ(shelf->entries.value(TokenStore::REFRESH_TOKEN_KEY), "REFRESH-SECRET");
    auto nextRun = makeStore();
    EXPECT_EQ(nextRun->getValidAccessToken(), "ACCESS-SECRET");
    EXPECT_EQ(nextRun->getIdToken(), "ID-SECRET");
    for (const char* secret : {"ACCESS-SECRET", "ID-SECRET", "REFRESH-SECRET"}) {
        EXPECT_FALSE(configText().contains(secret)) << secret;
        EXPECT_FALSE(log.text().contains(secret)) << secret;
    }
}

TEST_F(PkceTokenStore, MigratesTokensOutOfTheSettingsFile)
{
    for (bool reachable : {true, false}) {
        shelf->entries.clear();
        // Set before the store is made, since the old values are moved during its start or first
        // use.
        shelf->unreachable = !reachable;
        {
            auto settings = AppSettings::openConfig();
            settings->setValue("OAuth2/access_token", "OLD-A");
            settings->setValue("OAuth2/id_token", "OLD-I");
            settings->setValue("OAuth2/refresh_token", "OLD-R");
            // The old expiry lies 600 seconds ahead, so the migrated access token is still handed
            // out.
            settings->setValue("OAuth2/expires_at", now.addSecs(600).toMSecsSinceEpoch());
        }
        auto store = makeStore();
        EXPECT_EQ(store->getValidAccessToken(), "OLD-A") << reachable;
        EXPECT_EQ(store->getRefreshToken(), "OLD-R");
        EXPECT_EQ(store->isPersistent(), reachable);
        EXPECT_EQ(shelf->entries.value(TokenStore::ID_TOKEN_KEY), reachable ? "OLD-I" : "");
        // The tokens leave the settings file even when the credential store cannot take them. They
        // then last in memory for this run.
        for (const char* secret : {"OLD-A", "OLD-I", "OLD-R"})
            EXPECT_FALSE(configText().contains(secret)) << secret << " " << reachable;
        // The expiry time is no secret and stays in the file, where the store keeps it in normal
        // use too.
        EXPECT_TRUE(AppSettings::openConfig()->contains("OAuth2/expires_at"));
    }
}

TEST_F(PkceTokenStore, AnUnreachableStoreKeepsTokensInMemoryOnly)
{
    shelf->unreachable = true;
    auto store = makeStore();
    EXPECT_FALSE(store->isPersistent());
    store->saveTokens("A", "I", "R", 3600);
    EXPECT_EQ(store->getValidAccessToken(), "A");
    EXPECT_EQ(shelf->writes, 0);
    // The single letter would match almost any text, so the search looks for it as a value, quoted
    // or bare.
    EXPECT_FALSE(configText().contains("\"A\"") || configText().contains("=A\n"));
    // The shelf is reachable again for the second store, so its empty answer shows that nothing
    // was stored, not that reading failed.
    shelf->unreachable = false;
    EXPECT_EQ(makeStore()->getValidAccessToken(), "") << "nothing outlives the run";
}

} // namespace
