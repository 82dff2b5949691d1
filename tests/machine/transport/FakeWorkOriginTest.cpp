// The fake machine's work origin, through its core's bytes: "G10L2P0X...Y..."
// moves the WPos of every report after it, and a fault plan can make the
// machine ignore the command.
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fakemachine;

class FakeOrigin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string idle = "<Idle|MPos:-350.158,-224.568,-2,90|WPos:10,10,-2,90|C:3,0,0,0>";
        core.setReply("?", {{0x81, Bytes(idle.begin(), idle.end())}});
    }
    std::string ask(uint8_t type, const std::string& text)
    {
        const Bytes bytes = encodeFrame(type, text);
        std::string answered;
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

TEST_F(FakeOrigin, TheCommandMovesTheWorkPositionOfLaterReports)
{
    EXPECT_EQ(status(), "<Idle|MPos:-350.158,-224.568,-2,90|WPos:10,10,-2,90|C:3,0,0,0>");
    ask(FakeMachineCore::TextCommand, "G10L2P0X-330.158Y-234.568");
    EXPECT_TRUE(core.workOrigin().isSet());
    EXPECT_EQ(status(),
              "<Idle|MPos:-350.158,-224.568,-2,90|WPos:-20.000,10.000,-2.000,90.000|C:3,0,0,0>");
    // A command without both axes changes nothing.
    ask(FakeMachineCore::TextCommand, "G10L2P0X5");
    EXPECT_DOUBLE_EQ(core.workOrigin().x(), -330.158);
}

TEST_F(FakeOrigin, AFaultPlanIgnoresTheCommandsItNames)
{
    FaultRule ignore;
    ignore.phase = Phase::WorkOrigin;
    ignore.first = 1;
    ignore.count = 1;
    ignore.kind = FaultKind::IgnoreWorkOrigin;
    FaultPlan plan;
    plan.add(ignore);
    core.setFaultPlan(plan);
    ask(FakeMachineCore::TextCommand, "G10L2P0X-340Y-230");
    ask(FakeMachineCore::TextCommand, "G10L2P0X-300Y-200");
    EXPECT_DOUBLE_EQ(core.workOrigin().x(), -340) << "the second one ignored";
    ask(FakeMachineCore::TextCommand, "G10L2P0X-300Y-200");
    EXPECT_DOUBLE_EQ(core.workOrigin().x(), -300);
    EXPECT_NE(status().find("WPos:-50.158,-24.568,"), std::string::npos);
}
