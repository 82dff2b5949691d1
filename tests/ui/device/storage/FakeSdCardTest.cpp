// The fake machine's SD card answers the browser's four commands in the
// machine's frame forms, on escaped paths: the Device page's tests stand on it.
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <gtest/gtest.h>

using namespace fakemachine;

namespace {

struct Answer
{
    std::vector<std::string> info; // 0x83 texts
    int finished = 0;              // 0x84 frames
    std::string error;             // 0x85 text
};

// Sends one command as a framed message and sorts the reply frames by type. The emitted bytes go
// through one decoder as a stream, so a frame may be spread over several emissions. Frames of
// other types are skipped.
Answer run(FakeMachineCore& core, const std::string& command)
{
    const Bytes bytes = encodeFrame(FakeMachineCore::TextCommand, command);
    Answer answer;
    FrameDecoder decoder;
    for (const Emission& e : core.onBytes(bytes.data(), bytes.size()))
        decoder.feed(e.bytes.data(), e.bytes.size());
    Frame frame;
    while (decoder.next(frame)) {
        if (frame.type == 0x83)
            answer.info.push_back(frame.text());
        else if (frame.type == 0x84)
            ++answer.finished;
        else if (frame.type == 0x85)
            answer.error = frame.text();
    }
    return answer;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

// Folders come first with a slash and size 0, then files with their size: "G0\n" is 3 bytes. Files
// put without a time get 20240101120000. The .lz and .md5 folders appear in gcodes though the test
// never adds them, and deep.nc is absent because a listing does not descend.
TEST(StorageFakeCard, ListingsGiveFoldersAndFilesInTheMachineLineForm)
{
    FakeMachineCore core;
    core.putFile("/sd/gcodes/a.nc", bytesOf("G0\n"), "20240131235959");
    core.putFile("/sd/gcodes/sub/deep.nc", bytesOf("G1\n"));
    core.putFolder("/sd/gcodes/empty");
    const Answer root = run(core, "ls -e -s /sd/gcodes");
    EXPECT_EQ(root.finished, 1);
    EXPECT_EQ(root.info,
              (std::vector<std::string>{".lz/ 0 20240101120000\r\n", ".md5/ 0 20240101120000\r\n",
                                        "empty/ 0 20240101120000\r\n", "sub/ 0 20240101120000\r\n",
                                        "a.nc 3 20240131235959\r\n"}));
    EXPECT_EQ(run(core, "ls -e -s /sd/gcodes/sub").info,
              (std::vector<std::string>{"deep.nc 3 20240101120000\r\n"}));
    const Answer missing = run(core, "ls -e -s /sd/gcodes/none");
    // An error takes the place of the finish frame, so a host must not wait for both.
    EXPECT_EQ(missing.finished, 0);
    EXPECT_FALSE(missing.error.empty());
}

// The steps share one card and depend on their order: the second mkdir fails because the first
// worked, and the last rm needs the earlier mv.
TEST(StorageFakeCard, MkdirMvAndRmFinishOrReportAnError)
{
    FakeMachineCore core;
    core.putFile("/sd/gcodes/a.nc", bytesOf("G0\n"));
    core.putFile("/sd/gcodes/full/x.nc", bytesOf("G0\n"));
    // The byte 0x01 is the escape inside the path. The literal is split because a hex escape takes
    // in all hex digits that follow, and "\x01b" would be read as the single byte 0x1b.
    const std::string spaced = "/sd/gcodes/a\x01"
                               "b";
    const struct
    {
        std::string command;
        bool ok;
    } steps[] = {
        {"mkdir " + spaced + " -e", true},
        {"mkdir " + spaced + " -e", false},     // exists
        {"mkdir /sd/gcodes/no/such -e", false}, // no parent
        {"mv /sd/gcodes/a.nc /sd/gcodes/b.nc -e", true},
        {"mv /sd/gcodes/a.nc /sd/gcodes/c.nc -e", false}, // gone
        {"mv /sd/gcodes/b.nc " + spaced + " -e", false},  // target taken
        {"rm /sd/gcodes/full -e", false},                 // not empty
        {"rm /sd/gcodes/none -e", false},
        {"rm " + spaced + " -e", true},
        {"rm /sd/gcodes/b.nc -e", true},
    };
    for (const auto& step : steps) {
        const Answer answer = run(core, step.command);
        // A command ends in one finish frame or in an error text, never in both.
        EXPECT_EQ(answer.finished, step.ok ? 1 : 0) << step.command;
        EXPECT_EQ(answer.error.empty(), step.ok) << step.command;
    }
    EXPECT_FALSE(core.hasFile("/sd/gcodes/b.nc"));
    EXPECT_FALSE(core.hasFolder(spaced));
    // The refused rm must leave the folder's content untouched.
    EXPECT_TRUE(core.hasFile("/sd/gcodes/full/x.nc"));
    // Hosts read the refused path as the error's fourth word.
    const Answer refused = run(core, "rm /sd/gcodes/full -e");
    // The 35 characters stop one short of the end of "full", so the check does not depend on what
    // follows the path.
    EXPECT_EQ(refused.error.substr(0, 35), "Error: cannot remove /sd/gcodes/ful");
}

// Covers a file and an empty folder inside the moved one; the old path must be gone afterwards, so
// this is a move and not a copy.
TEST(StorageFakeCard, AFolderMovesWithItsContent)
{
    FakeMachineCore core;
    core.putFile("/sd/gcodes/s/x.nc", bytesOf("G0\n"));
    core.putFolder("/sd/gcodes/s/inner");
    EXPECT_EQ(run(core, "mv /sd/gcodes/s /sd/gcodes/t -e").finished, 1);
    EXPECT_TRUE(core.hasFile("/sd/gcodes/t/x.nc"));
    EXPECT_TRUE(core.hasFolder("/sd/gcodes/t/inner"));
    EXPECT_FALSE(core.hasFolder("/sd/gcodes/s"));
}
