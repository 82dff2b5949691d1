// The fake machine's play state, through its core's bytes: the reports of
// a job that runs, is suspended and resumed, and ends by "abort", by the
// stop character or at its last line.
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fakemachine;

class FakePlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scripted answer to "?". With no job it comes back word for word; a job swaps the
        // state word and appends its own fields before the closing bracket.
        const std::string idle = "<Idle|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0>";
        core.setReply("?", {{0x81, Bytes(idle.begin(), idle.end())}});
    }
    // The reports the core answers to one command.
    std::string ask(uint8_t type, const std::string& text)
    {
        const Bytes bytes = encodeFrame(type, text);
        std::string answered;
        // Each emission gets a fresh decoder, so a frame counts only if it lies whole within one
        // emission. The texts of several frames are run together.
        for (const Emission& e : core.onBytes(bytes.data(), bytes.size())) {
            FrameDecoder decoder;
            decoder.feed(e.bytes.data(), e.bytes.size());
            Frame frame;
            while (decoder.next(frame))
                answered += frame.text();
        }
        return answered;
    }
    std::string status() { return ask(FakeMachineCore::RealtimeChar, "?"); }

    FakeMachineCore core;
};

} // namespace

TEST_F(FakePlay, AJobRisesIsSuspendedResumedAndAborted)
{
    EXPECT_EQ(status(), "<Idle|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0>");
    PlayPlan plan;
    plan.firstLine = 4;
    plan.lastLine = 40;
    plan.linesPerReport = 3;
    core.startPlay(plan);
    // The first report carries firstLine itself, 4; the step of linesPerReport shows from the
    // second on, 4 + 3 = 7.
    EXPECT_EQ(status(), "<Run|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0|F:1200,1200,100|"
                        "S:12000,12000,100|P:4,0,0|E:0,0,0,2048,8192>");
    EXPECT_NE(status().find("|P:7,0,0|"), std::string::npos);

    EXPECT_EQ(ask(FakeMachineCore::TextCommand, "suspend"), "");
    // Kept in a variable because each "?" to a running job moves it on, and both checks below must
    // read the same report.
    const std::string held = status();
    EXPECT_EQ(held.rfind("<Pause|", 0), 0u) << held;
    EXPECT_NE(held.find("|P:7,0,0|"), std::string::npos) << "the line stands";
    ask(FakeMachineCore::TextCommand, "resume");
    EXPECT_NE(status().find("<Run|"), std::string::npos);
    // The reports went 4, 7, then 7 again while held, so the one after the resume makes it 10.
    // Reading line() asks for no report and moves nothing.
    EXPECT_EQ(core.play().line(), 10);

    ask(FakeMachineCore::TextCommand, "abort");
    EXPECT_FALSE(core.play().active());
    EXPECT_EQ(status().rfind("<Idle|", 0), 0u);
}

TEST_F(FakePlay, TheStopCharacterAndTheLastLineEndTheJob)
{
    PlayPlan plan;
    plan.firstLine = 1;
    plan.lastLine = 2;
    core.startPlay(plan);
    status();
    EXPECT_NE(status().find("|P:2,0,0|"), std::string::npos) << "the last line is reported";
    // The report of the last line ends the job itself, before another "?" is sent.
    EXPECT_FALSE(core.play().active());
    EXPECT_EQ(status().rfind("<Idle|", 0), 0u);

    core.startPlay(plan);
    ask(FakeMachineCore::TextCommand, "suspend");
    // Sent while suspended: the stop needs no resume first.
    ask(FakeMachineCore::RealtimeChar, std::string(1, '\x18'));
    EXPECT_FALSE(core.play().active());
    EXPECT_EQ(status().rfind("<Idle|", 0), 0u);
    // Without a job the play's commands change nothing.
    ask(FakeMachineCore::TextCommand, "resume");
    EXPECT_FALSE(core.play().active());
}
