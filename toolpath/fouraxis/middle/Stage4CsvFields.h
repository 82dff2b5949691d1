#pragma once
// Fields of the stage-4 exchange files: split at commas and read whole, so a
// field with anything but its number in it is refused, naming where it is.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Path4d {

// The text between commas; an empty line gives no field and a final comma
// adds no empty field.
std::vector<std::string> SplitCsvLine(const std::string& line);

// The line without one trailing carriage return.
std::string_view WithoutCarriageReturn(std::string_view line);

// One whole field as a number of type T (std::int32_t, std::uint64_t or
// double): leading blanks and a trailing carriage return are allowed,
// nothing else. Throws std::invalid_argument for a field that is not a
// number and std::out_of_range for one beyond the type (a sign on an
// unsigned field included), both naming the file, line and column.
template <typename T>
T ParseStage4Field(std::string_view field, const char* file, std::size_t line, std::size_t column);

} // namespace Path4d
