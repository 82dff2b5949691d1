// The squeezer command line: option errors, reports in text and JSON, and
// the real program's exit codes and streams.
#include "squeezer/CommandLine.h"
#include "squeezer/ResultReport.h"
#include "tests/squeezer/SqueezerTestFiles.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace squeezer_test;

namespace {

// Runs the command line inside the test process, with string streams in place of the standard
// ones, and compares exit code, output and error text exactly. The fixture writes a fresh 256-byte
// input for each test, and the size and ratio in the reports follow from it. Steps within a test
// build on each other: a container made by one call is what the next one restores. The last test
// starts the real program through the shell, to check what only a process has, its exit status and
// separate streams.
struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// Puts the program name first, as main would receive it. The pointers are taken after that
// insertion, which moves the strings, and stay valid because `args` lives until the call returns.
// No null pointer ends the list, so the count alone marks its end.
Outcome run(std::vector<std::string> args)
{
    args.insert(args.begin(), "squeezer");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = squeezer::runCommandLine(int(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// The help text is compared character by character, so a change to the program's usage has to be
// made here as well.
const std::string kUsage = "QuickLZ Command Line Tool\n"
                           "Usage:\n"
                           "  squeezer -c -i <input_file> -o <output_file> [options]\n"
                           "  squeezer -d -i <input_file> -o <output_file> [options]\n"
                           "\n"
                           "Options:\n"
                           "  -c, --compress    Compress mode\n"
                           "  -d, --decompress  Decompress mode\n"
                           "  -i, --input       Input file path\n"
                           "  -o, --output      Output file path\n"
                           "  --level           Compression level (1-3, default: 3)\n"
                           "  --progress-file   Progress file path (for progress monitoring)\n"
                           "  -v, --verbose     Show detailed information\n"
                           "  --json            Output results in JSON format\n"
                           "  --verify          Verify compression result\n"
                           "  -h, --help        Show this help message\n"
                           "\n"
                           "Return codes:\n"
                           "  0   Success\n"
                           "  1   Error\n"
                           "\n"
                           "Examples:\n"
                           "  squeezer -c -i input.bin -o output.lz --level 3 -v\n"
                           "  squeezer -d -i input.lz -o output.bin\n";

// All 256 byte values once: no sequence repeats, so there is nothing to shorten.
Bytes ramp()
{
    Bytes bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(std::uint8_t(i));
    return bytes;
}

class SqueezerCommandLine : public ::testing::Test
{
protected:
    // Comes before the paths because they are initialised from it.
    TempDir dir;
    const std::string in = dir.path("in.bin");
    const std::string lz = dir.path("in.lz");
    const std::string back = dir.path("back.bin");
    // The 271 bytes are a 4-byte length, a 9-byte packet header, the 256 stored bytes and a 2-byte
    // checksum.
    void SetUp() override { writeBytes(in, ramp()); } // 256 bytes, stored: a 271-byte container
};

} // namespace

TEST_F(SqueezerCommandLine, OptionErrorsPrintOneLineAndTheUsage)
{
    // `err` leaves out the line end, which the comparison adds.
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    // Arguments are read from left to right and the first error wins, so --bogus is reported
    // although -h follows. An option that takes a value takes whatever comes next: in -c -i -o the
    // input is "-o" and the output is missing. The level is checked when restoring too, and a
    // number too long for an integer is refused like any other bad level.
    const Case cases[] = {
        {{}, "Error: Must specify either -c (compress) or -d (decompress)"},
        {{"-v", "--json"}, "Error: Must specify either -c (compress) or -d (decompress)"},
        {{"-c", "-d", "-i", in, "-o", lz}, "Error: Cannot specify both -c and -d"},
        {{"--bogus", "-h"}, "Error: Unknown option: --bogus"},
        {{"-c", "--input=a"}, "Error: Unknown option: --input=a"},
        {{"-ci", "a"}, "Error: Unknown option: -ci"},
        {{"-C"}, "Error: Unknown option: -C"},
        {{"-c", "-i"}, "Error: Missing input file path after -i"},
        {{"-c", "--output"}, "Error: Missing output file path after --output"},
        {{"-c", "--level"}, "Error: Missing compression level after --level"},
        {{"-c", "--progress-file"}, "Error: Missing progress file path after --progress-file"},
        {{"-c", "--level", "0"}, "Error: Compression level must be 1, 2, or 3"},
        {{"-c", "--level", "4"}, "Error: Compression level must be 1, 2, or 3"},
        {{"-c", "--level", "abc"}, "Error: Compression level must be 1, 2, or 3"},
        {{"-c", "--level", "99999999999999999999"}, "Error: Compression level must be 1, 2, or 3"},
        {{"-d", "-i", lz, "-o", back, "--level", "9"},
         "Error: Compression level must be 1, 2, or 3"},
        {{"-c", "-o", lz}, "Error: Input file path is required (-i)"},
        {{"-c", "-i", "-o"}, "Error: Output file path is required (-o)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.err + "\n");
        // The error line goes to the error stream, but the usage goes to the standard output.
        EXPECT_EQ(r.out, kUsage);
    }
    // One case above names a real input and this output, and still must not write it.
    EXPECT_FALSE(std::filesystem::exists(lz));
}

TEST_F(SqueezerCommandLine, HelpWinsOverEverythingAfterIt)
{
    // Nothing after the help option is looked at: the last list ends in an -i without a value and
    // still succeeds. An unknown option before it would be an error.
    for (const auto& args :
         {std::vector<std::string>{"-h", "--bogus"}, {"--help"}, {"-c", "-h", "-i"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, kUsage);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(SqueezerCommandLine, PlainAndVerboseReports)
{
    Outcome r = run({"-c", "-i", in, "-o", lz});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Compression completed successfully.\n");
    EXPECT_EQ(r.err, "");

    // "2x" is accepted as level 2, since the digits at the start count; "abc" has none and is
    // refused. The ratio is 271 / 256 = 1.05859375, printed as a percentage with six significant
    // digits.
    r = run(
        {"--compress", "--input", in, "--output", lz, "--level", "2x", "--verify", "--verbose"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Compression completed successfully.\n"
                     "Input file:    " +
                         in +
                         "\n"
                         "Output file:   " +
                         lz +
                         "\n"
                         "Original size: 256 bytes\n"
                         "Compressed size: 271 bytes\n"
                         "Compression ratio: 105.859%\n"
                         "Compression level: 2\n"
                         "Verification:  PASSED\n");

    r = run({"-d", "-i", lz, "-o", back});
    EXPECT_EQ(r.out, "Decompression completed successfully.\n");

    // Restoring accepts --verify as well. The ratio is still packed size over unpacked size, so it
    // is the same 105.859% as when packing.
    r = run({"-d", "-i", lz, "-o", back, "-v", "--verify"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Decompression completed successfully.\n"
                     "Input file:      " +
                         lz +
                         "\n"
                         "Output file:     " +
                         back +
                         "\n"
                         "Compressed size: 271 bytes\n"
                         "Decompressed size: 256 bytes\n"
                         "Compression ratio: 105.859%\n"
                         "Checksum:       PASSED\n");
    EXPECT_EQ(readBytes(back), ramp());
}

TEST_F(SqueezerCommandLine, JsonReportsOneLine)
{
    // With --json, the -v changes nothing: the output is still the single JSON line. `verified` is
    // false because --verify was not given.
    Outcome r = run({"-c", "-i", in, "-o", lz, "--json", "-v"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "{\"success\":true,\"operation\":\"compress\",\"input\":\"" + in +
                  "\",\"output\":\"" + lz +
                  "\",\"original_size\":256,\"compressed_size\":271,\"compression_ratio\":105.859,"
                  "\"level\":3,\"verified\":false}\n");

    // Here `verified` is true without the option, as restoring always compares the container's
    // checksum.
    r = run({"-d", "-i", lz, "-o", back, "--json"});
    EXPECT_EQ(
        r.out,
        "{\"success\":true,\"operation\":\"decompress\",\"input\":\"" + lz + "\",\"output\":\"" +
            back +
            "\",\"compressed_size\":271,\"decompressed_size\":256,\"compression_ratio\":105.859,"
            "\"verified\":true}\n");

    // An empty input divides by nothing: the ratio is 0 both ways.
    writeBytes(in, {});
    // The two bytes are the checksum alone, since an empty input has no packets.
    r = run({"-c", "-i", in, "-o", lz, "--json", "--verify", "--level", "1"});
    EXPECT_NE(
        r.out.find("\"original_size\":0,\"compressed_size\":2,\"compression_ratio\":0,\"level\":1,"
                   "\"verified\":true}"),
        std::string::npos)
        << r.out;
    r = run({"-d", "-i", lz, "-o", back, "--json"});
    EXPECT_NE(r.out.find("\"decompressed_size\":0,\"compression_ratio\":0,"), std::string::npos)
        << r.out;

    const std::string missing = dir.path("missing.bin");
    // With --json the error goes to the standard output as well, and the error stream stays empty.
    r = run({"-d", "-i", missing, "-o", back, "--json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "{\"success\":false,\"error\":\"Cannot open input file: " + missing + "\"}\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(SqueezerCommandLine, JsonEscapesPathsAndErrors)
{
    // A quote, a backslash and a tab are all allowed in a POSIX file name, and JSON must escape
    // each of them.
    const std::string odd = dir.path("we\"ird\\name\t.bin");
    writeBytes(odd, ramp());
    const Outcome r = run({"-c", "-i", odd, "-o", lz, "--json"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\"input\":\"" + dir.root() + "/we\\\"ird\\\\name\\t.bin\""),
              std::string::npos)
        << r.out;
    EXPECT_EQ(squeezer::jsonString(std::string("a\nb\x01\x1f\"\\") + "\xc3\xa9"),
              "\"a\\nb\\u0001\\u001f\\\"\\\\\xc3\xa9\"");
}

TEST_F(SqueezerCommandLine, OperationFailuresPrintNoUsage)
{
    const std::string missing = dir.path("missing.bin");
    // Run without and with -v: neither prints the usage, which belongs to mistakes in the options.
    for (const auto& verbose : {std::vector<std::string>{}, {"-v"}}) {
        std::vector<std::string> args = {"-c", "-i", missing, "-o", lz};
        args.insert(args.end(), verbose.begin(), verbose.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error: Cannot open input file: " + missing + "\n");
    }
    // The input is read again afterwards, since opening it for output would already have emptied
    // it.
    const Outcome same = run({"-c", "-i", in, "-o", in});
    EXPECT_EQ(same.code, 1);
    EXPECT_EQ(same.err, "Error: Input and output must be different files\n");
    EXPECT_EQ(readBytes(in), ramp());
}

TEST_F(SqueezerCommandLine, RepeatedOptionsKeepTheLastValue)
{
    const std::string first = dir.path("first.lz");
    // Only the last value of a repeated option is used; the earlier paths must not even be
    // created.
    const Outcome r = run({"-c", "-i", in, "-o", first, "-o", lz, "--progress-file", dir.path("p1"),
                           "--progress-file", dir.path("p2")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(std::filesystem::exists(lz));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(dir.path("p1")));
    EXPECT_EQ(readText(dir.path("p2")), "100.00");
}

TEST_F(SqueezerCommandLine, ProgramSeparatesItsStreamsAndExitCodes)
{
    // The quotes keep spaces in the paths from splitting the arguments. Each run replaces the two
    // captured files, so they hold the latest run only.
    const auto shell = [&](const std::string& args) {
        const std::string command = std::string("'") + brenwick::test::squeezerProgramPath() +
                                    "' " + args + " >'" + dir.path("stdout") + "' 2>'" +
                                    dir.path("stderr") + "'";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code. A program ended by a signal gives -1,
        // which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(shell("-c -i '" + in + "' -o '" + lz + "' --verify"), 0);
    EXPECT_EQ(readText(dir.path("stdout")), "Compression completed successfully.\n");
    // Restores the container that the run above made, so the order of the two matters.
    EXPECT_EQ(shell("-d -i '" + lz + "' -o '" + back + "'"), 0);
    EXPECT_EQ(readBytes(back), ramp());

    EXPECT_EQ(shell("--bogus"), 1);
    EXPECT_EQ(readText(dir.path("stderr")), "Error: Unknown option: --bogus\n");
    EXPECT_NE(readText(dir.path("stdout")).find("Usage:"), std::string::npos);
}
