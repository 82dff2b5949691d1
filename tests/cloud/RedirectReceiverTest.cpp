// The loopback redirect receiver driven by raw HTTP heads over real loopback
// sockets.
#include "cloud/LocalServer.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A row of `count` consecutive free ports (held while the object lives).
struct HeldPorts
{
    // Success shows only in held: it has count entries when a full row was found and fewer when
    // the search ran out below port 65000, so a caller must check its size before using first.
    explicit HeldPorts(int count)
    {
        // The process id picks the start, so test programs running at once tend to search
        // different ranges. An id of 4321 gives 321 * 10 + 20000 = 23210, and a row of 6 that
        // fails there is tried next at 23217.
        for (quint16 base = quint16(20000 + QCoreApplication::applicationPid() % 4000 * 10);
             held.size() < size_t(count) && base < 65000; base += quint16(count + 1)) {
            // Drops the listeners of a row that broke off part way, which frees their ports and
            // keeps the size check from counting ports of two rows.
            held.clear();
            for (int i = 0; i < count; ++i) {
                auto server = std::make_unique<QTcpServer>();
                if (!server->listen(QHostAddress::LocalHost, quint16(base + i)))
                    break;
                held.push_back(std::move(server));
            }
            first = base;
        }
    }
    quint16 first = 0;
    std::vector<std::unique_ptr<QTcpServer>> held;
};

// Each test gets a fresh receiver that is already listening, and a spy on its codes that starts at
// zero.
class RedirectReceiver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.setExpectedState("xyz");
        ASSERT_TRUE(server.start(0));
    }

    // Sends the pieces one by one, each after the server read the one
    // before, and returns the whole answer once the server closed.
    QByteArray exchange(const QList<QByteArray>& pieces)
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and this function
        // returns the answer.
        EXPECT_TRUE(client.waitForConnected(5000));
        QByteArray answer;
        QObject::connect(&client, &QTcpSocket::readyRead, [&] { answer += client.readAll(); });
        bool closed = false;
        QObject::connect(&client, &QTcpSocket::disconnected, [&] { closed = true; });
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            EXPECT_TRUE(testwait::pumpUntil("the piece written",
                                            [&] { return client.bytesToWrite() == 0; }));
            // A round trip of the event loop lets the server read it.
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(testwait::pumpUntil("the answer and the close", [&] { return closed; }));
        return answer;
    }
    // Each extra header must bring its own CRLF, because the last CRLF here is the blank line that
    // ends the head.
    static QByteArray get(const QByteArray& target, const QByteArray& headers = QByteArray())
    {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
    }

    LocalServer server;
    // Declared after server, whose address it takes: the spy is built second and destroyed first.
    QSignalSpy codes{&server, &LocalServer::authorizationCodeReceived};
};

TEST_F(RedirectReceiver, TakesTheCodeAndStateOfTheCallbackAndStops)
{
    // The spy has to exist before the exchange, as the stop happens while the exchange runs.
    QSignalSpy stopped(&server, &LocalServer::serverStopped);
    const QByteArray answer = exchange({get("/callback?code=abc&state=xyz")});
    // ASSERT, because the next lines index the first recorded signal.
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes[0][0].toString(), "abc");
    EXPECT_EQ(codes[0][1].toString(), "xyz");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
    for (const char* header : {"Content-Type: text/html; charset=utf-8", "Connection: close",
                               "Cache-Control: no-store", "Referrer-Policy: no-referrer"})
        EXPECT_TRUE(answer.contains(header)) << header;
    EXPECT_TRUE(answer.contains("Authorization Successful"));
    EXPECT_FALSE(server.isRunning()) << "one code per login";
    EXPECT_EQ(server.serverPort(), 0);
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(RedirectReceiver, RefusesEverythingButTheCallbackWithItsState)
{
    // Each request falls short of the accepted one in some way: state missing or wrong, code
    // missing, another path, method or place for the parameters, or no request line. The state
    // "xyw" has the length and first two letters of "xyz", so a comparison of length or prefix
    // alone would let it through.
    const QByteArray refused[] = {
        get("/callback?code=abc"),
        get("/callback?code=abc&state=xyw"),
        get("/callback?state=xyz"),
        get("/callback?error=access_denied&state=xyz"),
        get("/favicon.ico?code=abc&state=xyz"),
        get("/", "X-Note: code=abc&state=xyz\r\n"),
        "POST /callback?code=abc&state=xyz HTTP/1.1\r\n\r\n",
        get("/callback/x?code=abc&state=xyz"),
        "code=abc&state=xyz\r\n\r\n",
    };
    // One receiver serves the whole list, so a refusal must leave it listening for the next
    // connection.
    for (const QByteArray& request : refused) {
        const QByteArray answer = exchange({request});
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 400 Bad Request\r\n")) << request.toStdString();
        EXPECT_TRUE(answer.contains("Cache-Control: no-store"));
    }
    EXPECT_EQ(codes.count(), 0);
    EXPECT_TRUE(server.isRunning());
}

