#pragma once

#include <string>

// The number forms of the machine's command texts and of the command layers'
// log lines. Each form is one helper over fmt, so the bytes never depend on
// the process locale.
namespace command_number {

// Fixed point with four decimals, then trailing zeros and a trailing point
// removed: 10 -> "10", 12.34567 -> "12.3457", -0.00001 -> "-0".
std::string trimmedFourDecimals(double value);

// Fixed point with exactly `decimals` decimals, like printf's "%.Nf".
std::string fixedDecimals(double value, int decimals);

// Six significant digits like printf's "%g": 100 -> "100",
// 1234567 -> "1.23457e+06".
std::string sixSignificant(double value);

} // namespace command_number
