#pragma once
// Keeps the four-axis engine's report lines for the life of the object, so a
// test can read what a stage printed; the sink before it is put back after.

#include "toolpath/fouraxis/FourAxisReport.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brenwick::test::fouraxis {

class ReportCapture
{
public:
    ReportCapture()
    {
        previous_ =
            FourAxis::SetReportSink([this](FourAxis::ReportStream stream, const std::string& text) {
                const std::lock_guard<std::mutex> lock(mutex_);
                lines_.emplace_back(stream, text);
            });
    }
    ~ReportCapture() { FourAxis::SetReportSink(previous_); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::vector<std::pair<FourAxis::ReportStream, std::string>> lines() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The lines that start with prefix, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& line : lines()) {
            if (line.second.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line.second);
        }
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<FourAxis::ReportStream, std::string>> lines_;
    FourAxis::ReportSink previous_;
};

} // namespace brenwick::test::fouraxis
