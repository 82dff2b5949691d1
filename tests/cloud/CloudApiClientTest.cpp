// The cloud API client, the library transport over it and a sync cycle of
// the runner, against the fake provider and the fake API on loopback HTTPS.
#include "cloud/ApiClient.h"
#include "cloud/ApiLibraryTransport.h"
#include "cloud/LibrarySyncRunner.h"
#include "library/LibrarySchema.h"
#include "tests/cloud/CloudAccountFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/fakecloud/FakeCloudApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

namespace {

using fakecloud::FakeCloudApi;
using Fault = fakecloud::FakeIdentityProvider::Fault;

// Puts the client under test on top of the login fixture: the fake API answers on the same
// loopback server as the identity provider, and the client takes its tokens from the fixture's
// manager. SetUp() leaves the account signed out, so each test starts with signIn().
class CloudApiClient : public CloudAccountFixture
{
protected:
    void SetUp() override
    {
        // Must run first: the client below is built on the manager that the base creates.
        CloudAccountFixture::SetUp();
        QSqlDatabase db = library.arrange();
        ASSERT_TRUE(LibrarySchema::createMissingTables(db));
        library.exec({"INSERT INTO t_SystemParameters (id) VALUES ('1')"});
        client = std::make_unique<ApiClient>(nullptr, manager.get());
    }
    void TearDown() override
    {
        // The client was given a bare pointer to the manager, which the base destroys in its
        // TearDown(), so the client has to go first.
        client.reset();
        CloudAccountFixture::TearDown();
    }
    // A body that is not a JSON object yields an empty object, so a check on a field then fails on
    // a missing value rather than on parsing.
    QJsonObject bodyOf(const FakeHttpsServer::Request& request) const
    {
        return QJsonDocument::fromJson(request.body).object();
    }
    // Lets the access token run out without a request.
    void expireAccessToken() { now = now.addSecs(provider.expiresIn); }

    librarytest::LibraryFile library;
    fakecloud::FakeCloud cloud;
    // The fake API asks the provider whether a token is live, so one the provider no longer
    // honours is not accepted here either. The member stands after the cloud it refers to, since
    // members are built in the order they are declared.
    FakeCloudApi api{server, cloud, [this](const QString& t) { return provider.isLive(t); },
                     apiKey};
    std::unique_ptr<ApiClient> client;
};

TEST_F(CloudApiClient, TheProfileIsStoredWithItsHeadersAndANumericIdReadsEmpty)
{
    signIn();
    struct Case
    {
        QJsonValue id;
        const char* stored;
    };
    // The order matters: the numeric 7 comes second, so its empty id must also take the place of
    // the "u-42" that the first pass left in the config.
    const Case cases[] = {{"u-42", "u-42"}, {7, ""}};
    for (const Case& c : cases) {
        api.profile["id"] = c.id;
        // Made anew in each pass, so the count starts at zero and row 0 belongs to this pass.
        QSignalSpy info(client.get(), &ApiClient::sigGetUserInfo);
        LogCollector log;
        client->getUserInfo();
        ASSERT_TRUE(testwait::pumpUntil("the profile", [&] { return info.count() == 1; }));
        EXPECT_EQ(info[0][0].toString(), "Ada Fake");
        EXPECT_EQ(info[0][1].toString(), c.stored);
        auto settings = AppSettings::openConfig();
        EXPECT_EQ(settings->value("UserInfor/user_name").toString(), "Ada Fake");
        EXPECT_EQ(settings->value("UserInfor/user_id").toString(), c.stored);
        EXPECT_EQ(settings->value("UserInfor/user_email").toString(), "ada@fake.test");
        EXPECT_EQ(settings->value("UserInfor/auth0_id").toString(), "fake|42");
        const FakeHttpsServer::Request& sent = api.seen.back();
        EXPECT_EQ(sent.headers.value("authorization"),
                  "Bearer " + provider.lastIssuedAccess.toUtf8());
        EXPECT_EQ(sent.headers.value("x-api-key"), apiKey.toUtf8());
        EXPECT_FALSE(log.text().contains("ada@fake.test")) << "bodies are logged by size";
        expectNoSecretsIn(log.text());
    }
}

TEST_F(CloudApiClient, AnEmptySinceSendsTheUtcTimeNow)
{
    signIn();
    api.scripted["/api/sync/official/data"] << FakeCloudApi::envelope({});
    client->syncOfficialDataBase();
    // An empty answer to this call raises neither official signal, as the {false, {}} case of the
    // next test shows, so the wait counts served requests instead.
    ASSERT_TRUE(testwait::pumpUntil(
        "the official request", [&] { return api.served.value("/api/sync/official/data") == 1; }));
    const QString since = bodyOf(api.seen.back()).value("since").toString();
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)").match(since).hasMatch())
        << since.toStdString();
    // Catches local time sent with a "Z": at two hours from UTC it would be 7200 seconds off,
    // against the 60 allowed for a slow run. Qt gives 0 seconds for an unreadable date, which
    // would pass here, so the pattern check above is needed too.
    EXPECT_LE(
        qAbs(QDateTime::fromString(since, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())),
        60);
}

