/*
 * Adds owned storage and located error messages to the splitting and number reading that come from
 * rest/CsvFields.h, so that the exchange-file readers deal in strings, numbers and exceptions
 * instead of views and status codes.
 */
#include "toolpath/fouraxis/middle/Stage4CsvFields.h"

#include "toolpath/fouraxis/rest/CsvFields.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>

namespace Path4d {

std::vector<std::string> SplitCsvLine(const std::string& line)
{
    // Copying the views into strings gives the result storage of its own, so a caller may refill
    // its line buffer while it still holds the fields.
    const std::vector<std::string_view> fields = SplitCsvFields(line);
    return {fields.begin(), fields.end()};
}

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

template <typename T>
T ParseStage4Field(std::string_view field, const char* file, std::size_t line, std::size_t column)
{
    T value{};
    const CsvNumberStatus status = ReadCsvNumber(field, value);
    if (status == CsvNumberStatus::Read)
        return value;
    // The place is formatted only once a field has failed, so fields that parse cost no
    // formatting.
    const std::string where = fmt::format("{} at line {}, column {}", file, line, column);
    if (status == CsvNumberStatus::OutOfRange)
        throw std::out_of_range("Number out of range in " + where);
    throw std::invalid_argument("Field is not a number in " + where);
}

// The template's body is visible only in this source, so other sources can link just these three
// types; a further type needs its own line here.
template std::int32_t ParseStage4Field<std::int32_t>(std::string_view, const char*, std::size_t,
                                                     std::size_t);
template std::uint64_t ParseStage4Field<std::uint64_t>(std::string_view, const char*, std::size_t,
                                                       std::size_t);
template double ParseStage4Field<double>(std::string_view, const char*, std::size_t, std::size_t);

} // namespace Path4d
