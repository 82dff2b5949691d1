#include "toolpath/fouraxis/FourAxisReport.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace FourAxis {

namespace {

void writeToStandardStreams(ReportStream stream, const std::string& text)
{
    std::ostream& out = stream == ReportStream::Error ? std::cerr : std::cout;
    out << text;
    out.flush();
}

// The sink is called under the lock, so lines from parallel loops never
// interleave and a sink is never replaced while it runs.
std::mutex& reportMutex()
{
    static std::mutex mutex;
    return mutex;
}

ReportSink& currentSink()
{
    static ReportSink sink = writeToStandardStreams;
    return sink;
}

} // namespace

ReportSink SetReportSink(ReportSink sink)
{
    if (!sink)
        sink = writeToStandardStreams;
    const std::lock_guard<std::mutex> lock(reportMutex());
    std::swap(sink, currentSink());
    return sink;
}

void Report(ReportStream stream, const std::string& text)
{
    const std::lock_guard<std::mutex> lock(reportMutex());
    currentSink()(stream, text);
}

} // namespace FourAxis
