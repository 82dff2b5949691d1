#pragma once
// What the Gerber, legacy Gerber and Excellon readers share below their
// grammars: the bounded read of the file, coordinates from their digits,
// and the aperture and tool table's slots.

#include "import/gerber/GerberModel.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace gerber {

// The file at the UTF-8 `path`, whole. A file over the size bound is
// refused before it is read into memory, and the text read is checked
// again (the size on disk can be unknown); throws std::runtime_error.
std::string readBoundedText(const std::string& path);

// The value of a coordinate's digits in `format`'s notation: signs first
// (an odd count of '-' makes it negative), the zeros the format omits
// padded to its total digits (in front when leading zeros are omitted,
// else behind), then `placePoint` puts the decimal point as the reader's
// dialect does. Throws std::runtime_error for a value out of bounds.
double coordinateFromDigits(const std::string& digits, const GStruct& format,
                            const std::function<void(std::string&)>& placePoint);

// The fields of an aperture's parameters, split at every 'X' (empty
// fields kept, so that the field's place names its macro variable).
std::vector<std::string> xSeparatedFields(const std::string& text);

// Puts `entry` at `index` of the table, growing it as needed.
void storeAperture(GStruct& g, std::size_t index, GAperture entry);

} // namespace gerber
