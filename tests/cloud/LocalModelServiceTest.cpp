// The model-upload bridge service on its own thread, spoken to over raw
// loopback sockets as a page in a browser would: what it answers, whom it
// answers, how it stores the model, what it leaves behind, and its
// deadlines on a clock the test moves.
#include "cloud/LocalModelService.h"
#include "cloud/BridgeRequestReader.h"
#include "cloud/DownloadFolder.h"
#include "tests/support/BridgePageClient.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

using bridgepage::Answer;
using bridgepage::binaryStl;
using bridgepage::exchange;

const QByteArray kOrigin = "https://shop.example.test";

class ModelUploadBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
    }
    void TearDown() override { end(); }

    // Starts a service on its thread for request "req-1", token "tok-1"
    // and `origin`; false when it did not listen.
    bool start(const QString& origin = QString::fromLatin1(kOrigin), quint16 wanted = 0)
    {
        end();
        thread = new QThread;
        service = new LocalModelService;
        service->setPort(wanted);
        service->setClock(clock, 2);
        service->moveToThread(thread);
        QObject::connect(service, &LocalModelService::serviceStarted, &events,
                         [this](ushort p) { port = p, log << "started"; });
        QObject::connect(service, &LocalModelService::modelFileReceived, &events,
                         [this](const QString& id, const QString& path, int axes) {
                             received << QStringList{id, path, QString::number(axes)};
                         });
        QObject::connect(service, &LocalModelService::errorOccurred, &events,
                         [this](const QString& error) { errors << error; });
        QObject::connect(service, &LocalModelService::serviceStopped, &events,
                         [this] { log << "stopped"; });
        QObject::connect(service, &LocalModelService::finished, &events,
                         [this] { log << "finished"; });
        thread->start();
        QMetaObject::invokeMethod(service, "startForRequest", Qt::QueuedConnection,
                                  Q_ARG(QString, "req-1"), Q_ARG(QString, "tok-1"),
                                  Q_ARG(QString, origin), Q_ARG(int, 1));
        EXPECT_TRUE(testwait::pumpUntil("the start", [this] {
            return log.contains("started") || log.contains("finished") || !errors.isEmpty();
        }));
        return log.contains("started");
    }

    void end()
    {
        if (!thread)
            return;
        QMetaObject::invokeMethod(service, "stop", Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete service;
        delete thread;
        service = nullptr;
        thread = nullptr;
        // What the old service said last must not count for the next one.
        QCoreApplication::sendPostedEvents(&events);
        log.clear();
        errors.clear();
        received.clear();
    }

    QByteArray head(const QByteArray& method, const QByteArray& target,
                    const QList<QByteArray>& extra = {}, const QByteArray& origin = kOrigin,
                    const QByteArray& host = {}) const
    {
        return bridgepage::head(method, target, port, origin, extra, host);
    }
    // The head of an upload of `length` bytes with `query` after the path.
    QByteArray uploadHead(qint64 length,
                          const QByteArray& query = "requestId=req-1&axisCount=3&name=part.stl",
                          const QList<QByteArray>& more = {}) const
    {
        QList<QByteArray> extra{"Authorization: Bearer tok-1",
                                "Content-Type: application/octet-stream",
                                "Content-Length: " + QByteArray::number(length)};
        extra += more;
        return head("POST", "/bridge/v1/files?" + query, extra);
    }
    Answer upload(const QByteArray& body,
                  const QByteArray& query = "requestId=req-1&axisCount=3&name=part.stl")
    {
        return exchange(port, {uploadHead(body.size(), query) + body});
    }

    static QString message(const Answer& answer)
    {
        return QJsonDocument::fromJson(answer.body).object().value("message").toString();
    }
    static QStringList folderEntries()
    {
        return QDir(cloud::downloadFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    bool waitStopped()
    {
        return testwait::pumpUntil("the service's end",
                                   [this] { return log.contains("finished"); });
    }

    QTemporaryDir home;
    QObject events;
    QThread* thread = nullptr;
    LocalModelService* service = nullptr;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    quint16 port = 0;
    QStringList log;
    QStringList errors;
    QList<QStringList> received;
};

TEST_F(ModelUploadBridge, APortTakenEndsTheStartWithItsError)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(start(QString::fromLatin1(kOrigin), holder.serverPort()));
    ASSERT_TRUE(waitStopped());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
        QString("Failed to start local model service on port %1: ").arg(holder.serverPort())))
        << errors[0].toStdString();
    EXPECT_GT(errors[0].size(), QString("Failed to start local model service on port 1: ").size());
    EXPECT_EQ(log, QStringList({"stopped", "finished"}));
}

