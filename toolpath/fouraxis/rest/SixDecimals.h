#pragma once
// A double rounded to the value its six-decimal fixed text reads back as,
// whatever the locale: the rest intersections store exactly what their
// files print.

namespace Path4d {

// Throws std::runtime_error "Middle coordinate formatting failed" or
// "Middle coordinate conversion failed".
double RoundToSixDecimals(double value);

} // namespace Path4d
