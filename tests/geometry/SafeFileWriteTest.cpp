// The atomic file writer: the order of flushes and rename that makes a
// write survive a power cut, a failing flush, files filled by name, and what
// it does with links, modes and targets that cannot be replaced.
#include "geometry/SafeFileWrite.h"
#include "tests/support/SyncRecorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Utility::SafeFileWrite;
using Utility::writeFileReplacing;
namespace fs = std::filesystem;

namespace {

class SafeFileWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("brenwick-safewrite-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        dir_ = fs::canonical(dir_); // as the kernel names the files it flushes
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string p = path(name);
        fs::create_directories(fs::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    static std::string bytesOf(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every entry below the test folder, so a leftover temporary shows.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            names.push_back(entry.path().lexically_relative(dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(SafeFileWriteTest, ContentReachesTheDiskBeforeItsNameAndTheFolderAfterIt)
{
    const std::string content = "new content";
    struct Case
    {
        const char* name;
        std::string written;  // the path handed to the writer
        std::string replaced; // the file that gets the content
    };
    write("old/existing.txt", "old");
    write("real/target.txt", "old");
    fs::create_directories(dir_ / "links");
    fs::create_symlink(path("real/target.txt"), path("links/link.txt"));
    const Case cases[] = {
        {"new file", path("new/fresh.txt"), path("new/fresh.txt")},
        {"existing file", path("old/existing.txt"), path("old/existing.txt")},
        {"through a link", path("links/link.txt"), path("real/target.txt")},
    };
    fs::create_directories(dir_ / "new");
    for (const Case& c : cases) {
        SyncRecording recording;
        std::string error;
        ASSERT_TRUE(writeFileReplacing(c.written, content.data(), content.size(), error))
            << c.name << ": " << error;
        const std::vector<SyncEvent> events = recording.events();
        ASSERT_EQ(events.size(), 3u) << c.name << "\n" << describe(events);
        const std::string folder = fs::path(c.replaced).parent_path().string();

        // The temporary is flushed whole, in the target's own folder.
        EXPECT_EQ(events[0].kind, SyncEvent::FileSync) << c.name;
        EXPECT_EQ(fs::path(events[0].path).parent_path().string(), folder) << c.name;
        EXPECT_EQ(events[0].size, static_cast<long long>(content.size())) << c.name;
        // Then it takes the target's name ...
        EXPECT_EQ(events[1].kind, SyncEvent::Rename) << c.name;
        EXPECT_EQ(events[1].path, events[0].path) << c.name;
        EXPECT_EQ(events[1].to, c.replaced) << c.name;
        // ... and the folder that holds the new name is flushed last.
        EXPECT_EQ(events[2].kind, SyncEvent::FolderSync) << c.name;
        EXPECT_EQ(events[2].path, folder) << c.name;

        EXPECT_EQ(bytesOf(c.replaced), content) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(path("links/link.txt")));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"links", "links/link.txt", "new", "new/fresh.txt", "old",
                                        "old/existing.txt", "real", "real/target.txt"}));
}

TEST_F(SafeFileWriteTest, AFailedFlushKeepsTheOldFileAndLeavesNothingBehind)
{
    const std::string p = write("kept.txt", "old content");
    SyncRecording recording;
    recording.failFileSyncs(EIO);
    const std::string content = "new content that never reached the disk";
    std::string error;
    EXPECT_FALSE(writeFileReplacing(p, content.data(), content.size(), error));
    EXPECT_EQ(error, "Could not flush file to disk: " + p);
    EXPECT_EQ(bytesOf(p), "old content");
    EXPECT_EQ(entries(), std::vector<std::string>{"kept.txt"});
    for (const SyncEvent& e : recording.events())
        EXPECT_NE(e.kind, SyncEvent::Rename) << describe(recording.events());
}

// The archive writers open the work path by name; one that puts a new file
// under that name must still have that file flushed, not the one the writer
// created first.
TEST_F(SafeFileWriteTest, AFileFilledByNameIsFlushedUnderThatName)
{
    const std::string p = path("archive.zip");
    SafeFileWrite file(p);
    ASSERT_TRUE(file.open()) << file.errorText();
    const std::string elsewhere = write("elsewhere", "filled by another library");
    ASSERT_EQ(::rename(elsewhere.c_str(), file.workPath().c_str()), 0);

    SyncRecording recording;
    ASSERT_TRUE(file.commit()) << file.errorText();
    const std::vector<SyncEvent> events = recording.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, SyncEvent::FileSync) << describe(events);
    EXPECT_EQ(events[0].size, 25) << describe(events);
    EXPECT_EQ(bytesOf(p), "filled by another library");
    EXPECT_EQ(entries(), std::vector<std::string>{"archive.zip"});
}

TEST_F(SafeFileWriteTest, KeepsTheModeWritesDevicesInPlaceAndRefusesWhatItCannotReplace)
{
    const std::string content = "data";
    std::string error;

    const std::string modeFile = write("mode.txt", "old");
    fs::permissions(modeFile,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileReplacing(modeFile, content.data(), content.size(), error)) << error;
    EXPECT_EQ(fs::status(modeFile).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    {
        // A device is written in place: nothing is renamed over it.
        SyncRecording recording;
        ASSERT_TRUE(writeFileReplacing("/dev/null", content.data(), content.size(), error));
        EXPECT_TRUE(recording.events().empty()) << describe(recording.events());
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }

    const struct
    {
        std::string path;
        std::string error;
    } refused[] = {
        {path("folder"), "Could not open file for writing: " + path("folder")},
        {path("no/such/folder/a.txt"), "Could not write file: " + path("no/such/folder/a.txt")},
        {"/dev/full", "Could not write file: /dev/full"},
    };
    fs::create_directories(dir_ / "folder");
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(writeFileReplacing(c.path, content.data(), content.size(), error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "mode.txt"}));
}

TEST_F(SafeFileWriteTest, ADiscardedWriteLeavesTheTargetAsItWas)
{
    const std::string p = write("doc.txt", "old");
    {
        SafeFileWrite file(p);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("partial", 7));
    } // destroyed without commit
    SafeFileWrite file(p);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("partial", 7));
    file.discard();
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(bytesOf(p), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"doc.txt"});
}

