#pragma once
// Joining of DXF records that meet end to end, pass after pass until a pass
// merges no more than the one before. Each live record in turn absorbs, in
// index order, every later record that meets one of its (moving) ends;
// later records are found through a hash of end points per layer instead of
// being tried one by one, with the same result.

#include "import/dxf/DxfGeometry2D.h"

#include <memory>
#include <vector>

namespace dxfwrap {

void joinRecords(std::vector<std::unique_ptr<Geometry2D>>& records);

} // namespace dxfwrap
