/*
 * Cuts a header line once into a map of texts and then reads numbers from that map. The two
 * readers differ on bad text: the float one falls back, while the integer one leaves it to
 * requireInt, which reports the line.
 */
#include "libcutsim/src/HeaderFields.h"

#include "libcutsim/src/NumberText.h"

#include <cmath>

namespace cutsim {

HeaderFieldMap splitHeaderFields(const std::string& line)
{
    HeaderFieldMap fields;
    // Fields start after the second bar, so a line with fewer gives an empty map. From
    // "a|b|X=1|Y=2=3" come X as "1" and Y as "2=3".
    const std::size_t first = line.find('|');
    if (first == std::string::npos)
        return fields;
    const std::size_t second = line.find('|', first + 1);
    if (second == std::string::npos)
        return fields;
    std::size_t start = second + 1;
    while (true) {
        const std::size_t bar = line.find('|', start);
        const std::string piece =
            line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const std::size_t eq = piece.find('=');
        // Pieces without "=" are skipped, among them the empty one after a closing bar; "=5" is
        // stored under an empty key.
        if (eq != std::string::npos)
            fields[piece.substr(0, eq)] = piece.substr(eq + 1);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return fields;
}

float headerFloat(const HeaderFieldMap& fields, const std::string& key, float fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.empty())
        return fallback;
    float value = 0.0f;
    // A conversion may succeed and still give infinity or NaN, hence the second test.
    if (convertFloatC(it->second, value) != NumberStatus::Ok || !std::isfinite(value))
        return fallback;
    return value;
}

std::int32_t headerInt(const HeaderFieldMap& fields, const std::string& key,
                       std::uint64_t lineNumber)
{
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.empty())
        return 0;
    return requireInt(it->second, lineNumber, key + "=");
}

} // namespace cutsim
