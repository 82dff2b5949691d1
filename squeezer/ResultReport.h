#pragma once
// Usage text and the text or JSON report of one run.
#include "squeezer/Result.h"

#include <iosfwd>
#include <string>

namespace squeezer {

struct ReportStyle
{
    bool verbose = false;
    bool json = false; // wins over verbose
};

void printUsage(const std::string& programName, std::ostream& out);

void printResult(const Result& result, const std::string& inputPath, const std::string& outputPath,
                 bool compressMode, int level, bool verify, const ReportStyle& style,
                 std::ostream& out, std::ostream& err);

// `text` as a JSON string literal, quotes included.
std::string jsonString(const std::string& text);

} // namespace squeezer
