// Whole-file reads, existence, raw float images and UTF-8 decoding.
#include "geometry/FileHelper.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using Utility::FileHelper;
namespace fs = std::filesystem;

namespace {

// Gives each test a scratch directory of its own, created before the body and deleted after it.
// The helpers take bare file names and place them under that directory, so tests never touch each
// other's files.
class FileHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart, and the test name
        // does the same for tests within one process.
        dir_ = fs::temp_directory_path() /
               ("brenwick-filehelper-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an interrupted run could carry the same
        // name. Clearing it first matters to the test that counts directory entries.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is handed to a reader.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    // Reads through a plain stream instead of FileHelper, so that a check of the writer does not
    // depend on the reader being right.
    static std::string bytesOf(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// Turns the expected exception into its message so that callers can compare the whole text.
// Exceptions not derived from std::runtime_error pass through and fail the test.
template <typename F> std::string runtimeErrorOf(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

TEST_F(FileHelperTest, ReadLinesStripsAndSkipsBlankLines)
{
    // Splits into "  a \r", "", "\t" and "b". Stripping leaves "a" and "b", drops the two blank
    // lines in between and keeps the last line although no newline ends it.
    const std::string p = write("lines.txt", "  a \r\n\n\t\nb");
    EXPECT_EQ(FileHelper::readLines(p), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FileHelperTest, ReadTextAndBinaryReturnTheBytesUnchanged)
{
    const std::string text = write("crlf.txt", "one\r\ntwo\r\n");
    EXPECT_EQ(FileHelper::readText(text), "one\r\ntwo\r\n");
    EXPECT_EQ(FileHelper::readText(write("empty.txt", "")), "");

    // The length must be given because the first byte is zero and would end a C string at once.
    // The literal is split because \x7f would otherwise take the hex digits "abc" into its escape.
    const std::string tenBytes("\x00\x01\xff\r\n\x1a\x7f"
                               "abc",
                               10);
    const std::vector<char> bytes = FileHelper::readBinary(write("ten.bin", tenBytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), tenBytes);
    EXPECT_TRUE(FileHelper::readBinary(write("empty.bin", "")).empty());
}

TEST_F(FileHelperTest, UnreadablePathsThrowWithThePath)
{
    const std::string missing = path("missing.txt");
    EXPECT_EQ(runtimeErrorOf([&] { FileHelper::readText(missing); }),
              "Could not open file: " + missing);
    EXPECT_EQ(runtimeErrorOf([&] { FileHelper::readBinary(missing); }),
              "Could not open file: " + missing);
    // Here the path follows the colon without a space, unlike the messages above, and the
    // comparison is exact.
    EXPECT_EQ(runtimeErrorOf([&] { FileHelper::readLines(missing); }),
              "Could not open file:" + missing);

    // A directory opens as a stream on Linux; it must not read as a file.
    const std::string folder = dir_.string();
    EXPECT_EQ(runtimeErrorOf([&] { FileHelper::readBinary(folder); }),
              "Could not open file: " + folder);
    EXPECT_EQ(runtimeErrorOf([&] { FileHelper::readText(folder); }),
              "Could not open file: " + folder);
}

TEST_F(FileHelperTest, ExistAnswersWithoutThrowing)
{
    EXPECT_TRUE(FileHelper::Exist(dir_.string()));
    EXPECT_TRUE(FileHelper::Exist(write("here.txt", "x")));
    EXPECT_FALSE(FileHelper::Exist(path("missing.txt")));
    // The byte 0xFF cannot occur in UTF-8. utf8ToWstring throws on it, but an existence query has
    // to answer false.
    EXPECT_FALSE(FileHelper::Exist(path("bad\xff"
                                        "name")));
}

TEST_F(FileHelperTest, NonAsciiNamesWorkUnderTheCLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    // The literal breaks after \x9f because the "e" that follows is a hex digit and would be read
    // as part of the escape.
    const std::string name = path("Gr\xc3\xb6\xc3\x9f"
                                  "e \xe2\x82\xac \xf0\x9f\x98\x80.nc");
    write(fs::path(name).filename().string(), "G0 X1\n");

    const std::wstring wide = Utility::utf8ToWstring(name);
    const std::string viaWide = FileHelper::readTextW(wide);
    const bool exists = FileHelper::Exist(name);
    // Appending one character names a file that does not exist. Its message must carry the wide
    // name back as UTF-8, ending in the bytes c3 a9.
    const std::string missingMessage =
        runtimeErrorOf([&] { FileHelper::readTextW(wide + L"\u00e9"); });
    // The results are collected under the C locale and checked after it is restored, so the
    // comparisons do not depend on it.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_EQ(viaWide, "G0 X1\n");
    EXPECT_TRUE(exists);
    EXPECT_EQ(missingMessage, "Could not open file: " + name + "\xc3\xa9");
}

TEST_F(FileHelperTest, WriteFloatRawWritesRawFloatsOrReportsFailure)
{
    // 2 x 2 x 3 gives 12 floats, which is 48 bytes in the file with no header.
    std::vector<float> image(12);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = 0.5f * static_cast<float>(i);
    const std::string p = path("image.raw");
    ASSERT_TRUE(FileHelper::WriteFloatRaw(p, image, 2, 2, 3));
    const std::string bytes = bytesOf(p);
    // Stops the test on a wrong size, since the memcmp below reads 48 bytes whatever the file
    // held.
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(std::memcmp(bytes.data(), image.data(), 48), 0);

    // A size mismatch writes nothing, also over an existing file.
    image.pop_back();
    EXPECT_FALSE(FileHelper::WriteFloatRaw(path("short.raw"), image, 2, 2, 3));
    EXPECT_FALSE(fs::exists(path("short.raw")));
    EXPECT_FALSE(FileHelper::WriteFloatRaw(p, image, 2, 2, 3));
    EXPECT_EQ(bytesOf(p).size(), 48u);
    // -1 * -2 * 3 is 6, the size of the vector, so a check of the product alone would accept these
    // dimensions.
    EXPECT_FALSE(FileHelper::WriteFloatRaw(path("negative.raw"), std::vector<float>(6), -1, -2, 3));

    // Unwritable targets are reported as failures, naming the path.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(FileHelper::WriteFloatRaw(path("no/such/folder/a.raw"), {1.0f}, 1, 1, 1));
    // This device opens normally and refuses the data. Four bytes may sit in the stream's buffer,
    // so the error can surface as late as the flush or close.
    EXPECT_FALSE(FileHelper::WriteFloatRaw("/dev/full", {1.0f}, 1, 1, 1)); // fails on write
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(path("no/such/folder/a.raw")), std::string::npos) << errors;
    EXPECT_NE(errors.find("/dev/full"), std::string::npos) << errors;
    // The device must still be there, neither removed nor replaced by a regular file after the
    // failed write.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // No temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++entries;
    // The one entry is image.raw, so the refused and failed calls left nothing either.
    EXPECT_EQ(entries, 1u);
}

TEST(FileHelper, Utf8DecodesCodePointsAndRejectsBadBytes)
{
    EXPECT_EQ(Utility::utf8ToWstring(""), L"");
    EXPECT_EQ(Utility::utf8ToWstring("a\xc3\xa9"), L"a\u00e9");
    // Each code point becomes one wide character, which relies on the 32-bit wchar_t of Linux:
    // seven bytes give two characters.
    EXPECT_EQ(Utility::utf8ToWstring("\xe2\x82\xac\xf0\x9f\x98\x80"), L"\u20ac\U0001F600");

    const char* invalid[] = {
        "\xff",             // never a UTF-8 byte
        "\xc0\x80",         // overlong
        "\xed\xa0\x80",     // a surrogate
        "\xf4\x90\x80\x80", // above 0x10FFFF
        "\xe2\x82",         // truncated
        "\xc3(",            // bad continuation
    };
    for (const char* bytes : invalid) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        try {
            Utility::utf8ToWstring(bytes);
            ADD_FAILURE() << "no exception";
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), "wstring_convert: from_bytes error");
        }
    }
}

TEST(FileHelper, WideToUtf8EncodesCodePointsAndRejectsUnencodable)
{
    // The last sample holds U+FFFF and U+10FFFF, the highest code points that take three and four
    // bytes.
    const std::string samples[] = {"", "a\xc3\xa9", "\xe2\x82\xac\xf0\x9f\x98\x80",
                                   "\xef\xbf\xbf\xf4\x8f\xbf\xbf"};
    for (const std::string& utf8 : samples)
        EXPECT_EQ(Utility::wideToUtf8(Utility::utf8ToWstring(utf8)), utf8);

    // A lone surrogate, and the first value past the Unicode range. The valid "ok" ahead of the
    // second must not lead to a partial result.
    const std::wstring unencodable[] = {std::wstring(1, wchar_t(0xD800)),
                                        std::wstring(L"ok") + wchar_t(0x110000)};
    for (const std::wstring& wide : unencodable) {
        try {
            Utility::wideToUtf8(wide);
            ADD_FAILURE() << "no exception";
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), "wstring_convert: to_bytes error");
        }
    }
}
