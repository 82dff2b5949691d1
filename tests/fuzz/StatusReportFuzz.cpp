// The status report "<State|Name:v,v|...>" from a hostile machine. Cut
// apart, a report written back in a plain form cuts apart to the same
// fields (the reader keeps nothing it could not read back); applied to the
// machine state, any report is taken without failing.
#include "tests/fuzz/FuzzSupport.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/StatusReportText.h"

#include <charconv>
#include <set>
#include <string>

namespace {

// The report in a plain form: the state word, then each field with its
// values written shortest and exact.
std::string written(const StatusReportText& report)
{
    std::string text = "<" + report.stateWord;
    for (const auto& [name, values] : report.fields) {
        text += "|" + name + ":";
        for (std::size_t i = 0; i < values.size(); ++i) {
            char number[64];
            const auto end = std::to_chars(number, number + sizeof number, values[i]).ptr;
            text += (i ? "," : "") + std::string(number, end);
        }
    }
    return text + ">";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto report = StatusReportText::parse(text)) {
        std::set<std::string> names;
        for (const auto& field : report->fields) {
            fuzz::require(!field.second.empty(), "a field kept without values");
            fuzz::require(names.insert(field.first).second, "a field kept twice");
        }
        fuzz::require(report->hasContent || report->fields.empty(), "fields of an empty report");
        const std::string plain = written(*report);
        const auto again = StatusReportText::parse(plain);
        fuzz::require(again.has_value(), "a report written back is no report");
        fuzz::require(written(*again) == plain, "a report written back reads differently");
    }

    CNCStateManager state;
    state.setMessageCallback([](int32_t, const std::string&) {});
    state.parseStatusReport(text);
    return 0;
}