TEST_F(RedirectReceiver, ReadsAHeadSplitOverReadsAndRefusesAnOversizedOne)
{
    const QByteArray head = get("/callback?code=abc&state=xyz");
    // The padding line alone is kMaxHeadBytes plus 9 bytes long. The rest of the request is valid,
    // so its size is the only ground for refusal.
    const QByteArray padding = "X-Pad: " + QByteArray(LocalServer::kMaxHeadBytes, 'p') + "\r\n";
    const QByteArray oversized = exchange({get("/callback?code=abc&state=xyz", padding)});
    EXPECT_TRUE(oversized.startsWith("HTTP/1.1 400")) << oversized.left(40).toStdString();
    EXPECT_EQ(codes.count(), 0);

    // The cuts fall inside the path and just before the state's value: "GET /call",
    // "back?code=abc&state=", then "xyz HTTP/1.1" and the rest.
    const QByteArray answer = exchange({head.left(9), head.mid(9, 20), head.mid(29)});
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes[0][0].toString(), "abc");
}

TEST_F(RedirectReceiver, ASecondCodeAfterTheFirstIsNotTaken)
{
    QTcpSocket early;
    early.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(early.waitForConnected(5000));
    early.write("GET /call");
    ASSERT_TRUE(
        testwait::pumpUntil("the partial head sent", [&] { return early.bytesToWrite() == 0; }));
    exchange({get("/callback?code=abc&state=xyz")});
    ASSERT_EQ(codes.count(), 1);
    // The connection opened before the first code was cut off unanswered.
    early.write("back?code=evil&state=xyz HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(testwait::pumpUntil("the early connection closed", [&] {
        return early.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_FALSE(early.readAll().contains("200"));
    // The late request carried the right state, so the count stays at one only because the
    // receiver had stopped.
    EXPECT_EQ(codes.count(), 1);
}

TEST_F(RedirectReceiver, StopAbortsAnOpenBrowserConnection)
{
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(browser.waitForConnected(5000));
    browser.write("GET /callback?co");
    ASSERT_TRUE(testwait::pumpUntil("the server holds a partial head",
                                    [&] { return browser.bytesToWrite() == 0; }));
    // Bytes gone from the client's buffer have only reached the system; this turn of the event
    // loop lets the server read them before the stop.
    QCoreApplication::processEvents();
    QSignalSpy stopped(&server, &LocalServer::serverStopped);
    server.stop();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(server.isRunning());
    EXPECT_TRUE(testwait::pumpUntil("the browser's connection dropped", [&] {
        return browser.state() == QAbstractSocket::UnconnectedState;
    }));
    server.stop();
    EXPECT_EQ(stopped.count(), 1) << "a second stop does nothing";
}

TEST_F(RedirectReceiver, StartWhileListeningKeepsThePortAndFiveTakenPortsFail)
{
    const quint16 port = server.serverPort();
    QSignalSpy errors(&server, &LocalServer::errorOccurred);
    EXPECT_FALSE(server.start(0));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), "Server is already running");
    EXPECT_EQ(server.serverPort(), port);

    // Six ports are one more than a start tries, so the tests below can tell the fifth try from a
    // sixth.
    HeldPorts taken(6);
    ASSERT_EQ(taken.held.size(), 6u);
    const quint16 first = taken.first;
    taken.held.back().reset(); // first + 5 is free
    LocalServer other;
    QSignalSpy otherErrors(&other, &LocalServer::errorOccurred);
    QSignalSpy started(&other, &LocalServer::serverStarted);
    // With first at 20000, this start tries 20000 to 20004, all held, and must give up before the
    // free 20005. Starting from 20001 reaches 20005 on its fifth try.
    EXPECT_FALSE(other.start(first));
    // One error stands for the whole failed start, not one for each port tried.
    ASSERT_EQ(otherErrors.count(), 1);
    EXPECT_TRUE(otherErrors[0][0].toString().startsWith("Failed to start server: "));
    EXPECT_TRUE(other.start(quint16(first + 1)));
    ASSERT_EQ(started.count(), 1);
    // The signal carries the port actually bound, not the one asked for.
    EXPECT_EQ(started[0][0].value<ushort>(), first + 5);
}

} // namespace
