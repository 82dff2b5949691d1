#pragma once
// Cutting numbers, words and fields off the front of a Gerber or Excellon
// command text, and the locale-free number conversions the readers use.
// Byte strings; character classes are ASCII.

#include <string>
#include <vector>

// Every match of `pattern` (ECMAScript) in `text`, in order; each search
// starts at the end of the previous match as if the text began there. An
// empty match moves on by one character. Meant for command-sized texts.
std::vector<std::string> fastReg(const std::string& text, const std::string& pattern);
// `text` with every match of `pattern` replaced by `replacement`
// (ECMAScript substitution rules). Meant for command-sized texts.
std::string fastReplace(const std::string& text, const std::string& pattern,
                        const std::string& replacement);

// Stores the value of the first run of digits of `text` in `value` and
// returns what follows it. Throws std::invalid_argument when there is no
// digit, std::out_of_range past the int range.
std::string findFirstInt(std::string text, int& value);
// The first run of digits, ".", "+" and "-" (unvalidated); `text` keeps what
// follows. No such character: empty, `text` unchanged.
std::string findFirstNumString(std::string& text);
// The first run of ASCII letters; `text` keeps what follows. No letter:
// empty, `text` unchanged.
std::string findFirstNotnumString(std::string& text);
// The text before the first comma at index 1 or later; `text` keeps what
// follows the comma (empty when there is none).
std::string findStringEndByComma(std::string& text);

namespace gerber {

// std::stoi and std::stod without the locale: leading white space, an
// optional sign, then the longest number; the rest is ignored. Throw
// std::invalid_argument when no number starts there, std::out_of_range when
// it does not fit.
int toInt(const std::string& text);
double toDouble(const std::string& text);

bool isAsciiSpace(char c);
bool isAsciiDigit(char c);
bool isAsciiLetter(char c);

} // namespace gerber
