// The web hand-offs end to end: a second copy of the built program hands
// the first one (this process, with the real single-instance object, login
// manager, downloader and bridge controller wired as start-up wires them)
// the addresses a web page opens; a window stand-in records what reaches
// its two slots. The cloud's file host and the page are fakes on loopback.
#include "app/window/SingleApplication.h"
#include "app/window/WebHandoffWiring.h"
#include "base/AppSettings.h"
#include "cloud/DownloadFolder.h"
#include "cloud/LocalModelController.h"
#include "tests/base/LogCollector.h"
#include "tests/support/BridgePageClient.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakecloud/FakeFileServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const kKey = "com.tovrin.brenwick";
const char* const kToken = "ROAD-TOKEN-5f1e";

// Both tests share process-wide state: the environment, the LocalModelController singleton and the
// window attached to the wiring. SetUp and TearDown therefore have to undo each other completely,
// or the second test starts with the first one's service or window. A fatal failure in SetUp skips
// the test body, but TearDown still runs.
class WebHandoffRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && runtime.isValid());
        // Has to come before the application object and any settings are made. The XDG variables
        // take precedence over HOME, so leaving them set could send settings and downloads to the
        // real user's folders.
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        // Qt's application classes keep argc by reference and go on using argv, so both must
        // outlive this function; app lives until TearDown.
        static int argc = 1;
        static char program[] = "brenwick";
        static char* argv[] = {program, nullptr};
        app = std::make_unique<SingleApplication>(argc, argv, QString::fromLatin1(kKey),
                                                  runtime.path());
        // The runtime folder is new for each test, so this process must come up as the first
        // instance and listen; otherwise the second copies would have nobody to hand their address
        // to.
        ASSERT_FALSE(app->isRunning());
        ASSERT_TRUE(app->instanceGuard()->isListening());
        WebHandoffWiring::connectAccountServices(*app);
        window = std::make_unique<RecordingOpener>();
        WebHandoffWiring::attachWindow(window.get());
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The bridge
        // test reads the real one from listeningPort().
        LocalModelController::instance()->setServicePort(0);
        LocalModelController::instance()->setAppReady();
        files = std::make_unique<fakecloud::FakeFileServer>();
    }
    void TearDown() override
    {
        // The service ends asynchronously, so events are pumped while the application object still
        // exists. The window is detached before it is destroyed, which keeps the wiring from
        // holding a dangling pointer.
        LocalModelController::instance()->stopService();
        EXPECT_TRUE(testwait::pumpUntil(
            "no service", [] { return !LocalModelController::instance()->hasService(); }));
        WebHandoffWiring::attachWindow(nullptr);
        files.reset();
        window.reset();
        app.reset();
    }

    static void listHosts(const QStringList& hosts)
    {
        auto settings = AppSettings::openConfig();
        settings->setValue("Cloud/downloadHosts", hosts);
        // Writes the list out at once, so a settings object opened later for the next hand-off
        // reads the new hosts.
        settings->sync();
    }

    // Runs the built program as a second copy with `argument`; its output.
    QString runSecondCopy(const QString& argument)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The same runtime folder is what lets the second copy find this process; with another one
        // it would start as a first instance and not exit.
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        // Error output is merged in, so the token check on the returned text covers both channels.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(BRENWICK_PROGRAM), {argument});
        // Waits by pumping events: QProcess::waitForFinished would block this thread, and the
        // listening instance that must answer the second copy lives on it.
        EXPECT_TRUE(testwait::pumpUntil("the second copy ended",
                                        [&] { return process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAll());
    }

    QString openAddress(const QByteArray& path, const QString& name) const
    {
        // Each value is encoded by itself so that its own reserved characters cannot split the
        // outer query: "../plate.bwk" travels as "..%2Fplate.bwk".
        return "brenwick://open?url=" +
               QString::fromLatin1(QUrl::toPercentEncoding(files->url(path).toString())) +
               "&name=" + QString::fromLatin1(QUrl::toPercentEncoding(name));
    }

    QTemporaryDir home;
    QTemporaryDir runtime; // 0700, as a runtime folder is
    std::unique_ptr<SingleApplication> app;
    std::unique_ptr<RecordingOpener> window;
    std::unique_ptr<fakecloud::FakeFileServer> files;
    ModalScript script;
};

