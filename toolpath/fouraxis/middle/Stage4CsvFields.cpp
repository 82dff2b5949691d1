#include "Stage4CsvFields.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace Path4d {

std::vector<std::string> SplitCsvLine(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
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
    field = WithoutCarriageReturn(field);
    std::size_t begin = 0;
    while (begin < field.size() && (field[begin] == ' ' || field[begin] == '\t'))
        ++begin;
    const char* first = field.data() + begin;
    const char* last = field.data() + field.size();
    const auto where = [&] { return fmt::format("{} at line {}, column {}", file, line, column); };
    if (std::is_unsigned_v<T> && first != last && *first == '-')
        throw std::out_of_range("Number out of range in " + where());
    T value{};
    const std::from_chars_result read = std::from_chars(first, last, value);
    if (read.ec == std::errc::result_out_of_range)
        throw std::out_of_range("Number out of range in " + where());
    if (read.ec != std::errc() || read.ptr != last || first == last)
        throw std::invalid_argument("Field is not a number in " + where());
    return value;
}

template std::int32_t ParseStage4Field<std::int32_t>(std::string_view, const char*, std::size_t,
                                                     std::size_t);
template std::uint64_t ParseStage4Field<std::uint64_t>(std::string_view, const char*, std::size_t,
                                                       std::size_t);
template double ParseStage4Field<double>(std::string_view, const char*, std::size_t, std::size_t);

} // namespace Path4d
