#pragma once
// Values of the job header's "|key=value" lines and the reader's number
// conversion, which never depends on the locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tridexel {

// The field's text (cutsim::headerField, the one both G-code readers read)
// as a number; missing when absent, when nothing converts or
// when the number is not finite. The line is a whole line (terminated where
// it ends), so a number never runs on into the next line.
std::optional<double> headerNumber(const std::string& line, std::string_view key);

// The C library's decimal conversion in the C locale: leading white space,
// optional sign, digits with an optional point, optional exponent (and the
// library's hexadecimal, infinity and NaN forms). Returns how many characters
// were read, 0 when nothing converts; `value` may be infinite or NaN.
// `text` is terminated; the conversion stops at the first character that
// cannot continue a number.
std::size_t readNumber(const char* text, double& value);

} // namespace tridexel