TEST_F(ModelUploadBridge, StatusAndPreflightAnswerThePageOnly)
{
    ASSERT_TRUE(start());
    const Answer status = exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1")});
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.body, "{\"axisCounts\":[3,4],\"formats\":[\"stl\"],\"maxFileBytes\":268435456,"
                           "\"protocolVersion\":1,\"ready\":true}");
    EXPECT_EQ(status.field("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(status.field("Content-Length"), QByteArray::number(status.body.size()));
    EXPECT_EQ(status.field("Connection"), "close");
    EXPECT_EQ(status.field("Cache-Control"), "no-store");
    EXPECT_EQ(status.field("Access-Control-Allow-Origin"), kOrigin);
    EXPECT_EQ(status.field("Vary"), "Origin");
    EXPECT_EQ(status.field("Access-Control-Allow-Private-Network"), "true");

    for (const QByteArray& target :
         {QByteArray("/bridge/v1/status"), QByteArray("/bridge/v1/status?requestId=req-2")}) {
        const Answer refused = exchange(port, {head("GET", target)});
        EXPECT_EQ(refused.status, 403) << target.toStdString();
        EXPECT_EQ(message(refused), "requestId does not match");
    }
    for (const QByteArray& target : {QByteArray("/bridge/v1/files"), QByteArray("/anything")}) {
        const Answer preflight =
            exchange(port, {head("OPTIONS", target,
                                 {"Access-Control-Request-Method: POST",
                                  "Access-Control-Request-Headers: authorization"})});
        EXPECT_EQ(preflight.status, 204) << target.toStdString();
        EXPECT_EQ(preflight.reason, "No Content");
        EXPECT_EQ(preflight.body, "");
        EXPECT_EQ(preflight.field("Access-Control-Allow-Origin"), kOrigin);
        EXPECT_EQ(preflight.field("Access-Control-Allow-Methods"), "GET, POST, OPTIONS");
        EXPECT_EQ(preflight.field("Access-Control-Allow-Headers"), "Authorization, Content-Type");
    }
    // The service is still there for the upload.
    EXPECT_TRUE(log.contains("started"));
    EXPECT_FALSE(log.contains("stopped"));
}

// Another site's page, or a page reached under another host name (a DNS
// name rebound to the loopback address), is refused before anything else.
TEST_F(ModelUploadBridge, AForeignHostOrOriginIsForbidden)
{
    ASSERT_TRUE(start());
    const QByteArray status = "/bridge/v1/status?requestId=req-1";
    const QByteArray own = "127.0.0.1:" + QByteArray::number(port);
    struct Case
    {
        QByteArray method;
        QByteArray origin;
        QByteArray host;
        int expected;
    };
    const Case cases[] = {
        {"GET", kOrigin, own, 200},
        {"GET", kOrigin, "localhost:" + QByteArray::number(port), 200},
        {"GET", "", own, 200}, // no page: a local program
        {"GET", "https://evil.example.test", own, 403},
        {"GET", "https://shop.example.test.evil.test", own, 403},
        {"GET", "null", own, 403},
        {"GET", kOrigin, "rebound.example.test:" + QByteArray::number(port), 403},
        {"GET", kOrigin, "127.0.0.1", 403},
        {"GET", kOrigin, "127.0.0.1:1", 403},
        {"OPTIONS", "https://evil.example.test", own, 403},
    };
    for (const Case& c : cases) {
        const Answer answer = exchange(port, {head(c.method, status, {}, c.origin, c.host)});
        EXPECT_EQ(answer.status, c.expected)
            << c.origin.toStdString() << " " << c.host.toStdString();
        EXPECT_NE(answer.field("Access-Control-Allow-Origin"), "*");
    }
    const QByteArray noHost = "GET " + status + " HTTP/1.1\r\nOrigin: " + kOrigin + "\r\n\r\n";
    EXPECT_EQ(exchange(port, {noHost}).status, 403);
}

TEST_F(ModelUploadBridge, OnlyABareOriginStartsAndNoneGivesNoAllowField)
{
    for (const char* bad :
         {"https://shop.example.test\r\nX-Injected: 1", "https://shop.example.test/path",
          "https://user@shop.example.test", "ftp://shop.example.test", "shop.example.test", "*",
          "https://shop.example.test?x=1"}) {
        EXPECT_FALSE(start(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(errors.value(0), "origin must be a bare scheme://host[:port]") << bad;
    }
    EXPECT_EQ(bridge::bareOrigin("HTTPS://Shop.Example.Test:8443"),
              "https://shop.example.test:8443");

    ASSERT_TRUE(start(QString()));
    const Answer local = exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1", {}, "")});
    EXPECT_EQ(local.status, 200);
    EXPECT_FALSE(local.hasField("Access-Control-Allow-Origin"));
    EXPECT_FALSE(local.hasField("Vary"));
    // Without a page to answer, no page is answered.
    EXPECT_EQ(exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1")}).status, 403);
}

TEST_F(ModelUploadBridge, AnUploadIsStoredReportedAndEndsTheService)
{
    ASSERT_TRUE(start());
    const QByteArray model = binaryStl(3);
    const Answer answer =
        upload(model, "requestId=req-1&axisCount=4&name=..%5Cparts%5Cmy:part%3F.STL"
                      "&size=" +
                          QByteArray::number(model.size()));
    EXPECT_EQ(answer.status, 200) << answer.raw.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
    EXPECT_TRUE(object.value("fileId").toString().startsWith("local-file-"));
    EXPECT_EQ(object.value("fileId").toString().size(), 11 + 36);
    EXPECT_EQ(object.value("size").toInt(), model.size());
    EXPECT_EQ(object.keys(), QStringList({"fileId", "size"}));
    ASSERT_TRUE(waitStopped());
    ASSERT_EQ(received.size(), 1);
    const QString stored = cloud::downloadFolder() + "/mypart.STL";
    EXPECT_EQ(received[0], QStringList({"req-1", stored, "4"}));
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), model);
    EXPECT_EQ(folderEntries(), QStringList({"mypart.STL"}));

    // Stopped by itself: the system refuses the next connection.
    bridgepage::Connection later(port);
    EXPECT_FALSE(later.isConnected());
}

TEST_F(ModelUploadBridge, StoredNamesAreCleanAndFree)
{
    const std::pair<const char*, const char*> cleaned[] = {
        {"..\\parts\\my:part?.STL", "mypart.STL"},
        {".stl", "model.stl"},
        {"", "model.stl"},
        {"drawing", "drawing.stl"},
        {"../../etc/x.stl", "x.stl"},
        {"..", "model.stl"},
        {"...stl", "model.stl"},
        {"a<b>|\"c*.stl", "abc.stl"},
        {"tab\there.stl", "tabhere.stl"},
        {"  spaced.stl  ", "spaced.stl"},
    };
    for (const auto& c : cleaned)
        EXPECT_EQ(bridge::sanitizeFileName(c.first).fileName(), c.second) << c.first;

    for (const char* expected : {"drawing.stl", "drawing_1.stl", "drawing_2.stl"}) {
        ASSERT_TRUE(start());
        EXPECT_EQ(
            upload("solid d\nendsolid d\n", "requestId=req-1&axisCount=3&name=drawing").status,
            200);
        ASSERT_TRUE(waitStopped());
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0][1], cloud::downloadFolder() + "/" + expected);
    }
}