TEST_F(CloudApiClient, OfficialRepliesAndTheCombinedSync)
{
    signIn();
    const QJsonObject metadata{{"last_updated_at", "2090-01-01T00:00:09Z"}, {"version", "9"}};
    struct Case
    {
        bool combined;
        QJsonObject data;
        int pulls;
        int lastUpdates;
        int officialData;
    };
    // The combined sync goes on to the user pull only when the official answer holds no data at
    // all. With has_updates false it reports the metadata as the last update, and with true it
    // hands over the data; neither case pulls. The plain official sync does not pull even on an
    // empty answer.
    const Case cases[] = {
        {true, {}, 1, 0, 0},
        {false, {}, 0, 0, 0},
        {true, {{"has_updates", false}, {"metadata", metadata}}, 0, 1, 0},
        {true,
         {{"has_updates", true}, {"metadata", metadata}, {"data", QJsonObject{{"t", 1}}}},
         0,
         0,
         1},
    };
    for (const Case& c : cases) {
        // A new client for each case, so that nothing one case leaves in the client can affect the
        // next.
        ApiClient fresh(nullptr, manager.get());
        api.served.clear();
        api.scripted["/api/sync/official/data"] << FakeCloudApi::envelope(c.data);
        // Scripted for every case, also those that expect no pull, so that an unwanted pull gets a
        // normal answer and shows up in the count.
        api.scripted["/api/sync/user/pull"] << FakeCloudApi::envelope({{"has_updates", false}});
        QSignalSpy lastUpdate(&fresh, &ApiClient::sigSyncOfficalLastUpdate);
        QSignalSpy official(&fresh, &ApiClient::sigSyncOfficalDatabse);
        if (c.combined)
            fresh.syncOfficialAndCustomerDataBase();
        else
            fresh.syncOfficialDataBase();
        ASSERT_TRUE(testwait::pumpUntil("the official answer", [&] {
            return api.served.value("/api/sync/official/data") == 1;
        }));
        // Past the answer's handling and a pull it might start.
        ASSERT_TRUE(testwait::pumpUntil("the requests settled", [&] {
            return api.served.value("/api/sync/user/pull") == c.pulls &&
                   lastUpdate.count() == c.lastUpdates && official.count() == c.officialData;
        }));
        // Where no pull is expected, the wait above can be over at once. This extra pumping gives
        // a wrongly started pull time to reach the server before the count is checked.
        ASSERT_TRUE(testwait::pumpPastTimers(100));
        EXPECT_EQ(api.served.value("/api/sync/user/pull"), c.pulls) << c.combined;
        // Row 0 exists only if the signal came, so the other cases must not index the spy.
        if (c.lastUpdates) {
            EXPECT_EQ(lastUpdate[0][0].toString(), "2090-01-01T00:00:09Z");
            EXPECT_EQ(lastUpdate[0][1].toString(), "9");
        }
        // Three of the four cases leave their pull answer unused; without this it would still be
        // queued in the next case.
        api.scripted.clear();
    }
}

