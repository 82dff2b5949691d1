#pragma once
// The drawing units a DXF header names ($INSUNITS) in millimetres.

namespace dxfwrap {

// Millimetres one drawing unit stands for: inches, feet, yards, mils,
// micro-inches, and the metric units from micrometres to metres. 1 for
// unitless drawings (0), millimetres, and units no machined part is drawn
// in (miles, kilometres, astronomical ones), which are taken as stored.
double millimetresPerUnit(int insunits);

} // namespace dxfwrap
