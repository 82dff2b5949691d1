/*
 * Converts header field text to finite doubles through one shared C locale, so a decimal comma in
 * the process locale cannot change a result.
 */
#include "simulation/HeaderValues.h"

#include "cutsim/HeaderFields.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace tridexel {

namespace {

locale_t cNumericLocale()
{
    // Created on the first call and kept for the life of the process, so it is never freed and
    // each conversion reuses it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::size_t readNumber(const char* text, double& value)
{
    char* end = nullptr;
    // When nothing converts, strtod_l leaves end at text, which makes the returned count 0.
    value = strtod_l(text, &end, cNumericLocale());
    return static_cast<std::size_t>(end - text);
}

std::optional<double> headerNumber(const std::string& line, std::string_view key)
{
    const std::optional<std::string_view> text = cutsim::headerField(line, key);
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
