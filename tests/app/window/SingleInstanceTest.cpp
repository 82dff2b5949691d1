// One running copy per user: a second copy of the real program hands its
// argument to a first copy over the private channel, the requests read
// right, secrets stay out of both logs, and nobody else gets in.
#include "app/window/InstanceGuard.h"
#include "app/window/InstanceRequests.h"
#include "tests/base/LogCollector.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Names the channel inside the runtime folder: the stale socket test binds a file of this name
// there, and the lock file is this name plus ".lock". The second copy is the real program, so it
// finds the first copy only while both use the same key.
const char* const kKey = "com.tovrin.brenwick";

// The test process plays the first copy with an InstanceGuard of its own. The second copy is
// either the real program, started by runSecondCopy, or a bare local socket, driven by
// sendAndSettle. Each test gets fresh folders, so a copy running on the desktop is not reached.
class SingleInstance : public ::testing::Test
{
protected:
    // Runs the program as a second copy with `argument`; returns its output.
    QString runSecondCopy(const QString& argument, int* exitCode)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Must be the folder the test gave its guard, or the second copy would look for the
        // channel elsewhere.
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("HOME", home.path());
        // Lets the program start on a machine without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        // Error output joins standard output, so the checks for secrets read both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(BRENWICK_PROGRAM), {argument});
        // The first copy answers on this thread's event loop while the
        // second one waits for it.
        EXPECT_TRUE(testwait::pumpUntil("the second copy ended",
                                        [&] { return process.state() == QProcess::NotRunning; }));
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAll());
    }

    // Sends `pieces` over one connection, then a sentinel over another, and
    // waits for the sentinel: everything sent before it has been handled.
    void sendAndSettle(InstanceGuard& guard, const QList<QByteArray>& pieces)
    {
        // A new spy for each call starts at zero, so a test can call this more than once. The
        // pieces must not hold a logout message themselves, as the wait is for a count of exactly
        // one.
        QSignalSpy sentinel(&guard, &InstanceGuard::sigLogoutUserInfo);
        {
            // This scope ends the first connection before the sentinel's is opened.
            QLocalSocket socket;
            socket.connectToServer(guard.serverName());
            ASSERT_TRUE(socket.waitForConnected(5000));
            for (const QByteArray& piece : pieces) {
                socket.write(piece);
                // Each piece leaves in a write of its own instead of gathering in the socket's
                // buffer.
                ASSERT_TRUE(socket.waitForBytesWritten(5000));
            }
            socket.disconnectFromServer();
        }
        QLocalSocket last;
        last.connectToServer(guard.serverName());
        ASSERT_TRUE(last.waitForConnected(5000));
        // The logout message serves as sentinel because it has a signal of its own, which the
        // other requests do not raise.
        last.write(InstanceRequests::kLogoutMessage);
        last.waitForBytesWritten(5000);
        last.disconnectFromServer();
        ASSERT_TRUE(testwait::pumpUntil("the sentinel", [&] { return sentinel.count() == 1; }));
    }

    // As a fixture member it outlives the guards, which are locals of the test bodies.
    QTemporaryDir runtime; // made 0700, as a runtime folder is
    QTemporaryDir home;
};