TEST_F(ModelUploadBridge, TheHeadDecidesWhatMayBeUploaded)
{
    struct Case
    {
        const char* what;
        QByteArray request;
        int status;
        const char* message;
    };
    ASSERT_TRUE(start());
    const QByteArray ok = "requestId=req-1&axisCount=3&name=a.stl";
    const QByteArray stl = binaryStl(1);
    auto post = [&](const QByteArray& query, const QList<QByteArray>& extra) {
        return head("POST", "/bridge/v1/files?" + query, extra);
    };
    const QByteArray bearer = "Authorization: Bearer tok-1";
    const QByteArray length = "Content-Length: " + QByteArray::number(stl.size());
    const Case cases[] = {
        {"no length", post(ok, {bearer}), 411, "Content-Length is required"},
        {"zero length", post(ok, {bearer, "Content-Length: 0"}), 411, "Content-Length is required"},
        {"signed length", post(ok, {bearer, "Content-Length: +5"}), 411,
         "Content-Length is required"},
        {"one more than the most", post(ok, {bearer, "Content-Length: 268435457"}), 413,
         "Upload file is too large"},
        {"two lengths", post(ok, {bearer, length, "Content-Length: 99"}), 400,
         "Conflicting Content-Length headers"},
        {"size differs", post(ok + "&size=5", {bearer, length}), 400,
         "size does not match Content-Length"},
        {"axis count", post("requestId=req-1&axisCount=5&name=a.stl", {bearer, length}), 400,
         "axisCount must be 3 or 4"},
        {"axis count missing", post("requestId=req-1&name=a.stl", {bearer, length}), 400,
         "axisCount must be 3 or 4"},
        {"request id", post("requestId=req-2&axisCount=3&name=a.stl", {bearer, length}), 403,
         "requestId does not match"},
        {"no token", post(ok, {length}), 401, "Invalid authorization token"},
        {"wrong token", post(ok, {"Authorization: Bearer tok-2", length}), 401,
         "Invalid authorization token"},
        {"longer token", post(ok, {"Authorization: Bearer tok-10", length}), 401,
         "Invalid authorization token"},
        {"other scheme", post(ok, {"Authorization: Basic tok-1", length}), 401,
         "Invalid authorization token"},
        {"not stl", post("requestId=req-1&axisCount=3&name=a.obj", {bearer, length}), 400,
         "Only STL files are accepted"},
        {"status by post", head("POST", "/bridge/v1/status?requestId=req-1"), 405,
         "Only GET is allowed for status endpoint"},
        {"files by get", head("GET", "/bridge/v1/files"), 405,
         "Only POST is allowed for files endpoint"},
        {"unknown path", head("GET", "/bridge/v2/status"), 404, "Unknown request path"},
        {"empty", "\r\n\r\n", 400, "Empty HTTP request"},
        {"one word", "GET\r\n\r\n", 400, "Invalid HTTP request line"},
        {"head too large", "GET /" + QByteArray(16400, 'a') + " HTTP/1.1\r\n\r\n", 431,
         "Request header is too large"},
    };
    for (const Case& c : cases) {
        const Answer answer = exchange(port, {c.request});
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(message(answer), c.message) << c.what;
        EXPECT_EQ(QJsonDocument::fromJson(answer.body).object().value("ok"), false) << c.what;
    }
    EXPECT_EQ(folderEntries(), QStringList());
    EXPECT_TRUE(received.isEmpty());

    // The same length twice, a case-blind "bearer", and a size of 0 or
    // none pass; the largest length is let in (its body is not sent here).
    for (const QByteArray& query : {ok + "&size=0", ok + "&size=abc", ok}) {
        ASSERT_TRUE(start());
        const Answer answer =
            exchange(port, {post(query, {"Authorization: bearer tok-1", length, length}) + stl});
        EXPECT_EQ(answer.status, 200) << query.toStdString() << answer.raw.toStdString();
        ASSERT_TRUE(waitStopped());
    }
    ASSERT_TRUE(start());
    bridgepage::Connection largest(port);
    largest.send(uploadHead(bridge::kMaxFileBytes));
    // The service raises the flag on its own thread after it made the work
    // file: wait on the flag, then the file is there.
    ASSERT_TRUE(testwait::pumpUntil("the upload under way",
                                    [this] { return service->isUploadInProgress(); }));
    EXPECT_TRUE(folderEntries().contains("part.stl.part"));
    largest.close();
    ASSERT_TRUE(testwait::pumpUntil("the work file removed",
                                    [] { return !folderEntries().contains("part.stl.part"); }));
    EXPECT_FALSE(service->isUploadInProgress());
}

