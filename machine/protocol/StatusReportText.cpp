#include "machine/protocol/StatusReportText.h"

#include "machine/protocol/MachineNumberText.h"

#include <cmath>

namespace {

// Splits at a separator, keeping empty pieces.
template <typename Fn> void forEachPiece(std::string_view text, char separator, Fn&& fn)
{
    size_t start = 0;
    while (true) {
        const size_t stop = text.find(separator, start);
        if (stop == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, stop - start));
        start = stop + 1;
    }
}

bool onlySpace(std::string_view text)
{
    for (char c : text)
        if (!machine_text::isCSpace(c))
            return false;
    return true;
}

std::vector<double> readValues(std::string_view name, std::string_view list)
{
    // The spindle field is read strictly: its later values are temperatures
    // and flags, and a damaged value must not shift the ones after it.
    const bool strict = name == "S";
    std::vector<double> values;
    bool stopped = false;
    forEachPiece(list, ',', [&](std::string_view piece) {
        if (stopped)
            return;
        const auto number = machine_text::readLeadingDouble(piece);
        if (strict) {
            if (!number || !std::isfinite(number->value) || !onlySpace(piece.substr(number->end))) {
                stopped = true;
                return;
            }
        } else if (!number) {
            return;
        }
        values.push_back(number->value);
    });
    return values;
}

} // namespace

const std::vector<double>* StatusReportText::field(std::string_view name) const
{
    for (const auto& [fieldName, values] : fields)
        if (fieldName == name)
            return &values;
    return nullptr;
}

std::optional<StatusReportText> StatusReportText::parse(std::string_view text)
{
    if (text.empty() || text.front() != '<')
        return std::nullopt;
    const size_t close = text.rfind('>');
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    const std::string_view content = text.substr(1, close - 1);

    StatusReportText report;
    report.hasContent = !content.empty();
    if (report.hasContent)
        report.stateWord = std::string(content.substr(0, content.find('|')));

    forEachPiece(content, '|', [&](std::string_view token) {
        const size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view name = token.substr(0, colon);
        std::vector<double> values = readValues(name, token.substr(colon + 1));
        if (values.empty())
            return;
        for (auto& entry : report.fields) {
            if (entry.first == name) {
                entry.second = std::move(values);
                return;
            }
        }
        report.fields.emplace_back(std::string(name), std::move(values));
    });
    return report;
}