TEST_F(SafeFileWriteTest, RangesOfAnotherFileAreAppendedWithoutMovingItsPosition)
{
    std::string source;
    for (int i = 0; source.size() < 3u << 20; ++i)
        source += "G1 X" + std::to_string(i) + " Y7\n";
    const std::string from = write("source.nc", source);
    const std::string p = write("job.nc", "old");
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);

    // Ranges the kernel copies, a piece written between them, and a source
    // it cannot copy from (a device), which goes through the process.
    const int zeros = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zeros, 0);
    SafeFileWrite file(p);
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(file.appendFrom(fd, 0, 10));
    EXPECT_TRUE(file.write("|", 1));
    EXPECT_TRUE(file.appendFrom(fd, 1000, std::int64_t(source.size()) - 1000));
    EXPECT_TRUE(file.appendFrom(zeros, 0, 3));
    EXPECT_TRUE(file.appendFrom(fd, 0, 0));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(p), source.substr(0, 10) + "|" + source.substr(1000) + std::string(3, '\0'));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 5);

    // A range past the source's end fails clearly and, discarded, changes
    // nothing.
    SafeFileWrite shortSource(p);
    ASSERT_TRUE(shortSource.open());
    EXPECT_FALSE(shortSource.appendFrom(fd, std::int64_t(source.size()) - 4, 10));
    EXPECT_NE(shortSource.errorText().find("ended early"), std::string::npos);
    EXPECT_FALSE(shortSource.appendFrom(fd, -1, 10));
    shortSource.discard();
    EXPECT_EQ(bytesOf(p).size(), 10 + 1 + source.size() - 1000 + 3);
    ::close(zeros);
    ::close(fd);
}

