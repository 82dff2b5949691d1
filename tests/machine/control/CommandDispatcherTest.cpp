// The command dispatcher over a scripted connection: the exact frames, the
// reports of each send, the queue, the synchronous reply rule and the masked
// Wi-Fi password.
#include "machine/control/CommandDispatcher.h"
#include "machine/control/CommandLogText.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/machine/support/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <future>
#include <string>
#include <vector>

namespace {

using controller_test::Bytes;
using controller_test::ScriptedConnection;

// Runs a CommandDispatcher against a scripted connection and checks what leaves by three ways: the
// frames on the link, the commandExecuted and commandFailed signals, and the log. Text commands
// travel as packet type 0xA2, single characters as 0xA1 and transfer commands as 0xB0. Queued
// commands wait until processCommandQueue is called. A synchronous send blocks its caller until
// onRawDataReceived brings an acceptable reply or the time runs out, so the reply test sends from
// a second thread and feeds the data from its own.
class CommandDispatcherTest : public ::testing::Test
{
protected:
    CommandDispatcherTest()
    {
        machine_test::ensureCoreApplication();
        // Tests start on an open link; those about a closed one switch it off themselves.
        link.setConnected(true);
    }

    // Returns a copy taken inside with(), so later sends do not change the list a test already
    // holds.
    std::vector<Bytes> rawFrames()
    {
        return link.with([](ScriptedConnection::State& s) { return s.rawFrames; });
    }

    // The order of these members matters: the dispatcher is given the link's address and the spies
    // the dispatcher's, so each must be built after, and destroyed before, what it points to.
    ScriptedConnection link;
    CommandDispatcher dispatcher{&link};
    QSignalSpy executed{&dispatcher, &CommandDispatcher::commandExecuted};
    QSignalSpy failed{&dispatcher, &CommandDispatcher::commandFailed};
};

TEST_F(CommandDispatcherTest, ExactFramesOfATextCommandAndTheEmergencyStop)
{
    link_test::LogCapture log;
    dispatcher.executeCommand("G0 X1");
    dispatcher.estopCommand();

    // The third and fourth bytes give the number of bytes between them and the closing 0x55 0xAA:
    // 8 for the text command with its five characters, 4 for the stop with its single 0x18.
    const std::vector<Bytes> expected = {
        {0x86, 0x68, 0x00, 0x08, 0xA2, 'G', '0', ' ', 'X', '1', 0x84, 0x32, 0x55, 0xAA},
        {0x86, 0x68, 0x00, 0x04, 0xA1, 0x18, 0x61, 0xB6, 0x55, 0xAA},
    };
    EXPECT_EQ(rawFrames(), expected);
    EXPECT_TRUE(log.contains("[ERROR]") && log.contains("Emergency stop command executed"));
    ASSERT_EQ(executed.count(), 2);
    EXPECT_EQ(executed.at(0).at(0).toString(), "G0 X1");
}

TEST_F(CommandDispatcherTest, ShortcutsSendTheirCharactersAndCommands)
{
    dispatcher.feedholdCommand();
    dispatcher.cyclestartCommand();
    dispatcher.resetCommand();
    dispatcher.unlockCommand(true);
    dispatcher.homeCommand();
    // Payloads are picked by packet type, so each list shows the order within its own type and not
    // the order between the two.
    EXPECT_EQ(link.payloads(0xA1), (std::vector<std::string>{"!", "~"}));
    EXPECT_EQ(link.payloads(0xA2), (std::vector<std::string>{"reset", "$X", "$H"}));
}

TEST_F(CommandDispatcherTest, ClosedLinkReportsNotConnectedAndWritesNothing)
{
    link.setConnected(false);
    dispatcher.executeCommand("G0 X1");
    dispatcher.executeCommand("M3", true); // failures are reported even when quiet
    EXPECT_TRUE(rawFrames().empty());
    ASSERT_EQ(failed.count(), 2);
    // commandFailed carries the command text first and the reason second.
    EXPECT_EQ(failed.at(0).at(0).toString(), "G0 X1");
    EXPECT_EQ(failed.at(0).at(1).toString(), "Not connected to machine");
    EXPECT_EQ(executed.count(), 0);
}

TEST_F(CommandDispatcherTest, QuietSendsEchoNothingButFailedWritesAreReported)
{
    dispatcher.executeCommand("G0 X1", true);
    dispatcher.executeSingleCharCommand('?', true);
    // Both frames were written, so the missing commandExecuted signals come from the quiet flag
    // and not from a failed send.
    EXPECT_EQ(link.frames().size(), 2u);
    EXPECT_EQ(executed.count(), 0);

    // The link still counts as connected here and only the write fails, which gives a different
    // reason from that of a closed link.
    link.with([](ScriptedConnection::State& s) { s.sendResult = false; });
    dispatcher.executeCommand("G0 X2", true);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(1).toString(), "Send operation failed");
}

TEST_F(CommandDispatcherTest, EmptyCommandsAreDroppedWithAWarning)
{
    link_test::LogCapture log;
    dispatcher.executeCommand("");
    dispatcher.executeMultiCharCommand({});
    dispatcher.executeTransfileCommand("");
    EXPECT_TRUE(link.frames().empty());
    // An empty command is dropped without a commandFailed signal, so the log is the only place
    // where it shows.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(log.contains("[WARN]") && log.contains("Attempted to execute empty command"));
    EXPECT_TRUE(log.contains("Attempted to execute empty multi-char command"));
    EXPECT_TRUE(log.contains("Attempted to execute empty transfile command"));
}

