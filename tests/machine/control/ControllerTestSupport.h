#pragma once
// Shared pieces of the machine-controller tests: a scripted connection in
// place of the connection manager, a private home, waits on the controller's
// own progress, and the controller's signals recorded on the test's thread.

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineConnection.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/PacketProcessor.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace controller_test {

using Bytes = std::vector<uint8_t>;
using testwait::pollUntil;
using testwait::pumpUntil;

// The initial sequence's timed steps follow the configuration download by
// at most 1000 ms, and the last of them arms one more 50 ms later. Runs the
// event loop past both, so that a test sees whatever of them was armed.
inline testing::AssertionResult pumpPastInitSteps()
{
    if (testing::AssertionResult steps = testwait::pumpPastTimers(1000); !steps)
        return steps;
    return testwait::pumpPastTimers(50);
}

// HOME points into a fresh folder and the standard paths are in test mode
// while it lives, so the controller's files of a test are its own.
class PrivateHome
{
public:
    PrivateHome() : m_oldHome(qgetenv("HOME"))
    {
        machine_test::ensureCoreApplication();
        qputenv("HOME", m_home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
    ~PrivateHome()
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", m_oldHome);
    }
    QString appData() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    QString appDataFile(const QString& name) const { return appData() + QLatin1Char('/') + name; }

private:
    QByteArray m_oldHome;
    QTemporaryDir m_home;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One frame the program sent.
struct SentFrame
{
    uint8_t type = 0;
    std::string payload;
};

// The link as the controller sees it, scripted by the test. Thread-safe:
// the controller's input/output thread reads it too. Downloads are recorded
// and answered by the test through the controller's transfer slots.
class ScriptedConnection : public MachineConnection
{
public:
    struct State
    {
        bool connected = false;
        bool openResult = true;
        bool xmodemActive = false;
        bool transferring = false;
        bool downloadResult = true;
        bool sendResult = true;
        std::vector<Bytes> rawFrames;
        std::vector<SentFrame> frames;
        Bytes inbox;
        int receiveCalls = 0;
        std::vector<std::pair<std::string, std::string>> downloads; // remote, local
        std::vector<bool> closes;
        std::string openedAddress;
    };

    // The input/output thread's passes so far: each pass asks first whether
    // a block transfer holds the link.
    int ioPasses() const { return m_ioPasses; }

    // The test keeps the returned pointer; the controller owns the object.
    static std::pair<std::unique_ptr<MachineConnection>, ScriptedConnection*> make()
    {
        auto owned = std::make_unique<ScriptedConnection>();
        ScriptedConnection* raw = owned.get();
        return {std::move(owned), raw};
    }

    template <typename Fn> auto with(Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return fn(m_state);
    }
    void setConnected(bool on)
    {
        with([&](State& s) { s.connected = on; });
    }
    std::vector<SentFrame> frames()
    {
        return with([](State& s) { return s.frames; });
    }
    // Sent payloads of one packet type.
    std::vector<std::string> payloads(uint8_t type)
    {
        std::vector<std::string> out;
        for (const SentFrame& f : frames())
            if (f.type == type)
                out.push_back(f.payload);
        return out;
    }
    int count(uint8_t type, const std::string& payload)
    {
        int n = 0;
        for (const std::string& p : payloads(type))
            n += p == payload;
        return n;
    }
    void clearFrames()
    {
        with([](State& s) {
            s.frames.clear();
            s.rawFrames.clear();
        });
    }
    void feed(const Bytes& bytes)
    {
        with([&](State& s) { s.inbox.insert(s.inbox.end(), bytes.begin(), bytes.end()); });
    }
    // What close(manual) does besides closing; the real manager reports
    // `disconnected` at this point.
    std::function<void()> onClose;

    bool open(ConnectionType, const std::string& address) override
    {
        return with([&](State& s) {
            s.openedAddress = address;
            s.connected = s.openResult;
            return s.openResult;
        });
    }
    bool connectToDevice(const DiscoveredDevice& device) override
    {
        return open(device.type, device.address);
    }
    void close(bool manual) override
    {
        const bool wasOpen = with([&](State& s) {
            s.closes.push_back(manual);
            return std::exchange(s.connected, false);
        });
        if (wasOpen && onClose)
            onClose();
    }
    bool isConnected() const override
    {
        std::lock_guard lock(m_mutex);
        return m_state.connected;
    }
    ConnectionType currentConnectionType() const override { return ConnectionType::WiFi; }
    bool send(const Bytes& frame) override
    {
        uint8_t type = 0;
        Bytes payload;
        PacketProcessor::parsePacket(frame, type, payload);
        return with([&](State& s) {
            if (!s.connected || !s.sendResult)
                return false;
            s.rawFrames.push_back(frame);
            s.frames.push_back({type, std::string(payload.begin(), payload.end())});
            return true;
        });
    }
    bool waitingForReceive() const override
    {
        std::lock_guard lock(m_mutex);
        return m_state.connected && !m_state.inbox.empty();
    }
    Bytes receive() override
    {
        return with([](State& s) {
            ++s.receiveCalls;
            return std::exchange(s.inbox, Bytes());
        });
    }
    void updateHeartbeatTime() override {}
    bool isXmodemActive() const override
    {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread())
            ++m_ioPasses;
        std::lock_guard lock(m_mutex);
        return m_state.xmodemActive;
    }
    bool isTransferring() const override
    {
        std::lock_guard lock(m_mutex);
        return m_state.transferring;
    }
    bool downloadFile(const QString& remotePath, const QString& localPath, const QString&) override
    {
        return with([&](State& s) {
            s.downloads.emplace_back(remotePath.toStdString(), localPath.toStdString());
            return s.downloadResult;
        });
    }

private:
    mutable std::mutex m_mutex;
    State m_state;
    mutable std::atomic<int> m_ioPasses{0};
};

// Waits until the input/output thread has run for `milliseconds` from now
// and finished the pass under way then, so that it has acted on every poll
// due within that time; `pump` turns this thread's event loop meanwhile. A
// pass lasts at least 9 ms (the 10 ms period less the fraction of a
// millisecond the worker does not sleep), so the passes themselves tell.
inline testing::AssertionResult ioRunsFor(const ScriptedConnection& link, int milliseconds,
                                          bool pump = true)
{
    const int target = link.ioPasses() + milliseconds / 9 + 3;
    const std::string what = std::to_string(milliseconds) + " ms of input/output passes";
    const auto done = [&] { return link.ioPasses() >= target; };
    return pump ? pumpUntil(what, done) : pollUntil(what, done);
}

// A frame from the machine, as the parser reads it.
inline Bytes machineFrame(uint8_t type, const std::string& text)
{
    return PacketProcessor::buildPacket(type, Bytes(text.begin(), text.end()));
}

// A controller over a scripted connection, with a fresh machine state and a
// private home; `disconnected` of the scripted link reaches onDisconnected.
struct ScriptedController
{
    ScriptedController()
    {
        CNCStateManager::getInstance().reset();
        auto [owned, raw] = ScriptedConnection::make();
        link = raw;
        controller = std::make_unique<MachineController>(nullptr, std::move(owned));
        // The unused connection manager need not wait long when it goes.
        ConnectionManager::Timing quick;
        quick.destructionSleepMs = 0;
        controller->connectionManager()->setTiming(quick);
        MachineController* c = controller.get();
        link->onClose = [c] { c->onDisconnected(); };
    }
    ~ScriptedController()
    {
        controller.reset();
        CNCStateManager::getInstance().reset();
    }

    PrivateHome home;
    ScriptedConnection* link = nullptr;
    std::unique_ptr<MachineController> controller;
};

// Opens the scripted link and answers the initial sequence up to its timed
// steps: the first status "<word|...|C:model,0,0,0>" (model number as the
// machine reports it: 2 LK1, 3 OV1, 6 DV1) arrives through the input/output
// thread, and the configuration download succeeds. False when the
// controller does not ask for what the sequence needs.
inline bool openAndAnswerFirstSteps(ScriptedController& f, int modelNumber,
                                    const std::string& word = "Idle")
{
    auto downloads = [&] {
        return f.link->with([](ScriptedConnection::State& s) { return s.downloads.size(); });
    };
    const size_t before = downloads();
    if (!f.controller->open(ConnectionType::WiFi, "127.0.0.1:1"))
        return false;
    f.link->feed(
        machineFrame(PacketProcessor::StatusReport,
                     "<" + word + "|MPos:0,0,0|C:" + std::to_string(modelNumber) + ",0,0,0>"));
    if (!pumpUntil("the configuration download", [&] { return downloads() == before + 1; }))
        return false;
    writeFile(f.home.appDataFile("ControllerConfig.txt"),
              "temperature_control.spindle.max_temp = 60\n");
    f.controller->onConnectionTransferFinished(DownloadSuccess, QString(), false);
    return true;
}

// Every initSequenceProgress and initSequenceFinished, in order.
struct SequenceRecorder
{
    explicit SequenceRecorder(MachineController& controller)
    {
        QObject::connect(
            &controller, &MachineController::initSequenceProgress, &context,
            [this](const QString& text, int value) { progress.emplace_back(text, value); });
        QObject::connect(
            &controller, &MachineController::initSequenceFinished, &context,
            [this](bool success, const QString& text) { results.emplace_back(success, text); });
    }
    std::vector<int> values() const
    {
        std::vector<int> out;
        for (const auto& p : progress)
            out.push_back(p.second);
        return out;
    }

    std::vector<std::pair<QString, int>> progress;
    std::vector<std::pair<bool, QString>> results;
    QObject context;
};

// Console lines the controller emits.
struct ConsoleRecorder
{
    explicit ConsoleRecorder(MachineController& controller)
    {
        QObject::connect(
            &controller, &MachineController::sigAppendMdiLog, &context,
            [this](const QString& text, MdiLogType type) { lines.emplace_back(text, type); });
    }
    bool has(const QString& text, MdiLogType type) const
    {
        for (const auto& l : lines)
            if (l.first == text && l.second == type)
                return true;
        return false;
    }
    bool mentions(const QString& part) const
    {
        for (const auto& l : lines)
            if (l.first.contains(part))
                return true;
        return false;
    }

    std::vector<std::pair<QString, MdiLogType>> lines;
    QObject context;
};

} // namespace controller_test
