// Motion and probing commands through the whole controller to the fake
// machine, over loopback TCP and a pseudo terminal: what the machine
// receives is exactly the lines the managers built.
#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace controller_test;
using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;

// Passed as the test parameter: open() branches on it, and the suite below is instantiated with
// both values, so a test body here runs once over each link.
enum class CommandLinkKind { Tcp, Pty };

// The text is copied byte for byte, with no terminator or line ending added. The type byte tells a
// 0x81 status report from a 0x90 information line.
Frame machineText(uint8_t type, const std::string& text)
{
    return {type, Bytes(text.begin(), text.end())};
}

class MachineSessionCommands : public ::testing::TestWithParam<CommandLinkKind>
{
protected:
    // The replies are scripted before open() starts the machine, so the first poll and the first
    // question already find an answer.
    MachineSessionCommands()
    {
        // The state manager is one instance for the whole process; without the reset a test would
        // start with values left by the one before it.
        CNCStateManager::getInstance().reset();
        machine.withCore([](FakeMachineCore& core) {
            core.setReply("?", {machineText(0x81, "<Idle|MPos:0,0,0|C:3,0,0,0>")});
            const std::string config = "# controller configuration\n";
            core.putFile("/sd/config.txt", Bytes(config.begin(), config.end()));
            core.setReply("sn-get", {machineText(0x90, "sn = AB")});
        });
        controller = std::make_unique<MachineController>();
        ConnectionManager::Timing timing;
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        // Attached before open(), so that no step or result of the sequence goes unrecorded.
        sequence = std::make_unique<SequenceRecorder>(*controller);
    }
    ~MachineSessionCommands() override
    {
        // The controller goes first, so that it can no longer write into the shared state once
        // that has been reset.
        controller.reset();
        CNCStateManager::getInstance().reset();
    }

    // The && matters: the port or the terminal's path is asked for after the machine has started,
    // and a failed start returns false without an attempt to connect.
    bool open()
    {
        if (GetParam() == CommandLinkKind::Tcp)
            return machine.startTcp() &&
                   controller->open(ConnectionType::WiFi,
                                    "127.0.0.1:" + std::to_string(machine.port()));
        return machine.startPty() &&
               controller->open(ConnectionType::SerialPort, machine.ptyPath());
    }

    // What the machine received after the first `skip` lines, the polls left out.
    std::vector<std::string> commandsAfter(size_t skip) const
    {
        // Works on a copy, so lines arriving meanwhile don't disturb the loop. A `skip` beyond the
        // end gives an empty result.
        const std::vector<std::string> all = machine.lines();
        std::vector<std::string> out;
        for (size_t i = skip; i < all.size(); ++i)
            if (all[i] != "?" && all[i] != "diagnose")
                out.push_back(all[i]);
        return out;
    }

    PrivateHome home;
    FakeMachine machine;
    std::unique_ptr<MachineController> controller;
    std::unique_ptr<SequenceRecorder> sequence;
};

TEST_P(MachineSessionCommands, JogGoToAndZProbeReachTheMachineAsBuilt)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(pumpUntil("the sequence's result", [&] { return !sequence->results.empty(); }));
    // The sequence's last command has reached the machine.
    ASSERT_TRUE(machine.waitFor([](const FakeMachineCore& core) {
        const std::vector<std::string> lines = core.lines();
        return std::find(lines.begin(), lines.end(), "ftype") != lines.end();
    }));
    // Taken once "ftype" has arrived, so the sequence's own lines fall before this mark and stay
    // out of the comparison below.
    const size_t before = machine.lines().size();

    MotionController* motion = controller->motionController();
    AdvancedProcessingManager* probing = controller->advancedProcessingManager();
    ASSERT_NE(motion, nullptr);
    ASSERT_NE(probing, nullptr);
    motion->jog(std::string("X-"), 1, false);
    motion->gotoPosition(10, 20, 15, false);
    probing->zProbeCommand(20, 1.5, false);

    // The jog gives three lines: relative mode, the move, absolute mode again. The comparison is
    // exact, so the six decimals of the jog and the newline inside the last entry count too.
    const std::vector<std::string> expected{"G91", "G0 X-1.000000", "G90",
                                            "G90 G1 X10 Y20 Z15 F1000.000",
                                            "M494 X0 Y0 C20.000 D1.500\n"};
    // A last command of the test's own: whatever the controller sent before
    // it has reached the machine when it has.
    ASSERT_TRUE(controller->executeCommand("M115", true));
    // The search starts at the mark, so an earlier "M115" would not end the wait. The std::min
    // keeps the start iterator within the vector.
    ASSERT_TRUE(machine.waitFor([&](const FakeMachineCore& core) {
        const std::vector<std::string> lines = core.lines();
        return std::find(lines.begin() + long(std::min(before, lines.size())), lines.end(),
                         "M115") != lines.end();
    }));
    std::vector<std::string> withMarker = expected;
    withMarker.push_back("M115");
    // Equality of the whole list also catches an extra, missing or reordered line, apart from the
    // two poll texts that commandsAfter() drops.
    EXPECT_EQ(commandsAfter(before), withMarker);
}

INSTANTIATE_TEST_SUITE_P(Links, MachineSessionCommands,
                         ::testing::Values(CommandLinkKind::Tcp, CommandLinkKind::Pty),
                         [](const ::testing::TestParamInfo<CommandLinkKind>& info) {
                             return info.param == CommandLinkKind::Tcp ? std::string("Tcp")
                                                                       : std::string("Pty");
                         });

} // namespace
