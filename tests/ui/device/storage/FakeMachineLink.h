/*
 * The constructor scripts the replies and builds the controller without opening anything;
 * connect() then starts the listener, opens the link and pumps events until the initial sequence
 * has ended. The state manager and the user settings outlive the object, so its destructor clears
 * both for the next test.
 */
#pragma once
// The real machine controller over loopback TCP to the fake machine,
// answering the initial sequence as a Wi-Fi machine of `model` ("OV1, 2"
// for a camera model), with the video servers' port in the user settings.

#include "base/AppSettings.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <memory>
#include <string>

namespace videotest {

inline fakemachine::Frame machineFrame(uint8_t type, const std::string& text)
{
    return {type, fakemachine::Bytes(text.begin(), text.end())};
}

class FakeMachineLink
{
public:
    explicit FakeMachineLink(const std::string& model = "OV1, 2, 0")
    {
        constexpr uint8_t kStatus = 0x81;
        constexpr uint8_t kInfo = 0x90;
        CNCStateManager::getInstance().reset();
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.setReply("?", {machineFrame(kStatus, "<Idle|MPos:1,2,3|C:3,0,0,0>")});
            const std::string config = "# controller configuration\n";
            core.putFile("/sd/config.txt", fakemachine::Bytes(config.begin(), config.end()));
            core.setReply("model", {machineFrame(kInfo, "model = " + model)});
            core.setReply("version", {machineFrame(kInfo, "version = 1.4.2")});
            core.setReply("sn-get", {machineFrame(kInfo, "sn = AB-77")});
            core.setReply("sys-time",
                          {machineFrame(kInfo, "sys-time-data = 2024/05/01 08:00,120,3600")});
        });
        controller = std::make_unique<MachineController>();
        ConnectionManager::Timing timing;
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        // The slot writes into this object through the captured pointer, so the object must
        // outlive the controller.
        QObject::connect(controller.get(), &MachineController::initSequenceFinished,
                         [this](bool success, const QString&) { initDone = success ? 1 : -1; });
    }
    ~FakeMachineLink()
    {
        // The controller goes first, while the machine still runs and initDone still exists. The
        // shared state is reset after that, when this controller can no longer write to it.
        controller.reset();
        machine.stop();
        CNCStateManager::getInstance().reset();
        AppSettings::openConfig()->remove(QStringLiteral("Machine/videoPort"));
    }

    static void setVideoPort(quint16 port)
    {
        AppSettings::openConfig()->setValue(QStringLiteral("Machine/videoPort"), port);
    }

    testing::AssertionResult connect()
    {
        if (!machine.startTcp())
            return testing::AssertionFailure() << "the fake machine does not listen";
        if (!controller->open(ConnectionType::WiFi, "127.0.0.1:" + std::to_string(machine.port())))
            return testing::AssertionFailure() << "the controller cannot open the link";
        // A failed sequence ends the wait too, so success here means that the sequence is over.
        return testwait::pumpUntil("the initial sequence", [this] { return initDone != 0; });
    }

    fakemachine::FakeMachine machine;
    std::unique_ptr<MachineController> controller;
    // 0 while the sequence runs, 1 after success, -1 after failure.
    int initDone = 0;
};

} // namespace videotest
