// A machine that goes away behind a bridge that still accepts connections,
// against the fake machine over loopback TCP behind a relay. Mid-upload,
// the page says at once what happened to the link, how far the file got
// and what the card holds, calls it a cancel only when the user cancelled,
// and the log says a repeated line once with its count. While the page
// reconnects to a bridge with no machine behind it, nothing that moves the
// machine looks usable, and the box at the end says what the tries found.

#include "machine/control/ConnectionManager.h"
#include "machine/protocol/Logger.h"
#include "machine/transfer/FileTransferManager.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/fakemachine/LoopbackRelay.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/FileStorageRequests.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace {

using namespace pageonfake;
using fakemachine::LoopbackRelay;
using testwait::pumpUntil;

// Bytes written through Qt's message channel while it lives, whichever
// thread writes them; the lines go on to the handler before it.
class LogGrowth
{
public:
    LogGrowth()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogGrowth::handle);
    }
    ~LogGrowth()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    size_t bytes() const { return m_bytes; }

private:
    static std::atomic<LogGrowth*>& current()
    {
        static std::atomic<LogGrowth*> growth{nullptr};
        return growth;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LogGrowth* growth = current();
        if (!growth)
            return;
        growth->m_bytes += size_t(text.toUtf8().size()) + 1;
        if (growth->m_previous)
            growth->m_previous(type, context, text);
    }
    std::atomic<size_t> m_bytes{0};
    QtMessageHandler m_previous = nullptr;
};

struct LossCase
{
    const char* name;
    LoopbackRelay::AfterMachineLoss after;
    double silenceLimit; // the engine's: only the link's loss can end the first case
    const char* said;
};

class UploadLossSaid : public DevicePageOnFake, public ::testing::WithParamInterface<LossCase>
{
protected:
    UploadLossSaid() { connectOnStart = false; }

    FileTransferManager* transfers() const { return link()->fileTransferManager(); }
    ConnectionManager* link() const { return page->machineController()->connectionManager(); }
    // Blocks of a file sent to the machine: data frames with bytes after
    // the sequence number (the start-up's download asks with bare ones).
    int blocksReceived()
    {
        return machine.withCore([](fakemachine::FakeMachineCore& core) {
            int blocks = 0;
            for (const fakemachine::RecordedFrame& f : core.received())
                blocks += f.frame.type == fakemachine::FakeMachineCore::FileData &&
                          f.frame.payload.size() > 4;
            return blocks;
        });
    }
    // Twenty blocks of 8192 bytes, the last one short.
    QString writeJob()
    {
        const QString path = dir.filePath(QStringLiteral("part.nc"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text;
        for (int i = 0; text.size() < 19 * 8192 + 100; ++i)
            text +=
                "G1 X" + QByteArray::number(i % 97) + " Y" + QByteArray::number(i % 89) + " F600\n";
        file.write(text.left(19 * 8192 + 100));
        return path;
    }

    QTemporaryDir dir;
    std::shared_ptr<ManualTimerClock> linkClock = std::make_shared<ManualTimerClock>();
};

} // namespace

TEST_P(UploadLossSaid, TheBoxNamesTheLossAndTheBlockAtOnceNeverACancel)
{
    const LossCase& c = GetParam();
    ASSERT_TRUE(machine.startTcp());
    LoopbackRelay relay(machine.port(), c.after);
    ASSERT_TRUE(relay.start());
    ASSERT_TRUE(connect(relay.port()));
    // From here the link's own times (reconnection, answer time) move only
    // when the test moves them: whatever the page says before that, it
    // says at once.
    link()->setClock(linkClock);
    transfers()->setUploadSilenceLimit(c.silenceLimit);
    machine.withCore([](fakemachine::FakeMachineCore& core) {
        core.setFileType("txt");
        core.setSilenceRetries(100000); // the machine never asks again by itself
        // The machine stops asking after the fifth block, and then goes away.
        core.setFaultPlan(fakemachine::FaultPlan().add(
            {fakemachine::Phase::UploadRequest, 5, -1, fakemachine::FaultKind::Silence, 0, {}}));
    });
    const LogGrowth log;
    QSignalSpy lostFor(link(), &ConnectionManager::reconnectFailed);
    boxes.boxes.clear();
    ASSERT_TRUE(page->fileRequests()->startUpload(writeJob(), QStringLiteral("/sd/gcodes/"),
                                                  QString(), UploadPurpose::StorageUpload));
    ASSERT_TRUE(pumpUntil("five blocks on the machine", [&] { return blocksReceived() == 5; }));
    machine.stop();
    ASSERT_TRUE(
        pumpUntil("the relay's loss of its machine", [&] { return relay.machineLosses() == 1; }));

    ASSERT_TRUE(pumpUntil("the outcome", [&] { return !asked().empty(); }));
    EXPECT_FALSE(link()->isTransferring());
    std::vector<ModalSeam::BoxRecord> shown = asked();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Upload Failed");
    const QString text = shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("File upload failed: %1.").arg(c.said)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QLatin1String("\"part.nc\" got as far as block 5 of 20 (40960 bytes, 25 %).")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("holds no complete copy of it at /sd/gcodes/part.nc")))
        << text.toStdString();

    // The reconnection that follows (the relay accepts, no machine answers)
    // runs its course; nothing on the way calls the loss a cancel.
    if (c.after == LoopbackRelay::AfterMachineLoss::DropClient) {
        ASSERT_TRUE(pumpUntil("the reconnection's end", [&] {
            linkClock->advance(100);
            return lostFor.count() > 0;
        }));
        EXPECT_GE(relay.clientsWithoutMachine(), 1) << "the bridge accepted again";
    }
    for (const ModalSeam::BoxRecord& box : asked()) {
        EXPECT_FALSE(box.title.contains(QLatin1String("cancel"), Qt::CaseInsensitive))
            << box.title.toStdString();
        EXPECT_FALSE(box.text.contains(QLatin1String("cancel"), Qt::CaseInsensitive))
            << box.text.toStdString();
    }
    Logger::flushRepeats();
    EXPECT_LT(log.bytes(), size_t(64 * 1024));
    relay.stop();
}