// However the body arrives, the stored file is exactly the announced
// bytes; a client that leaves early leaves nothing, and the service waits
// for the next one.
TEST_F(ModelUploadBridge, TheBodyMayComeInAnyPieces)
{
    const QByteArray model = binaryStl(40);
    using Pieces = std::function<QList<QByteArray>(const QByteArray& head)>;
    struct Case
    {
        const char* what;
        Pieces pieces;
    };
    const Case cases[] = {
        {"with the head", [&](const QByteArray& head) { return QList<QByteArray>{head + model}; }},
        {"after the head",
         [&](const QByteArray& head) {
             return QList<QByteArray>{head, model};
         }},
        {"head split",
         [&](const QByteArray& head) {
             return QList<QByteArray>{head.left(10), head.mid(10) + model.left(3), model.mid(3)};
         }},
        {"one byte at a time",
         [&](const QByteArray& head) {
             QList<QByteArray> pieces{head};
             for (int i = 0; i < 200; ++i)
                 pieces << model.mid(i, 1);
             return pieces << model.mid(200);
         }},
        {"extra bytes dropped",
         [&](const QByteArray& head) {
             return QList<QByteArray>{head + model + "trailing bytes"};
         }},
    };
    for (const Case& c : cases) {
        QDir(cloud::downloadFolder()).removeRecursively();
        ASSERT_TRUE(start());
        const Answer answer = exchange(port, c.pieces(uploadHead(model.size())));
        EXPECT_EQ(answer.status, 200) << c.what;
        ASSERT_TRUE(waitStopped()) << c.what;
        ASSERT_EQ(received.size(), 1) << c.what;
        QFile file(received[0][1]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), model) << c.what;
    }

    QDir(cloud::downloadFolder()).removeRecursively();
    ASSERT_TRUE(start());
    {
        bridgepage::Connection early(port);
        early.send(uploadHead(model.size()) + model.left(100));
        ASSERT_TRUE(testwait::pumpUntil("the work file",
                                        [] { return folderEntries().contains("part.stl.part"); }));
        early.close();
    }
    ASSERT_TRUE(testwait::pumpUntil("nothing left", [] { return folderEntries().isEmpty(); }));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1")}).status, 200);
}