TEST_F(CloudApiClient, APushRepliedWithoutSuccessEmitsNothing)
{
    signIn();
    // The refusal is in the data: envelope() gets no error code here, unlike in the test of the
    // refused profile.
    api.scripted["/api/sync/user/push"] << FakeCloudApi::envelope({{"success", false}});
    QSignalSpy finished(client.get(), &ApiClient::sigSyncFinished);
    QSignalSpy stamped(client.get(), &ApiClient::sigSyncCustomerDatabaseFinshed);
    LogCollector log;
    client->syncCustomerDataBaseReply();
    // Success would be seen by a signal, but this push must emit none. The wait therefore takes
    // the served request together with the log line that gives a size in bytes.
    ASSERT_TRUE(testwait::pumpUntil("the push answered", [&] {
        return api.served.value("/api/sync/user/push") == 1 && log.contains("bytes");
    }));
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(stamped.count(), 0);
    // The export went whole, under its six tables' names.
    const QJsonObject data = bodyOf(api.seen.back()).value("data").toObject();
    EXPECT_EQ(data.value("tablesCount").toInt(), 6);
}

TEST_F(CloudApiClient, TwoRequestsWithoutAValidTokenShareOneRefresh)
{
    signIn();
    expireAccessToken();
    QSignalSpy info(client.get(), &ApiClient::sigGetUserInfo);
    // Both calls are made before events are pumped, so the second finds the token expired while
    // the refresh for the first is still under way. It starts no refresh of its own and is not
    // repeated afterwards, hence one profile request and one signal for two calls.
    client->getUserInfo();
    client->getUserInfo();
    ASSERT_TRUE(testwait::pumpUntil("the first profile", [&] { return info.count() == 1; }));
    // Leaves time for a second refresh or profile request, which would break the counts below.
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    EXPECT_EQ(provider.refreshRequests, 1);
    EXPECT_EQ(api.served.value("/api/users/me"), 1) << "only the first is repeated";
    EXPECT_EQ(info.count(), 1);
}

TEST_F(CloudApiClient, A401IsRepeatedOnceAfterTheNextRefresh)
{
    signIn();
    FakeHttpsServer::Response unauthorized;
    unauthorized.status = 401;
    unauthorized.reason = "Unauthorized";
    struct Case
    {
        int unauthorizedAnswers;
        bool profile;
    };
    // With one 401 the repeat gets the normal profile. With two, the repeat is refused as well and
    // the client gives up: the login label and one error. Both cases make two profile requests and
    // one refresh, so a second 401 must not start another round.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        api.served.clear();
        // The provider outlives the pass and ends the first one at 2 refreshes, so its counter
        // starts again here.
        provider.refreshRequests = 0;
        for (int i = 0; i < c.unauthorizedAnswers; ++i)
            api.scripted["/api/users/me"] << unauthorized;
        QSignalSpy info(client.get(), &ApiClient::sigGetUserInfo);
        QSignalSpy errors(client.get(), &ApiClient::apiError);
        client->getUserInfo();
        ASSERT_TRUE(testwait::pumpUntil("the answer", [&] { return info.count() == 1; }));
        EXPECT_EQ(api.served.value("/api/users/me"), 2);
        EXPECT_EQ(provider.refreshRequests, 1);
        EXPECT_EQ(info[0][0].toString(), c.profile ? "Ada Fake" : "Login/Register");
        EXPECT_EQ(errors.count(), c.profile ? 0 : 1);
        // A later refresh repeats nothing.
        manager->refreshToken();
        // The second refresh is the one just asked for by hand. If the client still held the
        // request for repeating, this refresh would send it a third time.
        ASSERT_TRUE(testwait::pumpUntil("the later refresh",
                                        [&] { return provider.refreshRequests == 2; }));
        ASSERT_TRUE(testwait::pumpPastTimers(100));
        EXPECT_EQ(api.served.value("/api/users/me"), 2);
        api.scripted.clear();
    }
}

