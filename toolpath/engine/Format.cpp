/*
 * Expands a pattern in one left-to-right pass. Literal text is copied through, and the text
 * between braces goes to the placeholder writer, which reads the index, width and format with one
 * shared position and prints the chosen argument into a temporary stream. Measuring that finished
 * text is what makes padding possible. Arguments are held behind a common base, so their types
 * matter only when they are wrapped and printed.
 */
#include "toolpath/engine/Format.h"

#include <climits>
#include <locale>
#include <sstream>

namespace Format {

namespace {

// Reads a decimal integer at `pos` as strtol would (leading blanks, then an
// optional sign); no digits read as 0. Saturates instead of overflowing.
// Digits and blanks are tested by hand so the process locale plays no part.
long long readInteger(const std::string& text, size_t& pos)
{
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    bool negative = false;
    const size_t signPos = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    bool any = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        any = true;
        // The test keeps the multiplication and added digit within range, and makes the later
        // negation harmless. Once it fails, further digits are consumed but no longer change the
        // value, so the position still ends after the whole number.
        if (value < LLONG_MAX / 10)
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (!any) {
        pos = signPos; // a lone sign is not part of a number
        return 0;
    }
    return negative ? -value : value;
}

} // namespace

void pushArg(ArgList& list, int32_t value)
{
    list.push_back(std::make_unique<Arg<int32_t>>(value));
}

void pushArg(ArgList& list, float value)
{
    list.push_back(std::make_unique<Arg<float>>(value));
}

void pushArg(ArgList& list, double value)
{
    list.push_back(std::make_unique<Arg<double>>(value));
}

void pushArg(ArgList& list, const char* value)
{
    list.push_back(std::make_unique<Arg<const char*>>(value));
}

void pushArg(ArgList& list, const std::string& value)
{
    // Stores a copy of the text, unlike the pointer overload, so a temporary string may be passed.
    list.push_back(std::make_unique<Arg<std::string>>(value));
}

void formatArg(std::ostream& out, const std::string& placeholder, const ArgList& list)
{
    size_t pos = 0;
    // Without digits the index is 0, so "{}" prints the first argument.
    const long long index = readInteger(placeholder, pos);
    // The check runs on the wide signed value, before the cast to size_t could turn a negative
    // index into a huge one.
    if (index < 0 || index >= static_cast<long long>(list.size()))
        return;

    long long width = 0;
    if (pos < placeholder.size() && placeholder[pos] == ',') {
        ++pos;
        width = readInteger(placeholder, pos);
    }
    std::string formatText;
    if (pos < placeholder.size() && placeholder[pos] == ':')
        formatText = placeholder.substr(pos + 1);

    // The width applies to this value only; the stream keeps no setting.
    std::ostringstream field;
    // A new stream starts with the global locale, which could bring a decimal comma into the
    // numbers.
    field.imbue(std::locale::classic());
    field.flags(out.flags());
    field.precision(out.precision());
    list[static_cast<size_t>(index)]->print(field, formatText);
    const std::string text = field.str();
    const long long size = static_cast<long long>(text.size());
    const long long target = width < 0 ? -width : width;
    // Width is a minimum and never cuts text. For 2.5, "{0,6}" gives three blanks and then the
    // number, while "{0,-6}" puts the blanks after it.
    if (target <= size) {
        out << text;
    } else if (width > 0) {
        out << std::string(static_cast<size_t>(target - size), ' ') << text;
    } else {
        out << text << std::string(static_cast<size_t>(target - size), ' ');
    }
}

std::string formatList(const std::string& pattern, const ArgList& list)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    size_t cursor = 0;
    size_t open = pattern.find('{', cursor);
    while (open != std::string::npos) {
        out << pattern.substr(cursor, open - cursor);
        if (open + 1 < pattern.size() && pattern[open + 1] == '{') {
            out << '{';
            cursor = open + 2;
        } else {
            // The first closing brace ends the placeholder; braces do not nest.
            const size_t close = pattern.find('}', open + 1);
            if (close == std::string::npos) {
                out << pattern.substr(open);
                return out.str();
            }
            formatArg(out, pattern.substr(open + 1, close - open - 1), list);
            cursor = close + 1;
        }
        // Only opening braces are searched for, so a "}" outside a placeholder passes through as
        // literal text.
        open = pattern.find('{', cursor);
    }
    out << pattern.substr(cursor);
    return out.str();
}

} // namespace Format
