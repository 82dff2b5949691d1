/*
 * Turns the argument list into Settings in one left-to-right pass, checks the combination, then
 * runs one compression or decompression and reports it. Errors in the arguments go through one
 * helper that prints the message and the usage text and yields exit code 1. Failures of the job
 * itself come back in the Result and reach the user through printResult, without the usage text.
 */
#include "squeezer/CommandLine.h"

#include "squeezer/BlockContainer.h"
#include "squeezer/ResultReport.h"

#include <climits>
#include <ostream>
#include <string>

namespace squeezer {

namespace {

struct Settings
{
    bool compress = false;
    bool decompress = false;
    std::string input;
    std::string output;
    int level = 3;
    std::string progressFile;
    bool verify = false;
    ReportStyle style;
};

// Reads a decimal integer the way C's atoi does (leading white space, an
// optional sign, digits up to the first other character, none giving 0),
// clamped instead of overflowing.
long long leadingInteger(const std::string& text)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Once clamped, the value stays at LLONG_MAX however many digits follow, and negating it
    // cannot overflow. "12ab" gives 12, "-7" gives -7.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > (LLONG_MAX - 9) / 10 ? LLONG_MAX : value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// The whole argument must match, so "--level=2" is not taken for "--level". A null short form
// marks an option that has just the long one.
bool isOption(const std::string& argument, const char* shortForm, const char* longForm)
{
    return (shortForm && argument == shortForm) || argument == longForm;
}

} // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // argv[0] may be absent or null, so the usage text falls back to a fixed name.
    const std::string program = argc > 0 && argv[0] ? argv[0] : "squeezer";
    const auto fail = [&](const std::string& message) {
        err << message << std::endl;
        printUsage(program, out);
        return 1;
    };

    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Options that take the next argument, whatever it looks like.
        const auto value = [&](std::string& target) {
            if (i + 1 >= argc)
                return false;
            // Moving i on keeps the loop from reading the value as an option: in "-o -v" the
            // output path is "-v" and verbose stays off.
            target = argv[++i];
            return true;
        };
        // Arguments take effect in order: "-h --bad" prints the usage and returns 0, while "--bad
        // -h" fails at the first one. A repeated option that takes a value keeps the last one
        // given.
        if (isOption(argument, "-h", "--help")) {
            printUsage(program, out);
            return 0;
        } else if (isOption(argument, "-c", "--compress")) {
            settings.compress = true;
        } else if (isOption(argument, "-d", "--decompress")) {
            settings.decompress = true;
        } else if (isOption(argument, "-i", "--input")) {
            if (!value(settings.input))
                return fail("Error: Missing input file path after " + argument);
        } else if (isOption(argument, "-o", "--output")) {
            if (!value(settings.output))
                return fail("Error: Missing output file path after " + argument);
        } else if (isOption(argument, nullptr, "--level")) {
            std::string levelText;
            if (!value(levelText))
                return fail("Error: Missing compression level after " + argument);
            const long long level = leadingInteger(levelText);
            // The range is checked before the narrowing to int, so 4294967297 is refused instead
            // of possibly wrapping to 1. Text without leading digits reads as 0 and is refused
            // too, while "2x" passes as 2.
            if (level < 1 || level > 3)
                return fail("Error: Compression level must be 1, 2, or 3");
            settings.level = int(level);
        } else if (isOption(argument, nullptr, "--progress-file")) {
            if (!value(settings.progressFile))
                return fail("Error: Missing progress file path after " + argument);
        } else if (isOption(argument, "-v", "--verbose")) {
            settings.style.verbose = true;
        } else if (isOption(argument, nullptr, "--json")) {
            settings.style.json = true;
        } else if (isOption(argument, nullptr, "--verify")) {
            settings.verify = true;
        } else {
            return fail("Error: Unknown option: " + argument);
        }
    }

    // These checks wait until the whole line is read, since the options may come in any order.
    if (!settings.compress && !settings.decompress)
        return fail("Error: Must specify either -c (compress) or -d (decompress)");
    if (settings.compress && settings.decompress)
        return fail("Error: Cannot specify both -c and -d");
    // An empty path given explicitly counts as missing.
    if (settings.input.empty())
        return fail("Error: Input file path is required (-i)");
    if (settings.output.empty())
        return fail("Error: Output file path is required (-o)");

    // The level and the verify flag reach the compression alone; with -d they are still parsed,
    // range-checked and handed to the report.
    const Result result =
        settings.compress ? compressFile(settings.input, settings.output, settings.level,
                                         settings.verify, settings.progressFile)
                          : decompressFile(settings.input, settings.output, settings.progressFile);
    printResult(result, settings.input, settings.output, settings.compress, settings.level,
                settings.verify, settings.style, out, err);
    return result.success ? 0 : 1;
}

} // namespace squeezer