TEST_F(CommandDispatcherTest, QueueSendsOneCommandPerCallInOrder)
{
    for (const char* c : {"G0 X1", "G0 X2", "G0 X3"})
        dispatcher.queueCommand(c);
    // Queueing alone sends nothing: after three commands are queued, this first call sends "G0 X1"
    // and leaves two.
    dispatcher.processCommandQueue();
    EXPECT_EQ(link.payloads(0xA2), std::vector<std::string>{"G0 X1"});
    EXPECT_EQ(dispatcher.queueSize(), 2u);
    dispatcher.processCommandQueue();
    dispatcher.processCommandQueue();
    dispatcher.processCommandQueue(); // empty: nothing more
    EXPECT_EQ(link.payloads(0xA2), (std::vector<std::string>{"G0 X1", "G0 X2", "G0 X3"}));

    dispatcher.queueCommand("G0 X4");
    dispatcher.clearCommandQueue();
    EXPECT_EQ(dispatcher.queueSize(), 0u);
}

TEST_F(CommandDispatcherTest, TransferCommandGetsOneLineFeedAndIsEscaped)
{
    dispatcher.executeTransfileCommand("upload /a.nc");
    dispatcher.executeTransfileCommand("upload /a.nc\n");
    // The line feed is added only where it is missing, and before escaping, so both calls must
    // produce this same payload.
    const std::string expected = dispatcher.escapeCommand("upload /a.nc\n");
    EXPECT_EQ(link.payloads(0xB0), (std::vector<std::string>{expected, expected}));
    // The machine's escape carries the space as 0x01.
    EXPECT_EQ(expected.rfind("upload\x01/a.nc", 0), 0u);
}

TEST_F(CommandDispatcherTest, ConfigGetReplyRule)
{
    // A reply that is never accepted leaves the synchronous send to time out.
    auto reply = std::async(std::launch::async,
                            [this] { return dispatcher.sendCommandSync("config-get x", 30000); });
    // The reply may be fed only once the send is waiting for it; data delivered earlier could be
    // missed and the send would run into its time limit.
    ASSERT_TRUE(
        testwait::pumpUntil("the synchronous send", [this] { return dispatcher.IsSendSyncCmd(); }));
    // For config-get, empty data and a plain "ok" do not end the wait. The text with the value
    // does, and it becomes the result.
    dispatcher.onRawDataReceived(QByteArray());
    dispatcher.onRawDataReceived("ok");
    dispatcher.onRawDataReceived("x is set to 5");
    dispatcher.onRawDataReceived("later text"); // the first accepted reply stays
    // get() blocks until the sending thread has returned, so the flag is read below only after the
    // send is over.
    EXPECT_EQ(reply.get(), "x is set to 5");
    EXPECT_FALSE(dispatcher.IsSendSyncCmd());
    EXPECT_EQ(link.count(0xA2, "config-get x"), 1);

    // Any data answers a command other than config-get.
    auto other = std::async(std::launch::async,
                            [this] { return dispatcher.sendCommandSync("version", 30000); });
    ASSERT_TRUE(
        testwait::pumpUntil("the synchronous send", [this] { return dispatcher.IsSendSyncCmd(); }));
    // The same "ok" that was passed over for config-get is accepted here as the whole answer.
    dispatcher.onRawDataReceived("ok");
    EXPECT_EQ(other.get(), "ok");
}

TEST_F(CommandDispatcherTest, SynchronousSendRefusalsAndTimeOut)
{
    EXPECT_EQ(dispatcher.sendCommandSync("", 50), "");
    EXPECT_EQ(dispatcher.sendCommandSync("config-get x", 50), ""); // nobody answers
    // The packet form reports a time-out the same way as the text form, with an empty result.
    EXPECT_EQ(dispatcher.sendPacketSync(0xA2, {1, 2}, 50), Bytes());
    link.setConnected(false);
    EXPECT_EQ(dispatcher.sendCommandSync("config-get x", 50), "");
    // Only the unanswered send above reached the link. The last call was refused because the link
    // was closed, so the count stays at 1.
    EXPECT_EQ(link.count(0xA2, "config-get x"), 1);
}

TEST_F(CommandDispatcherTest, WifiPasswordIsMaskedInReportsAndLogsButSentInFull)
{
    link_test::LogCapture log;
    const std::string command = "wlan Home s3cret -e";
    dispatcher.executeCommand(command);
    dispatcher.queueCommand(command);
    dispatcher.processCommandQueue();
    // The direct and the queued send went out over the open link; this third one takes the failure
    // path, whose report must be masked too.
    link.setConnected(false);
    dispatcher.executeCommand(command);

    // Masking touches only what is shown: the link received the full text twice.
    EXPECT_EQ(link.count(0xA2, command), 2);
    ASSERT_EQ(executed.count(), 2);
    EXPECT_EQ(executed.at(0).at(0).toString(), "wlan Home ****** -e");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "wlan Home ****** -e");
    // The capture has run since before the first send, so this covers the log lines of the direct,
    // queued and refused commands alike.
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST(CommandDispatcherLogText, OnlyTheJoinCommandsPasswordIsMasked)
{
    // The mask needs a wlan command with a network name and a password field before -e. "wlan -e"
    // has neither and "cat /a b -e" is another command, so both stay as they are. The mask is six
    // characters whatever the password's length.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wlan Home s3cret -e", "wlan Home ****** -e"},
        {"wlan connect Home s3cret -e", "wlan connect Home ****** -e"},
        {"wlan Home  -e", "wlan Home ****** -e"}, // an empty password still hides its length
        {"wlan -e", "wlan -e"},
        {"wlan -d disconnect", "wlan -d disconnect"},
        {"cat /a b -e", "cat /a b -e"},
        {"G0 X1", "G0 X1"},
    };
    for (const auto& [command, shown] : cases)
        EXPECT_EQ(commandLogText(command), shown) << command;
}

} // namespace
