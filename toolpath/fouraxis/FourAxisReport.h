#pragma once
// Where the four-axis engine's report lines go. By default each goes to the
// stream it names, flushed; the program or a test may install its own sink.
// Lines are handed over whole, one at a time, from whichever thread reports.

#include <functional>
#include <string>

namespace FourAxis {

enum class ReportStream {
    Output, // standard output
    Error   // standard error
};

using ReportSink = std::function<void(ReportStream, const std::string& text)>;

// Installs sink (an empty one restores the default streams) and returns the
// sink it replaces, so a caller can put it back.
ReportSink SetReportSink(ReportSink sink);

// Hands text, unchanged, to the current sink.
void Report(ReportStream stream, const std::string& text);

} // namespace FourAxis
