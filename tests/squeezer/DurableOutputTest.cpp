// The output files of both directions survive a power cut: the content is
// flushed before it takes the output's name and the folder after, and a
// flush that fails keeps the old output.
#include "squeezer/BlockContainer.h"
#include "tests/squeezer/SqueezerTestFiles.h"
#include "tests/support/SyncRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

using namespace squeezer_test;
namespace fs = std::filesystem;

namespace {

class SqueezerDurableOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeBytes(input, gcodeJob());
        ASSERT_TRUE(squeezer::compressFile(input, container, 3, false, "").success);
    }

    TempDir dir;
    const std::string root = fs::canonical(dir.root()).string();
    const std::string input = root + "/input.bin";
    const std::string container = root + "/input.lz";
    const std::string restored = root + "/restored.bin";

    struct Direction
    {
        const char* name;
        std::string output;
        std::function<squeezer::Result()> run;
    };
    std::vector<Direction> directions() const
    {
        return {
            {"compress", root + "/again.lz",
             [this] { return squeezer::compressFile(input, root + "/again.lz", 3, false, ""); }},
            {"decompress", restored,
             [this] { return squeezer::decompressFile(container, restored, ""); }},
        };
    }
};

TEST_F(SqueezerDurableOutput, ContentIsFlushedBeforeItTakesTheNameAndTheFolderAfter)
{
    for (const Direction& d : directions()) {
        writeBytes(d.output, textBytes("an older output"));
        SyncRecording recording;
        const squeezer::Result r = d.run();
        ASSERT_TRUE(r.success) << d.name << ": " << r.error;
        const std::vector<SyncEvent> events = recording.events();
        ASSERT_EQ(events.size(), 3u) << d.name << "\n" << describe(events);
        EXPECT_EQ(events[0].kind, SyncEvent::FileSync) << d.name;
        EXPECT_EQ(fs::path(events[0].path).parent_path().string(), root) << d.name;
        EXPECT_EQ(events[0].size, static_cast<long long>(fs::file_size(d.output))) << d.name;
        EXPECT_EQ(events[1].kind, SyncEvent::Rename) << d.name;
        EXPECT_EQ(events[1].path, events[0].path) << d.name;
        EXPECT_EQ(events[1].to, d.output) << d.name;
        EXPECT_EQ(events[2].kind, SyncEvent::FolderSync) << d.name;
        EXPECT_EQ(events[2].path, root) << d.name;
    }
    EXPECT_EQ(readBytes(restored), gcodeJob());
}

TEST_F(SqueezerDurableOutput, AFailedFlushKeepsTheOldOutputAndLeavesNothingBehind)
{
    for (const Direction& d : directions()) {
        writeBytes(d.output, textBytes("an older output"));
        SyncRecording recording;
        recording.failFileSyncs(EIO);
        const squeezer::Result r = d.run();
        EXPECT_FALSE(r.success) << d.name;
        EXPECT_EQ(r.error, "Cannot write output file: " + d.output) << d.name;
        EXPECT_EQ(readBytes(d.output), textBytes("an older output")) << d.name;
        for (const SyncEvent& e : recording.events())
            EXPECT_NE(e.kind, SyncEvent::Rename) << d.name << "\n" << describe(recording.events());
    }
    EXPECT_EQ(dir.files(),
              (std::vector<std::string>{"again.lz", "input.bin", "input.lz", "restored.bin"}));
}

// Outputs around and past the size at which the writer starts the disk's
// write-back early (every MiB), and many times past it, come out whole,
// byte for byte, and are still flushed once before the rename and the
// folder once after.
TEST_F(SqueezerDurableOutput, LargeOutputsAreWholeAndFlushedBeforeTheRename)
{
    constexpr std::size_t kStep = std::size_t{1} << 20;
    const Bytes job = gcodeJob();
    for (const std::size_t size :
         {kStep - 1, kStep, kStep + 1, 2 * kStep + 4099, 16 * kStep + 4099}) {
        SCOPED_TRACE("size " + std::to_string(size));
        // Noise (stored as it is) and the job's text (packed), so both the
        // container and the restored file pass the step.
        Bytes bytes = randomBytes(size, static_cast<std::uint32_t>(size));
        for (std::size_t at = 0; at + job.size() < size; at += 3 * job.size())
            std::copy(job.begin(), job.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        writeBytes(input, bytes);
        ASSERT_TRUE(squeezer::compressFile(input, container, 3, false, "").success);
        for (const Direction& d : directions()) {
            SyncRecording recording;
            const squeezer::Result r = d.run();
            ASSERT_TRUE(r.success) << d.name << ": " << r.error;
            const std::vector<SyncEvent> events = recording.events();
            ASSERT_EQ(events.size(), 3u) << d.name << "\n" << describe(events);
            EXPECT_EQ(events[0].kind, SyncEvent::FileSync) << d.name;
            EXPECT_EQ(events[0].size, static_cast<long long>(fs::file_size(d.output))) << d.name;
            EXPECT_EQ(events[1].kind, SyncEvent::Rename) << d.name;
            EXPECT_EQ(events[2].kind, SyncEvent::FolderSync) << d.name;
        }
        EXPECT_EQ(readBytes(restored), bytes);
        EXPECT_EQ(readBytes(root + "/again.lz"), readBytes(container));
    }
}

} // namespace
