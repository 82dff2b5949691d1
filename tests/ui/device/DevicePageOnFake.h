#pragma once
// A Device page connected to the fake machine over loopback TCP, with the
// page's delayed steps on a test clock, and the means to have the machine
// report a state and to look at what it received.

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/support/FakeMachineRecord.h"
#include "tests/support/FakeUiClock.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/ui/device/StatusShowsReport.h"
#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/ControlWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pageonfake {

inline fakemachine::Frame textFrame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

// A status line of the fake: state word, model (C group) and extra groups.
inline std::string statusLine(const std::string& word, int model, const std::string& extra = {})
{
    return "<" + word + "|MPos:0,0,0,0|WPos:0,0,0,0|C:" + std::to_string(model) + ",0,0,0" + extra +
           ">";
}

constexpr int kOv1 = 3;    // model code 2
constexpr int kDv1Atc = 5; // model code 5, the tool changer
constexpr int kQb1 = 1;    // model code 0
constexpr int kLk1 = 2;    // model code 1, restarts slowly
constexpr int kDv1 = 6;    // model code 6

class DevicePageOnFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        fakemachine::giveProjectTheMachinesZ();
        machine.withCore([](fakemachine::FakeMachineCore& core) {
            const std::string config = "wifi.machine_name = Lathe\n";
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
            core.setReply("sn-get", {textFrame(0x90, "sn = AB")});
            core.setReply("model", {textFrame(0x90, "model = OV1,3,0")});
            core.setReply("version", {textFrame(0x90, "version = 1.4.2")});
        });
        setReply(statusLine("Idle", kOv1));
        page = std::make_unique<ControlWidget>();
        page->setClock(clock);
        page->resize(1000, 700);
        page->show();
        MachineController* controller = page->machineController();
        ConnectionManager::Timing timing = controller->connectionManager()->timing();
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        if (connectOnStart) {
            ASSERT_TRUE(connect());
        }
    }
    void TearDown() override
    {
        page.reset();
        machine.stop();
        CNCStateManager::getInstance().reset();
        ProjectManager::getInstance().resetProjectInfo();
    }

    // To the fake, or to whatever listens at `port` in front of it.
    ::testing::AssertionResult connect(uint16_t port = 0)
    {
        if (machine.port() == 0 && !machine.startTcp())
            return ::testing::AssertionFailure() << "the fake does not listen";
        QSignalSpy started(page->machineController(), &MachineController::initSequenceFinished);
        if (!page->sltConnectDev(QStringLiteral("127.0.0.1:%1").arg(port ? port : machine.port()),
                                 ConnectionType::WiFi, QStringLiteral("Shop")))
            return ::testing::AssertionFailure() << "the link did not open";
        if (auto waited = testwait::pumpUntil("the start-up", [&] { return started.count() > 0; });
            !waited)
            return waited;
        if (!started.at(0).at(0).toBool())
            return ::testing::AssertionFailure() << started.at(0).at(1).toString().toStdString();
        return ::testing::AssertionSuccess();
    }
    void setReply(const std::string& line)
    {
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.setReply("?", {textFrame(0x81, line)});
        });
    }
    // The machine reports `line` (also as its answer to the page's polls)
    // and the page has taken `count` reports of it since. Answers to earlier
    // polls, still on their way, do not count.
    ::testing::AssertionResult report(const std::string& line, int count = 1)
    {
        setReply(line);
        int shown = 0;
        const QMetaObject::Connection counting =
            QObject::connect(page->machineController(), &MachineController::sigStatusDataReceived,
                             [&](const CNCStatus& status) { shown += showsReport(status, line); });
        for (int i = 0; i < count; ++i)
            machine.push(textFrame(0x81, line));
        const ::testing::AssertionResult waited =
            testwait::pumpUntil("the reports of " + line, [&] { return shown >= count; });
        QObject::disconnect(counting);
        return waited;
    }
    QList<BlockingConfirmDialog*> openDialogs() const
    {
        QList<BlockingConfirmDialog*> open;
        for (BlockingConfirmDialog* d : page->findChildren<BlockingConfirmDialog*>())
            if (d->isVisible())
                open.append(d);
        return open;
    }
    BlockingConfirmDialog* onlyDialog() const
    {
        const QList<BlockingConfirmDialog*> open = openDialogs();
        return open.size() == 1 ? open.front() : nullptr;
    }
    bool machineGotLine(const std::string& line) const
    {
        const std::vector<std::string> lines = machine.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    ::testing::AssertionResult waitForLine(const std::string& line)
    {
        return testwait::pumpUntil(line, [&] { return machineGotLine(line); });
    }
    // The boxes the page asked, without the preview's busy dialog, which
    // only shows where a GL context exists.
    std::vector<ModalSeam::BoxRecord> asked() const
    {
        std::vector<ModalSeam::BoxRecord> kept;
        for (const ModalSeam::BoxRecord& box : boxes.boxes)
            if (box.title != QLatin1String("Loading..."))
                kept.push_back(box);
        return kept;
    }
    void click(QPushButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    bool connectOnStart = true;
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
    ModalScript boxes;
    fakemachine::FakeMachine machine;
    std::unique_ptr<ControlWidget> page;
};

} // namespace pageonfake
