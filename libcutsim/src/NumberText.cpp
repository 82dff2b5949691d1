/*
 * Converts number text independently of the process locale and turns failures into errors that
 * name the G-code line and word. The convert functions report a status, and the require functions
 * pass a bad one to throwNumberError, which never returns. The trimming and lower-casing helpers
 * compare plain characters, so they don't depend on a locale either.
 */
#include "libcutsim/src/NumberText.h"

#include "cutsim/ProgramRefusal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace cutsim {

namespace {

locale_t numberLocale()
{
    // One C locale for the whole process, never freed: conversions may run
    // on several threads at once and newlocale is not free.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

NumberStatus convertFloatC(const std::string& text, float& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // A successful conversion doesn't clear errno, so an old ERANGE would be taken for this one's.
    errno = 0;
    const float value = strtof_l(begin, &end, numberLocale());
    // Nothing converted, as with empty text or "abc". "12abc" passes as 12, and out is written
    // only on success.
    if (end == begin)
        return NumberStatus::Malformed;
    // ERANGE can also mean a value too small for a float, not only one too large.
    if (errno == ERANGE)
        return NumberStatus::OutOfRange;
    out = value;
    return NumberStatus::Ok;
}

NumberStatus convertIntC(const std::string& text, std::int32_t& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = strtol_l(begin, &end, 10, numberLocale());
    if (end == begin)
        return NumberStatus::Malformed;
    // Where long has 64 bits, 3000000000 converts without ERANGE, so the 32-bit range is checked
    // as well.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return NumberStatus::OutOfRange;
    out = static_cast<std::int32_t>(value);
    return NumberStatus::Ok;
}

// Call it only with a failed status: whatever isn't OutOfRange is reported as malformed.
void throwNumberError(NumberStatus status, std::uint64_t lineNumber, const std::string& word)
{
    if (status == NumberStatus::OutOfRange)
        throw std::out_of_range("G-code line " + std::to_string(lineNumber) +
                                ": number out of range after '" + word + "'");
    throw ProgramRefusal(lineNumber, "malformed number after '" + word + "'");
}

float requireFloat(const std::string& text, std::uint64_t lineNumber, const std::string& word)
{
    float value = 0.0f;
    const NumberStatus status = convertFloatC(text, value);
    if (status != NumberStatus::Ok)
        throwNumberError(status, lineNumber, word);
    return value;
}

std::int32_t requireInt(const std::string& text, std::uint64_t lineNumber, const std::string& word)
{
    std::int32_t value = 0;
    const NumberStatus status = convertIntC(text, value);
    if (status != NumberStatus::Ok)
        throwNumberError(status, lineNumber, word);
    return value;
}

bool isSpaceC(char c)
{
    // Vertical tab and form feed count here, while trimLine leaves them in place.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimLine(const std::string& text)
{
    const auto trimmed = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && trimmed(text[first]))
        ++first;
    // Stops at first, so text made only of blanks gives an empty string.
    while (last > first && trimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        // Bytes outside A to Z, including those of multibyte characters, stay unchanged.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace cutsim
