/*
 * Splits a comma-separated line into views and converts single fields to numbers, reporting
 * failure by status instead of by exception.
 */
#include "toolpath/fouraxis/rest/CsvFields.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <type_traits>

namespace Path4d {

std::vector<std::string_view> SplitCsvFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // "a,,b" gives three fields with an empty middle one, while "a," ends the loop after the
    // first. The views last only as long as the text behind line.
    while (start < line.size()) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

template <typename T> CsvNumberStatus ReadCsvNumber(std::string_view field, T& value)
{
    if (!field.empty() && field.back() == '\r')
        field.remove_suffix(1);
    std::size_t begin = 0;
    while (begin < field.size() && (field[begin] == ' ' || field[begin] == '\t'))
        ++begin;
    const char* first = field.data() + begin;
    const char* last = field.data() + field.size();
    // std::from_chars treats a minus on an unsigned type as no number at all, so the sign must be
    // caught before the call.
    if (std::is_unsigned_v<T> && first != last && *first == '-')
        return CsvNumberStatus::OutOfRange;
    T read{};
    const std::from_chars_result result = std::from_chars(first, last, read);
    if (result.ec == std::errc::result_out_of_range)
        return CsvNumberStatus::OutOfRange;
    // Text left after the number, as in "12x", fails here, before value is touched.
    if (result.ec != std::errc() || result.ptr != last || first == last)
        return CsvNumberStatus::NotANumber;
    value = read;
    return CsvNumberStatus::Read;
}

// The template body is visible only here, so another number type needs its own instantiation line.
template CsvNumberStatus ReadCsvNumber<std::int32_t>(std::string_view, std::int32_t&);
template CsvNumberStatus ReadCsvNumber<std::uint64_t>(std::string_view, std::uint64_t&);
template CsvNumberStatus ReadCsvNumber<double>(std::string_view, double&);

} // namespace Path4d