// A long copy hands its pieces to the disk while it runs; whatever the
// piece size and whether the kernel or the process copies, the bytes are
// the same and the file is still flushed whole before it takes the name.
TEST_F(SafeFileWriteTest, CopiesHandedToTheDiskInPiecesKeepTheirBytesAndOrder)
{
    std::string source;
    for (int i = 0; source.size() < (5u << 20) / 2; ++i)
        source += "G1 X" + std::to_string(i % 977) + " Y7\n";
    const std::string from = write("source.nc", source);
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string expected = "head" + source.substr(7) + "tail";
    const struct
    {
        const char* name;
        bool kernelCopy;
        std::int64_t pieceBytes;
    } cases[] = {
        {"kernel, pages", true, 4096},
        {"kernel, uneven pieces", true, 300001},
        {"kernel, one piece", true, SafeFileWrite::CopyOptions().pieceBytes},
        {"process, pages", false, 4096},
        {"process, uneven pieces", false, 300001},
        {"process, one piece", false, SafeFileWrite::CopyOptions().pieceBytes},
    };
    for (const auto& c : cases) {
        const std::string p = write("job.nc", "old");
        SafeFileWrite::CopyOptions options;
        options.kernelCopy = c.kernelCopy;
        options.pieceBytes = c.pieceBytes;
        SyncRecording recording;
        SafeFileWrite file(p);
        ASSERT_TRUE(file.open()) << c.name;
        EXPECT_TRUE(file.write("head", 4)) << c.name;
        EXPECT_TRUE(file.appendFrom(fd, 7, std::int64_t(source.size()) - 7, options)) << c.name;
        EXPECT_TRUE(file.write("tail", 4)) << c.name;
        ASSERT_TRUE(file.commit()) << c.name;
        EXPECT_TRUE(bytesOf(p) == expected) << c.name;
        const std::vector<SyncEvent> events = recording.events();
        ASSERT_EQ(events.size(), 3u) << c.name << "\n" << describe(events);
        EXPECT_EQ(events[0].kind, SyncEvent::FileSync) << c.name;
        EXPECT_EQ(events[0].size, static_cast<long long>(expected.size())) << c.name;
        EXPECT_EQ(events[1].kind, SyncEvent::Rename) << c.name;
        EXPECT_EQ(events[2].kind, SyncEvent::FolderSync) << c.name;
    }
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"job.nc", "source.nc"}));
    ::close(fd);
}

// A name taken after open() is never replaced by commitAsNew: the content
// waits for a decision, then goes over that file or under another name.
TEST_F(SafeFileWriteTest, CommitAsNewNeverReplacesANameTakenMeanwhile)
{
    const std::string p = path("plate.bwk");
    {
        SafeFileWrite file(p);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("download", 8));
        write("plate.bwk", "mine");
        EXPECT_FALSE(file.commitAsNew(p));
        EXPECT_EQ(file.errorNumber(), EEXIST);
        EXPECT_EQ(bytesOf(p), "mine");
        ASSERT_TRUE(file.commitAsNew(path("plate(1).bwk")));
        EXPECT_FALSE(file.commit()); // nothing left to commit
    }
    EXPECT_EQ(bytesOf(path("plate(1).bwk")), "download");
    EXPECT_EQ(entries(), (std::vector<std::string>{"plate(1).bwk", "plate.bwk"}));

    // Refused once, then put over the file after all.
    const std::string q = path("part.bwk");
    SafeFileWrite file(q);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new", 3));
    write("part.bwk", "old");
    EXPECT_FALSE(file.commitAsNew(q));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(q), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"part.bwk", "plate(1).bwk", "plate.bwk"}));
}

} // namespace
