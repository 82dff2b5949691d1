#pragma once
// The job header's marker lines ("@KSW|KIND|key=value|..."), as both G-code
// readers find them: which marker a line carries and its fields' text.
// What each reader makes of a marker is its own.
#include <optional>
#include <string>
#include <string_view>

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
