// The fake machine's work origin, through its core's bytes, as the
// firmware keeps it: "G10 L2 P0" and "G10 L20 P0" set the origin of each
// axis they name, Z included, G92 shifts the work frame so that where the
// machine stands reads the values named (G92.1 clears it), and G28 goes
// home by the point it names; the WPos of every report after follows.
// A fault plan can make the machine ignore an origin command.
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
    // A command of one axis sets that axis alone.
    ask(FakeMachineCore::TextCommand, "G10L2P0X5");
    EXPECT_DOUBLE_EQ(core.workOrigin().x(), 5);
    EXPECT_DOUBLE_EQ(core.workOrigin().y(), -234.568);
}

// Each command and the report after it: the WPos the firmware would give.
TEST_F(FakeOrigin, OriginShiftAndHomeAsTheFirmwareKeepsThem)
{
    struct Case
    {
        const char* command;
        const char* report;
    };
    const Case cases[] = {
        // Z's origin 10 mm below where the spindle stands.
        {"G10 L2 P0 Z-12", "<Idle|MPos:-350.158,-224.568,-2,90|WPos:10.000,10.000,10.000,90.000|"
                           "C:3,0,0,0>"},
        {"G10L2P0X-350.158Y-224.568", "<Idle|MPos:-350.158,-224.568,-2,90|WPos:0.000,0.000,"
                                      "10.000,90.000|C:3,0,0,0>"},
        // Where the machine stands is to read Z 3.
        {"G10 L20 P0 Z3", "<Idle|MPos:-350.158,-224.568,-2,90|WPos:0.000,0.000,3.000,90.000|"
                          "C:3,0,0,0>"},
        {"G92 X1 Z0", "<Idle|MPos:-350.158,-224.568,-2,90|WPos:1.000,0.000,0.000,90.000|"
                      "C:3,0,0,0>"},
        {"G92.1", "<Idle|MPos:-350.158,-224.568,-2,90|WPos:0.000,0.000,3.000,90.000|"
                  "C:3,0,0,0>"},
        {"G92 A0", "<Idle|MPos:-350.158,-224.568,-2,90|WPos:0.000,0.000,3.000,0.000|"
                   "C:3,0,0,0>"},
    };
    for (const Case& c : cases) {
        ask(FakeMachineCore::TextCommand, c.command);
        EXPECT_EQ(status(), c.report) << c.command;
    }
}

TEST_F(FakeOrigin, AMachineThatFollowsMovesGoesHomeByG28)
{
    core.setFollowsMoves(true);
    ask(FakeMachineCore::TextCommand, "G10 L2 P0 X-300 Y-200 Z-50");
    ask(FakeMachineCore::TextCommand, "G90 G0 X10 Y20 Z5");
    EXPECT_EQ(core.motion().position(), (FakeMotion::Axes{-290, -180, -45, 0}));
    // G28 Z-10: down to work Z -10 first, then Z home; X and Y stay.
    ask(FakeMachineCore::TextCommand, "G28 Z-10");
    EXPECT_EQ(core.motion().position(), (FakeMotion::Axes{-290, -180, 0, 0}));
    EXPECT_DOUBLE_EQ(core.motion().lowest()[2], -60);
    ask(FakeMachineCore::TextCommand, "G28");
    EXPECT_EQ(core.motion().position(), (FakeMotion::Axes{0, 0, 0, 0}));
    EXPECT_EQ(status(), "<Idle|MPos:0.000,0.000,0.000,0.000|WPos:300.000,200.000,50.000,0.000|"
                        "C:3,0,0,0>");
    // A G92 where the machine now stands.
    ask(FakeMachineCore::TextCommand, "G92 X0 Y0");
    EXPECT_NE(status().find("WPos:0.000,0.000,50.000,"), std::string::npos);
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
