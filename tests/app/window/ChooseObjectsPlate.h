#pragma once
// The STEP plate of the choosing road, written through the geometry
// library in a unit of its own (its headers and the program's name some
// things alike).

#include <string>

namespace chooseroad {

// 60 x 40 x 20; a bore of diameter 10 along Y whose axis lies in the top
// face, and the top edge at y = 40 chamfered at 45 degrees. True when the
// file was written.
bool writePlate(const std::string& path);

// 60 x 40 x 20, its top edge at y = 0 (the side the view looks at)
// chamfered at 45 degrees, 4 mm wide: a chamfer face a 90 degree V-bit
// cuts and no other. True when the file was written.
bool writeFrontChamferedBlock(const std::string& path);

} // namespace chooseroad
