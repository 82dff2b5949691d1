// The bridge controller with real services on their threads: which start
// requests it takes, how a new request replaces an idle service, that an
// upload under way is not disturbed, and when a received model reaches the
// window. Pages speak raw HTTP over loopback sockets.
//
// The controller is the program's single one, so each test leaves it
// without a service; the test that needs a program not yet ready must run
// in a fresh process, as CTest runs every test.
#include "cloud/LocalModelController.h"
#include "base/AppSettings.h"
#include "cloud/DownloadFolder.h"
#include "tests/base/LogCollector.h"
#include "tests/support/BridgePageClient.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using bridgepage::Answer;
using bridgepage::binaryStl;
using bridgepage::exchange;

class ModelUploadBridgeController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        controller->setServicePort(0);
    }
    void TearDown() override
    {
        controller->stopService();
        EXPECT_TRUE(
            testwait::pumpUntil("no service", [this] { return !controller->hasService(); }));
        controller->setMainWindow(nullptr);
    }

    // Asks for a start and waits until a service listens for `id`.
    bool startFor(const QString& id, const QString& token = "tok",
                  const QString& origin = "https%3A%2F%2Fshop.example.test")
    {
        controller->startUpload(1, id, token, origin);
        return testwait::pumpUntil("the service for " + id.toStdString(), [&] {
            return controller->listeningPort() != 0 && controller->lastRequestId() == id.trimmed();
        });
    }
    QByteArray status(const QByteArray& id, const QByteArray& origin = "https://shop.example.test")
    {
        return bridgepage::head("GET", "/bridge/v1/status?requestId=" + id,
                                controller->listeningPort(), origin);
    }
    QByteArray uploadHead(const QByteArray& id, qint64 length, int axes = 3,
                          const QByteArray& token = "tok")
    {
        return bridgepage::head(
            "POST",
            "/bridge/v1/files?requestId=" + id + "&axisCount=" + QByteArray::number(axes) +
                "&name=m.stl",
            controller->listeningPort(), "https://shop.example.test",
            {"Authorization: Bearer " + token, "Content-Length: " + QByteArray::number(length)});
    }

    LocalModelController* controller = LocalModelController::instance();
    QTemporaryDir home;
    RecordingOpener window;
};

TEST_F(ModelUploadBridgeController, StartRequestsThatStartNothing)
{
    LogCollector log;
    auto settings = AppSettings::openConfig();
    settings->setValue("Bridge/allowedOrigins", QStringList{"https://listed.example.test"});
    settings->sync();
    const int before = controller->acceptedRequests();
    struct Case
    {
        int version;
        const char* id;
        const char* token;
        const char* origin;
        const char* warning;
    };
    const Case cases[] = {
        {2, "r", "t", "https://listed.example.test", "unsupported protocolVersion"},
        {1, " ", "t", "https://listed.example.test", "requestId or token is empty"},
        {1, "r", "  ", "https://listed.example.test", "requestId or token is empty"},
        {1, "r", "t", "", "origin is not a bare"},
        {1, "r", "t", "https%3A%2F%2Flisted.example.test%0D%0AX-Injected%3A%201",
         "origin is not a bare"},
        {1, "r", "t", "https://listed.example.test/page", "origin is not a bare"},
        {1, "r", "t", "*", "origin is not a bare"},
        {1, "r", "t", "https://other.example.test", "origin is not allowed"},
    };
    for (const Case& c : cases) {
        controller->startUpload(c.version, c.id, c.token, c.origin);
        EXPECT_FALSE(controller->hasService()) << c.origin;
        EXPECT_TRUE(log.contains(c.warning)) << c.warning;
    }
    EXPECT_EQ(controller->acceptedRequests(), before);

    EXPECT_TRUE(startFor("listed", "secret-token", "https%3A%2F%2Flisted.example.test"));
    EXPECT_FALSE(log.text().contains("secret-token"));
}

