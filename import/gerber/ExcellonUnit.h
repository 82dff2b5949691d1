#pragma once
// Whether a drill file states the unit of its numbers. Excellon files
// mostly do (METRIC or INCH in the header, M71 or M72); one that does not
// is read in millimetres, and the import says so, since a board drilled
// from inch figures read as millimetres has every hole 25.4 times too
// close to the origin.

#include <string>

namespace gerber {

// A line of a prepared Excellon text (prepareExcellonText) the drill reader
// takes a unit from, in its header or its body.
bool excellonUnitLine(const std::string& line);

// Whether the text holds such a line.
bool excellonStatesUnit(const std::string& text);

// What every import of a drill file without such a line tells the user.
const char* excellonUnitAssumedText();

} // namespace gerber
