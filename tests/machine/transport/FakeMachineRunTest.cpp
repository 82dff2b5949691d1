// The fake machine's side of a job, through its core's bytes: "play" of a
// file on the card, the states a test raises (an alarm, the tool state, an
// upgrade status) in its status reports, and the unpacking of a compressed
// upload with its "decompart" and "upload success:" lines.
#include "squeezer/BlockContainer.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace fakemachine;

std::vector<Frame> framesOf(const Emissions& emissions)
{
    std::vector<Frame> frames;
    FrameDecoder decoder;
    for (const Emission& e : emissions)
        decoder.feed(e.bytes.data(), e.bytes.size());
    Frame frame;
    while (decoder.next(frame))
        frames.push_back(frame);
    return frames;
}

class FakeMachineRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string idle = "<Idle|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0>";
        core.setReply("?", {{0x81, Bytes(idle.begin(), idle.end())}});
    }
    std::vector<Frame> send(uint8_t type, const Bytes& payload)
    {
        const Bytes bytes = encodeFrame(type, payload);
        return framesOf(core.onBytes(bytes.data(), bytes.size()));
    }
    std::vector<Frame> send(uint8_t type, const std::string& text)
    {
        return send(type, Bytes(text.begin(), text.end()));
    }
    std::string status()
    {
        std::string answered;
        for (const Frame& f : send(FakeMachineCore::RealtimeChar, "?"))
            answered += f.text();
        return answered;
    }
    // Uploads `bytes` in one block, with `md5` as the host's checksum;
    // the machine's frames after the host's end.
    std::vector<Frame> upload(const std::string& path, const Bytes& bytes, const std::string& md5)
    {
        send(FakeMachineCore::FileCommand, "upload " + path);
        send(FakeMachineCore::FileMd5, md5);
        Bytes summary = be32(1);
        const int size = int(bytes.size());
        summary.push_back(uint8_t(size >> 8));
        summary.push_back(uint8_t(size));
        send(FakeMachineCore::FileView, summary);
        Bytes block = be32(1);
        block.insert(block.end(), bytes.begin(), bytes.end());
        send(FakeMachineCore::FileData, block);
        return send(FakeMachineCore::FileEnd, Bytes{});
    }
    // A job of `lines` lines and its squeezer container.
    void makeJob(int lines, Bytes& plain, Bytes& container)
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "G1 X" + std::to_string(i % 97) + " Y" + std::to_string(i % 53) + "\n";
        plain.assign(text.begin(), text.end());
        const std::string in = dir.filePath("job.nc").toStdString();
        const std::string out = dir.filePath("job.lz").toStdString();
        std::ofstream(in, std::ios::binary) << text;
        ASSERT_TRUE(squeezer::compressFile(in, out, 3, false, "").success);
        std::ifstream packed(out, std::ios::binary);
        container.assign(std::istreambuf_iterator<char>(packed), std::istreambuf_iterator<char>());
        ASSERT_LT(container.size(), size_t(65535)) << "one block of the upload";
    }
    static std::vector<std::string> textsOf(const std::vector<Frame>& frames, uint8_t type)
    {
        std::vector<std::string> texts;
        for (const Frame& f : frames)
            if (f.type == type)
                texts.push_back(f.text());
        return texts;
    }

    QTemporaryDir dir;
    FakeMachineCore core;
};

} // namespace

TEST_F(FakeMachineRun, PlayingACardFileRunsItToItsLastLine)
{
    const std::string job = "G0 X1\nG1 X2\nG1 X3\n";
    core.putFile("/sd/gcodes/my\x01job.nc", Bytes(job.begin(), job.end()));
    // A file the card does not hold plays nothing.
    EXPECT_TRUE(send(FakeMachineCore::TextCommand, "play /sd/gcodes/other.nc").empty());
    EXPECT_FALSE(core.play().active());

    EXPECT_TRUE(send(FakeMachineCore::TextCommand, "play /sd/gcodes/my\x01job.nc").empty());
    ASSERT_TRUE(core.play().active());
    EXPECT_NE(status().find("<Run|MPos:1,2,3,0|"), std::string::npos);
    EXPECT_NE(status().find("|P:2,0,0|"), std::string::npos);
    EXPECT_NE(status().find("|P:3,0,0|"), std::string::npos) << "the file's last line";
    EXPECT_FALSE(core.play().active());
    EXPECT_EQ(status().rfind("<Idle|", 0), 0u);

    // A plan of the test's own, and the spindle's temperature in "S".
    PlayPlan plan;
    plan.lastLine = 50;
    core.setPlayPlan(plan);
    send(FakeMachineCore::TextCommand, "play /sd/gcodes/my\x01job.nc");
    core.setSpindleTemperature(71);
    EXPECT_NE(status().find("|S:12000,12000,100,0,71|P:1,0,0|"), std::string::npos) << status();
}

