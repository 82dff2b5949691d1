#pragma once
// Every coordinate of the middle tool's stage 4 is the value its six-decimal
// text reads back as, so the connected path, its file and the program agree
// to the last digit whatever the locale.

namespace Path4d {

// Non-finite values pass unchanged. Throws std::runtime_error "Middle
// coordinate formatting failed" or "Middle coordinate conversion failed".
double RoundMiddleCoordinate(double value);

} // namespace Path4d