TEST_F(CloudApiClient, ShortLivedTokensRefreshOncePerRequestAndAFailedRefreshFailsIt)
{
    signIn();
    expireAccessToken();
    // The refresh gives a token without a life: the request goes with it.
    provider.faults = {Fault::NoExpiresIn};
    QSignalSpy info(client.get(), &ApiClient::sigGetUserInfo);
    QSignalSpy errors(client.get(), &ApiClient::apiError);
    client->getUserInfo();
    ASSERT_TRUE(testwait::pumpUntil("the profile", [&] { return info.count() == 1; }));
    EXPECT_EQ(info[0][0].toString(), "Ada Fake");
    EXPECT_EQ(provider.refreshRequests, 1);
    // The token was good enough for the request that waited for it, but without a life it does not
    // count as valid afterwards. The next getUserInfo() therefore refreshes again, with no need to
    // move the clock.
    EXPECT_FALSE(manager->isTokenValid());

    // A refresh that fails fails the waiting request, and the next request
    // is not dropped.
    provider.faults = {Fault::Unavailable};
    client->getUserInfo();
    // The failure is reported through the same signal as a profile, with the login label in place
    // of the name, so the count goes on to 2.
    ASSERT_TRUE(testwait::pumpUntil("the failure", [&] { return info.count() == 2; }));
    EXPECT_EQ(info[1][0].toString(), "Login/Register");
    EXPECT_EQ(errors.count(), 1);
    client->getUserInfo();
    ASSERT_TRUE(testwait::pumpUntil("the third profile", [&] { return info.count() == 3; }));
    EXPECT_EQ(info[2][0].toString(), "Ada Fake");
    // One refresh for each request: the first gave a token without a life, the second failed, and
    // the third worked.
    EXPECT_EQ(provider.refreshRequests, 3);
}

TEST_F(CloudApiClient, AProfileRefusedByCodeEndsTheLoginOnTheButton)
{
    signIn();
    // The 500 is handed to envelope(), where the 401 test sets the status of a response. The
    // outcome differs too: the login label comes back, but apiError stays silent and the refusal
    // is only logged.
    api.scripted["/api/users/me"] << FakeCloudApi::envelope({}, 500);
    QSignalSpy info(client.get(), &ApiClient::sigGetUserInfo);
    QSignalSpy errors(client.get(), &ApiClient::apiError);
    LogCollector log;
    client->getUserInfo();
    ASSERT_TRUE(testwait::pumpUntil("the refusal", [&] { return info.count() == 1; }));
    EXPECT_EQ(info[0][0].toString(), "Login/Register");
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(log.contains("API returned error:"));
}

// A transport call made on a thread of its own, as the sync makes it.
struct SyncThreadCall
{
    QThread thread;
    // Lives on the thread, so that whatever is invoked on it runs there.
    QObject context;
    QList<CloudLibraryAnswer> answers;
    QList<QThread*> answeredOn;
    // Atomic because the test's thread polls it while the answers come in on the other one. The
    // two lists have no lock of their own and rely on this counter.
    std::atomic<int> count{0};

    SyncThreadCall()
    {
        context.moveToThread(&thread);
        thread.start();
    }
    // Waits for the thread to end before the members go, since a callback still running would
    // write to them.
    ~SyncThreadCall()
    {
        thread.quit();
        thread.wait();
    }
    // Returns at once: the context belongs to another thread, so the call is queued there. It is
    // copied into the queued function because the caller's temporary is gone by the time it runs.
    void run(const std::function<void(CloudLibraryTransport::Answer)>& call)
    {
        QMetaObject::invokeMethod(&context, [this, call] {
            call([this](const CloudLibraryAnswer& answer) {
                answers << answer;
                answeredOn << QThread::currentThread();
                // Comes last, so that a test that sees the new count finds the answer and its
                // thread already in the lists.
                ++count;
            });
        });
    }
};

