#include "import/gerber/GerberScan.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>
#include <system_error>

namespace gerber {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

namespace {

// Where the number of `text` starts after white space, and whether a '+'
// sign was skipped (from_chars takes '-' only).
const char* numberStart(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && isAsciiSpace(*p))
        ++p;
    // The '+' is skipped only when no second sign follows: "+5" reads as 5, while "+-5" keeps its
    // '+' and is refused by from_chars.
    if (p != end && *p == '+' && p + 1 != end && *(p + 1) != '-' && *(p + 1) != '+')
        ++p;
    return p;
}

} // namespace

int toInt(const std::string& text)
{
    const char* begin = numberStart(text);
    const char* end = text.data() + text.size();
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    if (ec == std::errc::invalid_argument || ptr == begin)
        throw std::invalid_argument("stoi");
    // Parsing into long long lets values just past the int range arrive intact and be refused
    // here, before the cast could change them.
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw std::out_of_range("stoi");
    return static_cast<int>(value);
}

double toDouble(const std::string& text)
{
    const char* begin = numberStart(text);
    const char* end = text.data() + text.size();
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec == std::errc::invalid_argument || ptr == begin)
        throw std::invalid_argument("stod");
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("stod");
    return value;
}

} // namespace gerber

std::vector<std::string> fastReg(const std::string& text, const std::string& pattern)
{
    const std::regex re(pattern, std::regex::ECMAScript);
    std::vector<std::string> found;
    auto from = text.cbegin();
    std::smatch match;
    while (std::regex_search(from, text.cend(), match, re)) {
        found.push_back(match.str(0));
        auto next = match[0].second;
        // The match position counts from `from`, so this holds exactly when the match ends where
        // it began.
        if (next == from + match.position(0)) {
            // An empty match: step past it so that the search ends.
            if (next == text.cend())
                break;
            ++next;
        }
        from = next;
    }
    return found;
}

std::string fastReplace(const std::string& text, const std::string& pattern,
                        const std::string& replacement)
{
    const std::regex re(pattern, std::regex::ECMAScript);
    return std::regex_replace(text, re, replacement);
}

// Signs are skipped like any other character before the digits. "G01X5" stores 1 and returns "X5".
std::string findFirstInt(std::string text, int& value)
{
    std::size_t n = 0;
    while (n < text.size() && !gerber::isAsciiDigit(text[n]))
        ++n;
    std::size_t end = n;
    while (end < text.size() && gerber::isAsciiDigit(text[end]))
        ++end;
    if (end == n)
        throw std::invalid_argument("stoi");
    value = gerber::toInt(text.substr(n, end - n));
    return text.substr(end);
}

namespace {

// Whatever stands before the run is dropped along with it: cutting digits from "AB12C" returns
// "12" and leaves "C". When nothing is accepted the text stays whole, so a loop over it must test
// for an empty result.
template <typename Accept> std::string cutFirstRun(std::string& text, Accept accept)
{
    std::size_t c = 0;
    while (c < text.size() && !accept(text[c]))
        ++c;
    if (c == text.size())
        return {};
    std::size_t d = c + 1;
    while (d < text.size() && accept(text[d]))
        ++d;
    std::string run = text.substr(c, d - c);
    text.erase(0, d);
    return run;
}

bool isNumberChar(char c)
{
    return gerber::isAsciiDigit(c) || c == '.' || c == '+' || c == '-';
}

} // namespace

std::string findFirstNumString(std::string& text)
{
    return cutFirstRun(text, isNumberChar);
}

std::string findFirstNotnumString(std::string& text)
{
    return cutFirstRun(text, gerber::isAsciiLetter);
}

std::string findStringEndByComma(std::string& text)
{
    // The search starts at index 1, so the result is not empty unless the text is: ",5" comes back
    // whole. The size test sends texts of up to one character the same way.
    const std::size_t b = text.size() > 1 ? text.find(',', 1) : std::string::npos;
    if (b == std::string::npos) {
        std::string all = std::move(text);
        text.clear();
        return all;
    }
    std::string head = text.substr(0, b);
    text.erase(0, b + 1);
    return head;
}