TEST_F(ModelUploadBridge, ABodyThatIsNoStlIsRefusedAndRemoved)
{
    for (const QByteArray& body :
         {QByteArray("hello, world"), binaryStl(2).left(183), binaryStl(2) + "x",
          QByteArray(84, '\0') + QByteArray(49, 'x')}) {
        ASSERT_TRUE(start());
        const Answer answer = upload(body);
        EXPECT_EQ(answer.status, 400) << body.size();
        EXPECT_EQ(message(answer), "Not an STL file");
        EXPECT_EQ(folderEntries(), QStringList()) << body.size();
        EXPECT_TRUE(received.isEmpty());
    }
    // Binary and text STL pass, the empty binary one too.
    for (const QByteArray& body :
         {binaryStl(0), binaryStl(5), QByteArray("solid s\nendsolid s\n")}) {
        QDir(cloud::downloadFolder()).removeRecursively();
        ASSERT_TRUE(start());
        EXPECT_EQ(upload(body).status, 200) << body.size();
        ASSERT_TRUE(waitStopped());
    }
}

TEST_F(ModelUploadBridge, OneClientAtATimeOthersAreBusy)
{
    ASSERT_TRUE(start());
    bridgepage::Connection first(port);
    first.send(uploadHead(200, "requestId=req-1&axisCount=3&name=a.stl"));
    ASSERT_TRUE(
        testwait::pumpUntil("the upload", [this] { return service->isUploadInProgress(); }));
    const Answer busy = exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1")});
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(message(busy), "Service is busy");
    EXPECT_TRUE(service->isUploadInProgress());
    first.send(binaryStl(1).left(134) + QByteArray(66, '\0'));
    const Answer done = first.answer();
    EXPECT_EQ(done.status, 400); // 200 bytes are no STL of one triangle
}

