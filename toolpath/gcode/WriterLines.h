#pragma once
// The fixed-pattern lines that open a toolpath or move to a height. Their
// numbers are printed like the motion lines' (shortest round-trip text), so a
// coordinate of 12345.67 or a spindle speed of 1200000 is written in full
// rather than cut to six significant digits. Each line ends with "\n".

#include <cstdint>
#include <string>

namespace gcode {

// "; T<number>-<name>": the name with its control characters blanked.
std::string toolCommentLine(int32_t toolNumber, const std::string& toolName);
// "T<number> M6".
std::string toolChangeLine(int32_t toolNumber);
// "S<speed> M3" with the speed as given (not rounded).
std::string spindleLine(float speed);
// Laser mode on at the work's height, the power set to 0 before the beam
// is switched on, so the first travel after "M3" burns nothing whatever
// power was in force: "M321", "G0 Z0", "S0", "M3". After milling the
// spindle stops first ("M5"): its speed would otherwise be the beam's
// power on the way down to the work.
std::string laserOnLines(bool afterMilling);
// "G0 Z<z>", "G0 X<x>", "G0 Y<y>", "G0 X<x> Y<y>", "G0 X<x> Y<y> Z<z>":
// values already rounded by the caller.
std::string rapidZLine(double z);
std::string rapidXLine(double x);
std::string rapidYLine(double y);
std::string rapidXYLine(double x, double y);
std::string rapidXYZLine(double x, double y, double z);
// Appends "G0 Z<z>" unless it would repeat the last line of `out`: a
// second identical height line moves nothing.
void appendRapidZ(std::string& out, double z);

} // namespace gcode
