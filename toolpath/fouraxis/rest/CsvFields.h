#pragma once
// Fields of the planners' comma-separated exchange files: split at commas
// and read whole as numbers, so a field with anything but its number in it
// is told apart from a number beyond its type. Callers name the place in
// their own words.

#include <string_view>
#include <vector>

namespace Path4d {

// The text between commas, viewing line; an empty line gives no field and a
// final comma adds no empty field.
std::vector<std::string_view> SplitCsvFields(std::string_view line);

enum class CsvNumberStatus {
    Read,
    NotANumber,
    OutOfRange // beyond the type, a sign on an unsigned field included
};

// One whole field as a number of type T (std::int32_t, std::uint64_t or
// double): leading blanks and one trailing carriage return are allowed,
// nothing else. value is set only when the field reads.
template <typename T> CsvNumberStatus ReadCsvNumber(std::string_view field, T& value);

} // namespace Path4d