TEST_F(ModelUploadBridge, ASlowHeadOrAnIdleBodyTimesOut)
{
    ASSERT_TRUE(start());
    {
        bridgepage::Connection slow(port);
        slow.send("GET /bridge/v1/status?requestId=req-1 HTTP/1.1\r\nHost: 127.0.0.1");
        ASSERT_TRUE(testwait::pumpUntil("the client served",
                                        [this] { return service->isServingClient(); }));
        clock->advance(LocalModelService::kHeadTimeoutMs - 1);
        slow.send(":" + QByteArray::number(port));
        clock->advance(1);
        const Answer answer = slow.answer();
        EXPECT_EQ(answer.status, 408);
        EXPECT_EQ(answer.reason, "Request Timeout");
    }
    {
        bridgepage::Connection idle(port);
        idle.send(uploadHead(500) + binaryStl(1));
        ASSERT_TRUE(testwait::pumpUntil(
            "the first bytes", [this] { return service->uploadedBytes() == binaryStl(1).size(); }));
        clock->advance(LocalModelService::kBodyIdleTimeoutMs);
        EXPECT_EQ(idle.answer().status, 408);
        ASSERT_TRUE(testwait::pumpUntil("nothing left", [] { return folderEntries().isEmpty(); }));
    }
    // Neither timed-out client ended the service.
    EXPECT_EQ(exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1")}).status, 200);
}

TEST_F(ModelUploadBridge, TheServiceStopsAfterTenMinutesWithoutAnUpload)
{
    ASSERT_TRUE(start());
    clock->advance(LocalModelService::kServiceIdleTimeoutMs - 1);
    EXPECT_EQ(exchange(port, {head("GET", "/bridge/v1/status?requestId=req-1")}).status, 200);
    clock->advance(1);
    ASSERT_TRUE(waitStopped());
    EXPECT_EQ(log, QStringList({"started", "stopped", "finished"}));
    EXPECT_FALSE(bridgepage::Connection(port).isConnected());
}

TEST_F(ModelUploadBridge, StartRequestsItRefuses)
{
    ASSERT_TRUE(start());
    QStringList errorsSeen;
    for (const auto& args : {std::make_tuple(QString("r"), QString("t"), 1),
                             std::make_tuple(QString(" "), QString("t"), 1)}) {
        errors.clear();
        QMetaObject::invokeMethod(service, "startForRequest", Qt::QueuedConnection,
                                  Q_ARG(QString, std::get<0>(args)),
                                  Q_ARG(QString, std::get<1>(args)), Q_ARG(QString, QString()),
                                  Q_ARG(int, std::get<2>(args)));
        ASSERT_TRUE(testwait::pumpUntil("the refusal", [this] { return !errors.isEmpty(); }));
        errorsSeen << errors;
    }
    EXPECT_EQ(errorsSeen, QStringList({"Local model service is already running",
                                       "Local model service is already running"}));
    end();
    thread = new QThread;
    service = new LocalModelService;
    service->setPort(0);
    QObject::connect(service, &LocalModelService::errorOccurred, &events,
                     [this](const QString& error) { errors << error; });
    service->moveToThread(thread);
    thread->start();
    for (const auto& args : {std::make_tuple(QString(" "), QString("t"), 1),
                             std::make_tuple(QString("r"), QString(""), 1),
                             std::make_tuple(QString("r"), QString("t"), 2)}) {
        errors.clear();
        QMetaObject::invokeMethod(service, "startForRequest", Qt::QueuedConnection,
                                  Q_ARG(QString, std::get<0>(args)),
                                  Q_ARG(QString, std::get<1>(args)), Q_ARG(QString, QString()),
                                  Q_ARG(int, std::get<2>(args)));
        ASSERT_TRUE(testwait::pumpUntil("the refusal", [this] { return !errors.isEmpty(); }));
        errorsSeen << errors;
    }
    EXPECT_EQ(errorsSeen.mid(2),
              QStringList({"requestId and token are required", "requestId and token are required",
                           "Unsupported protocolVersion"}));
    EXPECT_FALSE(service->isRunning());
}

} // namespace
