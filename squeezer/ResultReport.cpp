/*
 * Turns the outcome of a run into text for the user or one line of JSON for a program, and prints
 * the usage text. printResult picks the form: JSON first, then failure, then the short or the
 * verbose text. The JSON is put together from small string helpers, with free text passing through
 * jsonString so that quotes and control characters cannot break the syntax. Nothing here keeps
 * state between calls, and the streams are the caller's.
 */
#include "squeezer/ResultReport.h"

#include <cstdio>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace squeezer {

namespace {

// Size ratio in percent in the default stream format, independent of the
// locale; 0 when there is nothing to divide by.
std::string ratioText(std::int64_t numerator, std::int64_t denominator)
{
    std::ostringstream text;
    // The classic locale writes a dot as the decimal mark and no digit grouping, so the text also
    // serves as a JSON number. 50 of 200 gives "25", and 1 of 3 gives "33.3333" with the stream's
    // default six digits.
    text.imbue(std::locale::classic());
    text << (denominator < 1 ? 0.0 : double(numerator) * 100.0 / double(denominator));
    return text.str();
}

// The value goes in unquoted, so the caller passes finished JSON: a number, true or false, or the
// result of jsonString. The key is not escaped either and has to be plain text.
std::string jsonMember(const char* key, const std::string& rawValue)
{
    return std::string("\"") + key + "\":" + rawValue;
}

std::string jsonBool(bool value)
{
    return value ? "true" : "false";
}

// Input and output swap their meaning with the mode, but the ratio is compressed over uncompressed
// size in both. Compressing 200 bytes to 50 and unpacking those 50 to 200 both report 25.
std::string successJson(const Result& r, const std::string& input, const std::string& output,
                        bool compressMode, int level, bool verify)
{
    std::string json = "{" + jsonMember("success", "true");
    json += "," + jsonMember("operation", jsonString(compressMode ? "compress" : "decompress"));
    json += "," + jsonMember("input", jsonString(input));
    json += "," + jsonMember("output", jsonString(output));
    if (compressMode) {
        json += "," + jsonMember("original_size", std::to_string(r.inputSize));
        json += "," + jsonMember("compressed_size", std::to_string(r.outputSize));
        json += "," + jsonMember("compression_ratio", ratioText(r.outputSize, r.inputSize));
        json += "," + jsonMember("level", std::to_string(level));
        json += "," + jsonMember("verified", jsonBool(verify));
    } else {
        json += "," + jsonMember("compressed_size", std::to_string(r.inputSize));
        json += "," + jsonMember("decompressed_size", std::to_string(r.outputSize));
        json += "," + jsonMember("compression_ratio", ratioText(r.inputSize, r.outputSize));
        json += "," + jsonMember("verified", "true"); // the checksum is always checked
    }
    return json + "}";
}

} // namespace

// Escapes the quote, the backslash and the control characters below 0x20. Other bytes are copied
// as they are, so UTF-8 sequences come through unchanged.
std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\b':
            quoted += "\\b";
            break;
        case '\f':
            quoted += "\\f";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            // Where char is signed, bytes from 0x80 up are negative and would pass as control
            // characters without the cast, which would tear UTF-8 text apart.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

void printUsage(const std::string& programName, std::ostream& out)
{
    out << "QuickLZ Command Line Tool\n"
        << "Usage:\n"
        << "  " << programName << " -c -i <input_file> -o <output_file> [options]\n"
        << "  " << programName << " -d -i <input_file> -o <output_file> [options]\n"
        << "\n"
        << "Options:\n"
        << "  -c, --compress    Compress mode\n"
        << "  -d, --decompress  Decompress mode\n"
        << "  -i, --input       Input file path\n"
        << "  -o, --output      Output file path\n"
        << "  --level           Compression level (1-3, default: 3)\n"
        << "  --progress-file   Progress file path (for progress monitoring)\n"
        << "  -v, --verbose     Show detailed information\n"
        << "  --json            Output results in JSON format\n"
        << "  --verify          Verify compression result\n"
        << "  -h, --help        Show this help message\n"
        << "\n"
        << "Return codes:\n"
        << "  0   Success\n"
        << "  1   Error\n"
        << "\n"
        << "Examples:\n"
        << "  " << programName << " -c -i input.bin -o output.lz --level 3 -v\n"
        << "  " << programName << " -d -i input.lz -o output.bin\n"
        << std::flush;
}

// In JSON mode a failure goes to `out` as well, so a reader of that stream gets an object for
// either outcome. In text mode a failure goes to `err`, whatever the verbosity.
void printResult(const Result& result, const std::string& inputPath, const std::string& outputPath,
                 bool compressMode, int level, bool verify, const ReportStyle& style,
                 std::ostream& out, std::ostream& err)
{
    if (style.json) {
        if (result.success)
            out << successJson(result, inputPath, outputPath, compressMode, level, verify)
                << std::endl;
        else
            out << "{" << jsonMember("success", "false") << ","
                << jsonMember("error", jsonString(result.error)) << "}" << std::endl;
        return;
    }
    if (!result.success) {
        err << "Error: " << result.error << std::endl;
        return;
    }
    if (!style.verbose) {
        out << (compressMode ? "Compression" : "Decompression") << " completed successfully."
            << std::endl;
        return;
    }
    if (compressMode) {
        out << "Compression completed successfully." << std::endl;
        out << "Input file:    " << inputPath << std::endl;
        out << "Output file:   " << outputPath << std::endl;
        // std::to_string keeps the digits free of any grouping that the locale of the stream might
        // add.
        out << "Original size: " << std::to_string(result.inputSize) << " bytes" << std::endl;
        out << "Compressed size: " << std::to_string(result.outputSize) << " bytes" << std::endl;
        out << "Compression ratio: " << ratioText(result.outputSize, result.inputSize) << "%"
            << std::endl;
        out << "Compression level: " << std::to_string(level) << std::endl;
        // Compression reports a verification only when one was asked for, whereas the checksum
        // line of decompression below does not depend on `verify`.
        if (verify)
            out << "Verification:  PASSED" << std::endl;
    } else {
        out << "Decompression completed successfully." << std::endl;
        out << "Input file:      " << inputPath << std::endl;
        out << "Output file:     " << outputPath << std::endl;
        out << "Compressed size: " << std::to_string(result.inputSize) << " bytes" << std::endl;
        out << "Decompressed size: " << std::to_string(result.outputSize) << " bytes" << std::endl;
        out << "Compression ratio: " << ratioText(result.inputSize, result.outputSize) << "%"
            << std::endl;
        out << "Checksum:       PASSED" << std::endl;
    }
}

} // namespace squeezer