TEST_F(CloudApiClient, TheTransportAnswersEachCallOnceOnTheCallersThread)
{
    signIn();
    cloud.publishOfficial(
        "t_MaterialCategory",
        QJsonArray{QJsonObject{{"materialCategoryID", "{c}"}, {"materialCategoryName", "Metals"}}},
        "2090-06-01T00:00:00Z", "7");
    // Held apart from the fixture's client so that it can be destroyed midway while the transport
    // stays.
    auto owner = std::make_unique<ApiClient>(nullptr, manager.get());
    ApiLibraryTransport transport(owner.get());
    // Declared after the transport, so it is destroyed first and its thread has stopped before the
    // transport goes.
    SyncThreadCall calls;
    // Each call waits for its answer before the next is made, so answers[i] belongs to call i. The
    // waiting also keeps this thread's events running while the other thread makes the call.
    calls.run([&](auto answer) { transport.requestOfficial("2000-01-01T00:00:00Z", answer); });
    ASSERT_TRUE(testwait::pumpUntil("the official answer", [&] { return calls.count == 1; }));
    calls.run([&](auto answer) { transport.pullUser("2000-01-01T00:00:00Z", answer); });
    ASSERT_TRUE(testwait::pumpUntil("the pull answer", [&] { return calls.count == 2; }));
    calls.run([&](auto answer) {
        transport.pushUser("2000-01-01T00:00:00Z", QJsonObject{{"tables", QJsonObject{}}}, answer);
    });
    ASSERT_TRUE(testwait::pumpUntil("three answers", [&] { return calls.count == 3; }));
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    // A call answered twice would make this 4. It also has to hold before the loop below indexes
    // the lists.
    ASSERT_EQ(calls.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(calls.answers[i].ok) << i << calls.answers[i].error.toStdString();
        EXPECT_EQ(calls.answeredOn[i], &calls.thread);
    }
    EXPECT_TRUE(calls.answers[0].hasUpdates);
    EXPECT_EQ(calls.answers[0].version, "7");
    EXPECT_FALSE(calls.answers[2].updatedAt.isEmpty());

    // Refused, lost on the network, failed for good, and abandoned with
    // the client: each still answered once, as failed.
    cloud.faults.refuseNextPush = true;
    calls.run([&](auto answer) { transport.pushUser("", QJsonObject{}, answer); });
    ASSERT_TRUE(testwait::pumpUntil("the refused push", [&] { return calls.count == 4; }));
    cloud.faults.loseNextPushAnswer = true;
    calls.run([&](auto answer) { transport.pushUser("", QJsonObject{}, answer); });
    ASSERT_TRUE(testwait::pumpUntil("the lost push", [&] { return calls.count == 5; }));
    cloud.faults.failRequests = 1;
    calls.run([&](auto answer) { transport.pullUser("", answer); });
    ASSERT_TRUE(testwait::pumpUntil("the failed pull", [&] { return calls.count == 6; }));
    // Replaces the pull's route with one that never replies, so the pull can end only through the
    // loss of its client.
    server.route("/api/sync/user/pull", [](const FakeHttpsServer::Request&) {
        FakeHttpsServer::Response silent;
        silent.silent = true;
        return silent;
    });
    calls.run([&](auto answer) { transport.pullUser("", answer); });
    ASSERT_TRUE(testwait::pumpUntil("the silent pull reached the server", [&] {
        return !server.requests.isEmpty() &&
               server.requests.back().url().path() == "/api/sync/user/pull";
    }));
    owner.reset();
    ASSERT_TRUE(testwait::pumpUntil("the abandoned pull", [&] { return calls.count == 7; }));
    ASSERT_TRUE(testwait::pumpPastTimers(100));
    EXPECT_EQ(calls.count, 7);
    for (int i = 3; i < 7; ++i)
        EXPECT_FALSE(calls.answers[i].ok) << i;
    // The transport has outlived its client, and a new call must still be answered, as failed, and
    // not leave the sync waiting.
    calls.run([&](auto answer) { transport.pullUser("", answer); });
    ASSERT_TRUE(testwait::pumpUntil("the call without a client", [&] { return calls.count == 8; }));
    EXPECT_FALSE(calls.answers[7].ok);
}

TEST_F(CloudApiClient, ACycleOfTheRunnerCommitsThePullAndReportsTheChange)
{
    signIn();
    cloud.publishOfficial(
        "t_MaterialCategory",
        QJsonArray{QJsonObject{{"materialCategoryID", "{c}"}, {"materialCategoryName", "Metals"}}},
        "2090-06-01T00:00:00Z", "7");
    // Takes the login manager and not the fixture's client, so the cycle does not depend on that
    // one.
    LibrarySyncRunner runner(manager.get());
    QSignalSpy changed(&runner, &LibrarySyncRunner::libraryChanged);
    QSignalSpy finished(&runner, &LibrarySyncRunner::cycleFinished);
    runner.request();
    runner.request(); // runs once after the first
    ASSERT_TRUE(testwait::pumpUntil("two cycles", [&] { return finished.count() == 2; }));
    EXPECT_EQ(runner.cyclesStarted(), 2);
    EXPECT_TRUE(finished[0][0].toBool()) << finished[0][1].toString().toStdString();
    ASSERT_GE(changed.count(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    // The second cycleFinished need not mean that the runner has stopped, so the table is read
    // only once it reports itself idle.
    ASSERT_TRUE(testwait::pumpUntil("the runner idle", [&] { return !runner.running(); }));
    QSqlDatabase db = library.arrange();
    QSqlQuery query("SELECT materialCategoryName FROM t_MaterialCategory", db);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "Metals");
}

} // namespace