TEST_F(ModelUploadBridgeController, ANewRequestReplacesAnIdleService)
{
    ASSERT_TRUE(startFor("first"));
    ASSERT_TRUE(startFor("second", "tok2", "https%3A%2F%2Fother.example.test"));
    const Answer old =
        exchange(controller->listeningPort(), {status("first", "https://other.example.test")});
    EXPECT_EQ(old.status, 403);
    EXPECT_TRUE(old.body.contains("requestId does not match"));
    const Answer now =
        exchange(controller->listeningPort(), {status("second", "https://other.example.test")});
    EXPECT_EQ(now.status, 200);
    // The percent-encoded origin of the start is the one answered.
    EXPECT_EQ(now.field("Access-Control-Allow-Origin"), "https://other.example.test");
    EXPECT_EQ(exchange(controller->listeningPort(), {status("second")}).status, 403);
}

TEST_F(ModelUploadBridgeController, AStartDuringAnUploadIsIgnored)
{
    controller->setMainWindow(&window);
    controller->setAppReady();
    ASSERT_TRUE(startFor("running"));
    const QByteArray model = binaryStl(2);
    bridgepage::Connection page(controller->listeningPort());
    page.send(uploadHead("running", model.size(), 4) + model.left(10));
    ASSERT_TRUE(testwait::pumpUntil("the upload under way",
                                    [this] { return controller->isUploadInProgress(); }));
    LogCollector log;
    const int before = controller->acceptedRequests();
    controller->startUpload(1, "intruder", "tok", "https://shop.example.test");
    EXPECT_TRUE(log.contains("ignore bridge/start, upload in progress"));
    EXPECT_EQ(controller->acceptedRequests(), before);
    EXPECT_EQ(controller->lastRequestId(), "running");
    page.send(model.mid(10));
    EXPECT_EQ(page.answer().status, 200);
    ASSERT_TRUE(testwait::pumpUntil("the model opened",
                                    [this] { return window.uploadedModels.size() == 1; }));
    EXPECT_EQ(window.uploadedModels[0].first, cloud::downloadFolder() + "/m.stl");
    EXPECT_EQ(window.uploadedModels[0].second, 1); // four axes
}

TEST_F(ModelUploadBridgeController, AModelWaitsUntilTheProgramIsReady)
{
    if (controller->isAppReady())
        GTEST_SKIP() << "needs a program that is not ready yet: run it in a process of its own";
    ASSERT_TRUE(startFor("cold"));
    const QByteArray model = binaryStl(1);
    EXPECT_EQ(
        exchange(controller->listeningPort(), {uploadHead("cold", model.size(), 4) + model}).status,
        200);
    ASSERT_TRUE(
        testwait::pumpUntil("the service's end", [this] { return !controller->hasService(); }));
    controller->setMainWindow(&window);
    EXPECT_TRUE(window.uploadedModels.isEmpty());
    controller->setAppReady();
    ASSERT_EQ(window.uploadedModels.size(), 1);
    EXPECT_EQ(window.uploadedModels[0], qMakePair(cloud::downloadFolder() + "/m.stl", 1));
    controller->setAppReady();
    EXPECT_EQ(window.uploadedModels.size(), 1);
}

TEST_F(ModelUploadBridgeController, AModelOfAnotherRequestIsDeletedNotOpened)
{
    controller->setMainWindow(&window);
    controller->setAppReady();
    ASSERT_TRUE(startFor("current"));
    QDir().mkpath(cloud::downloadFolder());
    const QString stray = cloud::downloadFolder() + "/stray.stl";
    QFile(stray).open(QIODevice::WriteOnly);
    LogCollector log;
    QMetaObject::invokeMethod(controller, "onModelFileReceived", Q_ARG(QString, "elsewhere"),
                              Q_ARG(QString, stray), Q_ARG(int, 3));
    EXPECT_FALSE(QFile::exists(stray));
    EXPECT_TRUE(log.contains("ignore mismatched requestId"));
    EXPECT_TRUE(window.uploadedModels.isEmpty());
}

} // namespace