INSTANTIATE_TEST_SUITE_P(
    BridgeBehaviours, UploadLossSaid,
    ::testing::Values(LossCase{"Drops", LoopbackRelay::AfterMachineLoss::DropClient, 1e6,
                               "the link to the machine was lost"},
                      LossCase{"Holds", LoopbackRelay::AfterMachineLoss::HoldClient, 0.3,
                               "the machine stopped answering"}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

namespace {

class ReconnectToSilentBridge : public DevicePageOnFake
{
protected:
    ReconnectToSilentBridge() { connectOnStart = false; }
    ConnectionManager* link() const { return page->machineController()->connectionManager(); }
    QWidget* panelPart(const char* name) const
    {
        return page->controlPanel()->findChild<QWidget*>(QLatin1String(name));
    }
    QString writeJob()
    {
        const QString path = dir.filePath(QStringLiteral("square.nc"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("G90\nG0 X0 Y0 Z5\nG1 Z-1 F300\nG1 X20\nG1 Y20\nG0 Z5\n");
        return path;
    }

    QTemporaryDir dir;
    std::shared_ptr<ManualTimerClock> linkClock = std::make_shared<ManualTimerClock>();
};

} // namespace

TEST_F(ReconnectToSilentBridge, JogAndStartWaitForTheMachineAndTheBoxSaysNoneAnswers)
{
    ASSERT_TRUE(machine.startTcp());
    LoopbackRelay relay(machine.port());
    ASSERT_TRUE(relay.start());
    ASSERT_TRUE(connect(relay.port()));
    link()->setClock(linkClock);
    page->loadGCode(writeJob());
    QWidget* start = panelPart("btnTxtMain_Start_Progress");
    QWidget* jog = panelPart("widget_navigation");
    ASSERT_TRUE(start && jog);
    ASSERT_TRUE(pumpUntil("Start and the jog area in reach",
                          [&] { return start->isEnabled() && jog->isEnabled(); }));

    // The machine goes; the bridge drops the link, then takes the page's
    // next try and holds it open with nothing behind it.
    QSignalSpy gaveUp(link(), &ConnectionManager::reconnectFailed);
    boxes.boxes.clear();
    QSignalSpy lost(page->machineController(), &MachineController::disconnected);
    machine.stop();
    ASSERT_TRUE(pumpUntil("the page told of the loss", [&] { return lost.count() > 0; }));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(jog->isEnabled());
    ASSERT_TRUE(pumpUntil("a try the bridge accepts", [&] {
        linkClock->advance(100);
        return relay.clientsWithoutMachine() >= 1 && link()->isConnected();
    }));
    EXPECT_TRUE(link()->isReconnecting());
    EXPECT_FALSE(start->isEnabled()) << "Start while no machine answers";
    EXPECT_FALSE(jog->isEnabled()) << "the jog area while no machine answers";

    ASSERT_TRUE(pumpUntil("the tries' end", [&] {
        linkClock->advance(100);
        return gaveUp.count() > 0;
    }));
    const std::vector<ModalSeam::BoxRecord> shown = asked();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "Connection Failed");
    const QString address = QStringLiteral("127.0.0.1:%1").arg(relay.port());
    EXPECT_TRUE(shown.back().text.contains(
        address + QLatin1String(" accepts the connection, but no machine answers there")))
        << shown.back().text.toStdString();
    EXPECT_FALSE(shown.back().text.contains(QLatin1String("IP address")))
        << "the address answered: it is not the fault";

    // The tile says the whole word.
    QLabel* tile = page->identityPanel()->connectStateLabel();
    ASSERT_TRUE(pumpUntil("the tile laid out", [&] {
        return tile->isVisible() && tile->text() == QLatin1String("Reconnect Failed.");
    }));
    // Laid out as the next paint would find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GE(tile->contentsRect().width(), tile->fontMetrics().horizontalAdvance(tile->text()))
        << tile->text().toStdString();
    relay.stop();
}
