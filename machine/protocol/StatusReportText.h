#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fields of one status report "<State|Name:v,v,...|...>", cut apart but
// not yet applied to a record.
struct StatusReportText
{
    bool hasContent = false; // false for "<>": the state word stays as it was
    std::string stateWord;
    std::vector<std::pair<std::string, std::vector<double>>> fields;

    // The values of a field, or nullptr when the report lacks it.
    const std::vector<double>* field(std::string_view name) const;

    // Empty when the text does not start with '<' or has no '>'.
    static std::optional<StatusReportText> parse(std::string_view text);
};
