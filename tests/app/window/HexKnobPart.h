#pragma once
// A relief knob written to a STEP file through the geometry library, in a
// unit of its own (its headers and the program's name some things alike).

#include <string>

namespace knobpart {

// A disc of diameter 44 and 9 high with a hexagonal through bore 12 across
// its flats, 8 mm off its axis, and a 14 x 10 x 3 pocket in its top beside
// it. True when the file was written.
bool writeHexKnob(const std::string& path);

} // namespace knobpart