TEST_F(SingleInstance, ASecondCopyHandsItsCallbackOverWholeWithoutLoggingIt)
{
    // Stands before the guard so that what the guard logs while starting is collected too.
    LogCollector log;
    InstanceGuard first(kKey, runtime.path());
    ASSERT_TRUE(first.isListening());
    EXPECT_FALSE(first.isRunning());
    // Connected before the second copy starts, because the message can arrive while runSecondCopy
    // is still pumping events.
    QSignalSpy codes(&first, &InstanceGuard::messageAvailable);
    int exitCode = -1;
    const QString output =
        runSecondCopy("brenwick://callback?code=SECRET&state=STATE77", &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The second copy may end before this side has read its message, so its exit alone is not
    // enough to go on.
    ASSERT_TRUE(testwait::pumpUntil("the callback", [&] { return codes.count() == 1; }));
    EXPECT_EQ(codes[0][0].toString(), "brenwick://callback?code=SECRET&state=STATE77");
    // Shows that output was really captured; otherwise the checks for missing secrets would pass
    // on an empty string.
    EXPECT_TRUE(output.contains("second start"));
    for (const char* secret : {"SECRET", "STATE77"}) {
        EXPECT_FALSE(output.contains(secret)) << output.toStdString();
        EXPECT_FALSE(log.contains(secret)) << log.text().toStdString();
    }
}

TEST_F(SingleInstance, ABridgeStartArrivesWholeAndItsTokenIsNeverLogged)
{
    LogCollector log;
    InstanceGuard first(kKey, runtime.path());
    QSignalSpy starts(&first, &InstanceGuard::sigLocalModelUpload);
    int exitCode = -1;
    const QString output = runSecondCopy(
        "brenwick://bridge/start?protocolVersion=1&requestId=r-7&token=TOKEN42&origin="
        "https%3A%2F%2Fshop.example.test",
        &exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(testwait::pumpUntil("the bridge start", [&] { return starts.count() == 1; }));
    EXPECT_EQ(starts[0][0].toInt(), 1);
    EXPECT_EQ(starts[0][1].toString(), "r-7");
    EXPECT_EQ(starts[0][2].toString(), "TOKEN42");
    EXPECT_EQ(starts[0][3].toString(), "https://shop.example.test");
    EXPECT_FALSE(output.contains("TOKEN42")) << output.toStdString();
    EXPECT_FALSE(log.contains("TOKEN42")) << log.text().toStdString();
    // The request id may be logged, and finding it proves that the log covers this request.
    EXPECT_TRUE(log.contains("r-7"));
}

TEST_F(SingleInstance, APlainPathGivenToASecondCopyIsNotForwarded)
{
    InstanceGuard first(kKey, runtime.path());
    QSignalSpy opens(&first, &InstanceGuard::sigOpenProject);
    QSignalSpy codes(&first, &InstanceGuard::messageAvailable);
    const QString path = home.filePath("plate.bwk");
    // Creates an empty file, so the path is not ignored merely for naming nothing.
    QFile(path).open(QIODevice::WriteOnly);
    // A path, a callback without a code and one with an empty code: messageForArgument turns all
    // three into an empty message.
    for (const QString& argument : {path, QStringLiteral("brenwick://callback"),
                                    QStringLiteral("brenwick://callback?code=")}) {
        int exitCode = -1;
        runSecondCopy(argument, &exitCode);
        EXPECT_EQ(exitCode, 0);
    }
    // With no pieces only the sentinel carries a message. Once it is handled, anything the second
    // copies had sent would have been counted, so the zeros below are final.
    sendAndSettle(first, {});
    EXPECT_EQ(opens.count(), 0);
    EXPECT_EQ(codes.count(), 0);
    // Another local client of this user may still ask for a file.
    sendAndSettle(first, {path.toUtf8()});
    // The same path is accepted when it comes straight over the socket, so the filtering is done
    // by the sending copy, not by the guard.
    EXPECT_EQ(opens.count(), 1);
}

TEST_F(SingleInstance, AMessageInPiecesArrivesOnceAndAnOversizedOneNever)
{
    InstanceGuard first(kKey, runtime.path());
    QSignalSpy opened(&first, &InstanceGuard::sigReceivedUrlAndName);
    QSignalSpy codes(&first, &InstanceGuard::messageAvailable);
    // The cuts fall before "&name" and inside the name's value, so a reader that took each piece
    // for a message would get neither item right.
    sendAndSettle(first, {"brenwick://open?url=https%3A%2F%2Ffiles.example.test%2Fa%20b.stl",
                          "&name=a%20b", ".stl"});
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toString(), "https://files.example.test/a b.stl");
    EXPECT_EQ(opened[0][1].toString(), "a b.stl");

    // One byte over the limit. The sentinel that follows also shows that the guard still serves
    // new connections afterwards.
    sendAndSettle(first, {QByteArray(InstanceGuard::kMaxMessageBytes + 1, 'x')});
    EXPECT_EQ(codes.count(), 0);
    // Still the one from the message in pieces above.
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(SingleInstance, AStaleSocketDoesNotStopTheNextFirstCopy)
{
    const QString name = runtime.filePath(kKey);
    // A socket file left behind by a copy that crashed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", qPrintable(name));
    // Binding creates the socket file, and closing the descriptor does not remove it. What remains
    // is a file with nobody listening behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));

    InstanceGuard first(kKey, runtime.path());
    EXPECT_TRUE(first.isListening());
    QSignalSpy logout(&first, &InstanceGuard::sigLogoutUserInfo);
    sendAndSettle(first, {});
    // Counts the sentinel itself, so the new guard not only listens but also receives.
    EXPECT_EQ(logout.count(), 1);
}

TEST_F(SingleInstance, OnlyAPrivateRuntimeFolderCarriesAChannel)
{
    // Mode 0705: the owner keeps full access, and read and search for others are enough to make
    // the folder unfit.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
    LogCollector log;
    InstanceGuard guard(kKey, runtime.path());
    EXPECT_FALSE(guard.isListening());
    EXPECT_FALSE(guard.isRunning());
    // The folder is turned down without leaving a lock file in it.
    EXPECT_FALSE(QFile::exists(runtime.filePath(QString(kKey) + ".lock")));
    EXPECT_TRUE(log.contains("runs without one"));
    EXPECT_FALSE(guard.sendMessage("x", 100));
}

TEST_F(SingleInstance, AnotherUserCannotReachTheChannel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing to user nobody needs root; this process cannot";
    InstanceGuard first(kKey, runtime.path());
    ASSERT_TRUE(first.isListening());
    const std::string name = first.serverName().toStdString();
    const std::string result = brenwick::test::runInChildProcess(
        [] {
            const passwd* nobody = ::getpwnam("nobody");
            // The group has to change first: once the user id is given up, the process may no
            // longer change its group.
            return nobody && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
        },
        "could not become nobody",
        [&name] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", name.c_str());
            // Any failed connect counts as refused, which is why the test first asserts that the
            // guard is listening.
            const bool connected =
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            ::close(fd);
            return std::string(connected ? "connected" : "refused");
        });
    // The child only hands back a word; the expectation is checked here in the parent, where the
    // test framework records it.
    EXPECT_EQ(result, "refused");
}

// The left column is the command-line argument, the right one the message to send; an empty
// message means nothing is sent. A callback needs a code that is not empty, wherever it stands in
// the query, and its escapes stay as they are (a%2Bb). Logout is replaced by the fixed logout
// message, and the scheme is matched by case.
TEST(InstanceRequestTables, ASecondCopySendsOnlyTheProgramsUrls)
{
    const std::pair<const char*, const char*> table[] = {
        {"brenwick://callback?code=abc", "brenwick://callback?code=abc"},
        {"brenwick://callback?state=1&code=a%2Bb", "brenwick://callback?state=1&code=a%2Bb"},
        {"brenwick://callback?state=1", ""},
        {"brenwick://callback", ""},
        {"brenwick://callback?code=", ""},
        {"brenwick://logout", "logout_brenwick_user"},
        {"brenwick://bridge/start?protocolVersion=1", "brenwick://bridge/start?protocolVersion=1"},
        {"brenwick://open?url=u&name=n", "brenwick://open?url=u&name=n"},
        {"/home/ada/plate.bwk", ""},
        {"BRENWICK://logout", ""},
        {"", ""},
    };
    for (const auto& [argument, message] : table)
        EXPECT_EQ(InstanceRequests::messageForArgument(argument), QString(message)) << argument;
}

TEST(InstanceRequestTables, BridgeStartsReadTheirItems)
{
    struct Case
    {
        const char* url;
        int version;
        const char* requestId;
        const char* token;
        const char* origin;
    };
    // A protocol version that is missing or not a number reads as -1, and other missing items read
    // as empty strings.
    const Case cases[] = {
        {"brenwick://bridge/start?protocolVersion=1&requestId=r&token=t&origin=o", 1, "r", "t",
         "o"},
        {"brenwick://bridge/start?requestId=r&token=t", -1, "r", "t", ""},
        {"brenwick://bridge/start?protocolVersion=abc", -1, "", "", ""},
        {"brenwick://bridge/start?protocolVersion=2&origin=http%3A%2F%2Fa", 2, "", "", "http://a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        InstanceRequests::BridgeStart start;
        // Parsing succeeds even when items are missing; only a URL that is not a bridge start is
        // turned down, as below.
        ASSERT_TRUE(InstanceRequests::parseBridgeStart(c.url, start));
        EXPECT_EQ(start.protocolVersion, c.version);
        EXPECT_EQ(start.requestId, c.requestId);
        EXPECT_EQ(start.token, c.token);
        EXPECT_EQ(start.origin, c.origin);
    }
    InstanceRequests::BridgeStart start;
    EXPECT_FALSE(InstanceRequests::parseBridgeStart("brenwick://open?url=x", start));

    QString url;
    QString name;
    InstanceRequests::parseOpen("brenwick://open?url=&name=", url, name);
    EXPECT_TRUE(url.isEmpty());
    EXPECT_TRUE(name.isEmpty());
}

TEST(InstanceRequestTables, LogFormsHideCodesStatesAndTokens)
{
    // The last entry is no known request at all: unrecognised text must not be echoed either,
    // since it could hold anything.
    for (const char* request :
         {"brenwick://callback?code=SECRET", "brenwick://callback?code=c&state=SECRET",
          "brenwick://bridge/start?token=SECRET&requestId=r", "SECRET"}) {
        const QString shown = InstanceRequests::forLog(request);
        EXPECT_FALSE(shown.contains("SECRET")) << request;
    }
    EXPECT_EQ(InstanceRequests::forLog("logout_brenwick_user"), "logout_brenwick_user");
    // Only the token is hidden; the request id stays readable so that a log can be followed.
    EXPECT_TRUE(InstanceRequests::forLog("brenwick://bridge/start?token=SECRET&requestId=r")
                    .contains("requestId=r"));
}

TEST_F(SingleInstance, FileOpenEventsBecomeTheirSignals)
{
    InstanceGuard guard(kKey, runtime.path());
    QSignalSpy codes(&guard, &InstanceGuard::messageAvailable);
    QSignalSpy logouts(&guard, &InstanceGuard::sigLogoutUserInfo);
    QSignalSpy starts(&guard, &InstanceGuard::sigLocalModelUpload);
    QSignalSpy opens(&guard, &InstanceGuard::sigReceivedUrlAndName);
    QSignalSpy files(&guard, &InstanceGuard::sigOpenProject);
    struct Case
    {
        QString url;
        QSignalSpy* spy;
    };
    // The space is escaped in the file URL and must be a plain space again in the path the signal
    // carries.
    const QString document = home.filePath("part one.stl");
    const Case cases[] = {
        {"brenwick://callback?code=c1&state=s1", &codes},
        {"brenwick://logout", &logouts},
        {"brenwick://bridge/start?protocolVersion=1&requestId=r&token=t&origin=o", &starts},
        {"brenwick://open?url=https%3A%2F%2Fx%2Fy.stl&name=y.stl", &opens},
        {QUrl::fromLocalFile(document).toString(), &files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The count is compared with its value before the event, and without pumping: the signal
        // must be raised inside handleFileOpenEvent.
        const int before = c.spy->count();
        QFileOpenEvent event{QUrl(c.url)};
        EXPECT_TRUE(guard.handleFileOpenEvent(&event));
        EXPECT_EQ(c.spy->count(), before + 1);
    }
    EXPECT_EQ(codes[0][0].toString(), "brenwick://callback?code=c1&state=s1");
    EXPECT_EQ(files[0][0].toString(), document);

    // A callback without a code is taken but hands nothing on.
    QFileOpenEvent noCode{QUrl("brenwick://callback")};
    EXPECT_TRUE(guard.handleFileOpenEvent(&noCode));
    // The one counted is the callback with code c1 from the table.
    EXPECT_EQ(codes.count(), 1);
}

} // namespace