TEST_F(FakeMachineRun, AnAlarmHaltsTheJobUntilUnlocked)
{
    PlayPlan plan;
    core.startPlay(plan);
    core.raiseAlarm(13);
    EXPECT_FALSE(core.play().active()) << "the halt ends the job";
    EXPECT_EQ(status(), "<Alarm|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0|H:13>");
    // The stop character resets the job, not the alarm; "$X" does.
    send(FakeMachineCore::RealtimeChar, std::string(1, '\x18'));
    EXPECT_TRUE(core.overlay().alarmed());
    send(FakeMachineCore::TextCommand, "$X");
    EXPECT_EQ(status(), "<Idle|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0>");
    core.raiseAlarm(21);
    send(FakeMachineCore::TextCommand, "reset");
    EXPECT_FALSE(core.overlay().alarmed());

    // Unasked, the report goes out as "?" would answer it.
    core.raiseAlarm(3);
    const std::vector<Frame> told = framesOf(core.reportStatus());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, 0x81);
    EXPECT_EQ(told[0].text(), "<Alarm|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0|H:3>");
}

TEST_F(FakeMachineRun, TheToolStateAndTheUpgradeStatusJoinTheReport)
{
    core.setToolState("1,0,4,1");
    EXPECT_EQ(status(), "<Tool|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0|T:1,0,4,1>");
    core.setOtaStatus(2, 40);
    EXPECT_EQ(status(), "<Tool|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0|T:1,0,4,1|OTA:2,40>");
    core.setToolState("");
    core.setOtaStatus(-1, 0);
    EXPECT_EQ(status(), "<Idle|MPos:1,2,3,0|WPos:1,2,3,0|C:3,0,0,0>");
}

TEST_F(FakeMachineRun, ACompressedUploadIsUnpackedAndReported)
{
    core.setFileType("lz");
    Bytes plain, container;
    ASSERT_NO_FATAL_FAILURE(makeJob(1500, plain, container));
    const size_t blocks = (plain.size() + 4095) / 4096;
    ASSERT_GE(blocks, 2u);

    const std::vector<Frame> reply = upload("/sd/gcodes/job.nc.lz", container, md5Hex(plain));
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.front().type, FakeMachineCore::FileEnd);
    std::vector<std::string> expected;
    for (size_t b = 1; b <= blocks; ++b)
        expected.push_back("decompart = " + std::to_string(b));
    expected.push_back("upload success: /sd/gcodes/job.nc");
    EXPECT_EQ(textsOf(reply, 0x90), expected);
    EXPECT_EQ(core.file("/sd/gcodes/job.nc"), plain);
    EXPECT_FALSE(core.hasFile("/sd/gcodes/job.nc.lz"));

    // Joined: the last block's line carries the success. Held: nothing
    // until released.
    core.setDecompressionSuccessJoined(true);
    core.setDecompressionHeld(true);
    EXPECT_TRUE(textsOf(upload("/sd/gcodes/b.nc.lz", container, md5Hex(plain)), 0x90).empty());
    EXPECT_TRUE(core.decompressionWaiting());
    const std::vector<std::string> released = textsOf(framesOf(core.releaseDecompression()), 0x90);
    ASSERT_EQ(released.size(), blocks);
    EXPECT_EQ(released.back(),
              "decompart = " + std::to_string(blocks) + " upload success: /sd/gcodes/b.nc");
    EXPECT_FALSE(core.decompressionWaiting());

    // A plain upload, or a container under another name, is kept as sent.
    core.setDecompressionHeld(false);
    EXPECT_TRUE(textsOf(upload("/sd/gcodes/c.nc", container, md5Hex(plain)), 0x90).empty());
    EXPECT_TRUE(core.hasFile("/sd/gcodes/c.nc"));
    EXPECT_TRUE(textsOf(upload("/sd/gcodes/d.nc", plain, md5Hex(plain)), 0x90).empty());
}

namespace {

class JobFinishedNoticeFakePlay : public FakeMachineRun
{
};

} // namespace

// A card file plays the lines that command the machine: its header, blank
// lines and a closing comment block take it no report, so a person trying
// the Device page by hand sees the job's time spent on its moves.
TEST_F(JobFinishedNoticeFakePlay, ACardFilePlaysOnlyItsCommandLines)
{
    const std::string job = ";@KSW|BEGIN\n;@KSW|END\nG0 X1\n\n  G1 X2\n(note)\nG1 X3\n"
                            ";thumbnail 1\n;thumbnail 2\n";
    core.putFile("/sd/gcodes/job.nc", Bytes(job.begin(), job.end()));
    send(FakeMachineCore::TextCommand, "play /sd/gcodes/job.nc");
    ASSERT_TRUE(core.play().active());
    EXPECT_NE(status().find("|P:3,0,0|"), std::string::npos) << "the first move";
    EXPECT_NE(status().find("|P:5,0,0|"), std::string::npos) << "past the blank line";
    EXPECT_NE(status().find("|P:7,0,0|"), std::string::npos) << "past the comment";
    EXPECT_FALSE(core.play().active()) << "the closing comments take no report";
    EXPECT_EQ(status().rfind("<Idle|", 0), 0u);

    // A file of comments only plays its lines as they stand.
    const std::string notes = "; one\n; two\n";
    core.putFile("/sd/gcodes/notes.nc", Bytes(notes.begin(), notes.end()));
    send(FakeMachineCore::TextCommand, "play /sd/gcodes/notes.nc");
    EXPECT_NE(status().find("|P:1,0,0|"), std::string::npos);
    EXPECT_NE(status().find("|P:2,0,0|"), std::string::npos);
    EXPECT_FALSE(core.play().active());
}
