#include "simulation/HeaderValues.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace tridexel {

namespace {

locale_t cNumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::size_t readNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = strtod_l(text, &end, cNumericLocale());
    return static_cast<std::size_t>(end - text);
}

std::optional<std::string_view> headerText(std::string_view line, std::string_view key)
{
    std::string pattern;
    pattern.reserve(key.size() + 2);
    pattern += '|';
    pattern += key;
    pattern += '=';
    const std::size_t at = line.find(pattern);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = line.substr(at + pattern.size());
    const std::size_t bar = value.find('|');
    if (bar != std::string_view::npos) {
        value = value.substr(0, bar);
    }
    return value;
}

std::optional<double> headerNumber(const std::string& line, std::string_view key)
{
    const std::optional<std::string_view> text = headerText(line, key);
    if (!text) {
        return std::nullopt;
    }
    double value = 0.0;
    // The value ends at "|" or at the line's end, where the conversion stops too.
    if (readNumber(text->data(), value) == 0 || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace tridexel