TEST_F(WebHandoffRoad, AnOpenAddressFromASecondCopyReachesTheOpenerWhole)
{
    const QByteArray project(250000, 'B');
    files->serve("/files/plate.bwk", project);
    listHosts({"127.0.0.1"});
    runSecondCopy(openAddress("/files/plate.bwk", "../plate.bwk"));
    ASSERT_TRUE(testwait::pumpUntil("the project opened",
                                    [this] { return window->openedProjects.size() == 1; }));
    const QString path = window->openedProjects[0];
    // The name was sent as "../plate.bwk"; the file must land directly in the download folder,
    // with the step upwards dropped.
    EXPECT_EQ(path, cloud::downloadFolder() + "/plate.bwk");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), project);
    EXPECT_TRUE(script.boxes.empty());

    // Not listed any more: asked, and the closed box fetches nothing.
    listHosts({});
    const int before = files->requests();
    runSecondCopy(openAddress("/files/plate.bwk", "plate.bwk"));
    ASSERT_TRUE(testwait::pumpUntil("the question", [this] { return !script.boxes.empty(); }));
    EXPECT_TRUE(script.boxes[0].text.contains("127.0.0.1"));
    EXPECT_EQ(files->requests(), before);
    EXPECT_EQ(window->openedProjects.size(), 1);
    // plate.bwk is still there from the first download, so a wrongly fetched second one would show
    // under a numbered name.
    EXPECT_FALSE(QFile::exists(cloud::downloadFolder() + "/plate(1).bwk"));

    // A file the host does not have is told, and nothing opens.
    listHosts({"127.0.0.1"});
    runSecondCopy(openAddress("/files/gone.bwk", "gone.bwk"));
    // The box list is never cleared: the host question is still entry 0, so the error is the
    // second box, at index 1.
    ASSERT_TRUE(testwait::pumpUntil("the error", [this] { return script.boxes.size() == 2; }));
    EXPECT_TRUE(script.boxes[1].text.startsWith("Download Error: "))
        << script.boxes[1].text.toStdString();
    EXPECT_EQ(window->openedProjects.size(), 1);
    EXPECT_FALSE(QFile::exists(cloud::downloadFolder() + "/gone.bwk"));
}

TEST_F(WebHandoffRoad, ABridgeStartFromASecondCopyTakesThePagesModel)
{
    // Collects from before the hand-off, so lines logged while the start address is handled are
    // searched for the token too.
    LogCollector log;
    LocalModelController* controller = LocalModelController::instance();
    const QString output = runSecondCopy(
        QStringLiteral("brenwick://bridge/start?protocolVersion=1&requestId=road-1&token=%1"
                       "&origin=https%3A%2F%2Fshop.example.test")
            .arg(kToken));
    ASSERT_TRUE(
        testwait::pumpUntil("the bridge", [&] { return controller->listeningPort() != 0; }));
    const quint16 port = controller->listeningPort();

    const QByteArray model = bridgepage::binaryStl(12);
    // The body's size is stated twice, in the query and in Content-Length, both taken from the
    // model. Only the origin varies, so a different answer can only come from that.
    auto post = [&](const QByteArray& origin) {
        return bridgepage::head(
                   "POST",
                   "/bridge/v1/files?requestId=road-1&axisCount=3&name=bracket.stl&size=" +
                       QByteArray::number(model.size()),
                   port, origin,
                   {"Authorization: Bearer " + QByteArray(kToken),
                    "Content-Type: application/octet-stream",
                    "Content-Length: " + QByteArray::number(model.size())}) +
               model;
    };
    // Another site's page with the same token is refused and opens nothing.
    const bridgepage::Answer foreign =
        bridgepage::exchange(port, {post("https://evil.example.test")});
    EXPECT_EQ(foreign.status, 403);
    // Passes when the header is absent or names the shop's origin; "*" or the foreign origin would
    // fail.
    EXPECT_FALSE(foreign.hasField("Access-Control-Allow-Origin") &&
                 foreign.field("Access-Control-Allow-Origin") != "https://shop.example.test");

    // The page: its pre-flight, the status, then the upload.
    const bridgepage::Answer preflight = bridgepage::exchange(
        port, {bridgepage::head("OPTIONS", "/bridge/v1/files", port, "https://shop.example.test",
                                {"Access-Control-Request-Method: POST",
                                 "Access-Control-Request-Headers: authorization"})});
    // A browser sends this request by itself, without the token, before a cross-origin POST
    // carrying Authorization, and withholds the upload unless the answer allows its origin.
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.field("Access-Control-Allow-Origin"), "https://shop.example.test");
    EXPECT_EQ(
        bridgepage::exchange(port, {bridgepage::head("GET", "/bridge/v1/status?requestId=road-1",
                                                     port, "https://shop.example.test")})
            .status,
        200);
    // Nothing has been offered yet, so the single model awaited below can only be the page's own
    // upload.
    EXPECT_TRUE(window->uploadedModels.isEmpty());
    const bridgepage::Answer uploaded =
        bridgepage::exchange(port, {post("https://shop.example.test")});
    EXPECT_EQ(uploaded.status, 200) << uploaded.raw.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(uploaded.body).object().value("size").toInt(), model.size());
    ASSERT_TRUE(testwait::pumpUntil("the model offered",
                                    [this] { return window->uploadedModels.size() == 1; }));
    EXPECT_EQ(window->uploadedModels[0], qMakePair(cloud::downloadFolder() + "/bracket.stl", 0));
    QFile stored(window->uploadedModels[0].first);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), model);
    EXPECT_TRUE(window->openedProjects.isEmpty());

    // Finding the request id shows that the collector did capture the bridge's lines; without it,
    // the token's absence would prove nothing.
    EXPECT_TRUE(log.contains("road-1"));
    EXPECT_FALSE(log.text().contains(kToken)) << log.text().toStdString();
    EXPECT_FALSE(output.contains(kToken)) << output.toStdString();
}

} // namespace
