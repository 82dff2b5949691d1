#pragma once
// The job header's marker lines ("@KSW|KIND|key=value|..."), as both G-code
// readers find them: which marker a line carries and its fields' text.
// What each reader makes of a marker is its own.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace cutsim {

// The text after the first "|key=" on the line (the header's rule: the
// first occurrence of a key counts), up to the next "|" or the line end
// (untrimmed, maybe empty); missing when the key does not occur.
inline std::optional<std::string_view> headerField(std::string_view line, std::string_view key)
{
    const std::string pattern = "|" + std::string(key) + "=";
    const std::size_t at = line.find(pattern);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view value = line.substr(at + pattern.size());
    return value.substr(0, value.find('|'));
}

// A TOOL marker's number as both readers take it: 0 when the field is
// missing or empty, else a whole number in decimal digits (a sign and
// blanks around it allowed) that fits 32 bits. Anything else ("1.5", "2x",
// "T3", "1e3", eleven digits) is no tool number: nullopt, which each reader
// refuses with toolNumberRefusal, since reading its prefix or rounding it
// would give the cuts of another tool.
inline std::optional<std::int32_t> headerToolNumber(std::string_view line)
{
    const std::optional<std::string_view> field = headerField(line, "number");
    std::string_view text = field.value_or(std::string_view());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return 0;
    if (text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Why a TOOL marker's number is refused, in the words libcutsim's reader
// has always refused a malformed one with.
inline std::string toolNumberRefusal(std::string_view line)
{
    std::string_view text = headerField(line, "number").value_or(std::string_view());
    const std::size_t first = text.find_first_not_of(" \t+-");
    const bool digits = first != std::string_view::npos &&
                        text.find_first_not_of("0123456789 \t\r", first) == std::string_view::npos;
    return digits ? "number out of range after 'number='" : "malformed number after 'number='";
}

// Why a second STOCK marker is refused: a job is cut from one stock, and
// which of two it is the header does not say (the Device page's header
// check takes exactly one).
inline std::string secondStockRefusal(std::uint64_t firstLine)
{
    return "a second STOCK marker (the first stands on line " + std::to_string(firstLine) +
           "): a job is cut from one stock, and the header does not say which";
}

// Where the marker of `kind` ("ORIGIN" for "@KSW|ORIGIN|") stands on the
// line, or npos: a marker may stand anywhere, in a comment too.
inline std::size_t markerAt(std::string_view line, std::string_view kind)
{
    const std::string marker = "@KSW|" + std::string(kind);
    for (std::size_t at = line.find(marker); at != std::string_view::npos;
         at = line.find(marker, at + 1)) {
        const std::size_t end = at + marker.size();
        if (end == line.size() || line[end] == '|')
            return at;
    }
    return std::string_view::npos;
}

// The line is the marker of `kind` alone, as our writers write it: "@KSW|"
// or ";@KSW|" at its start.
inline bool isMarkerOf(std::string_view line, std::string_view kind)
{
    const std::size_t at = markerAt(line, kind);
    return at == 0 || (at == 1 && line[0] == ';');
}

} // namespace cutsim
