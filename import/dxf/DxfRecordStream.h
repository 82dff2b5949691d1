#pragma once
// The converted records of a drawing as bytes and back, so that they can
// leave the child process that read them (DxfChildRead.h). Every field of
// every record kind travels, in host byte order: both ends are the same
// program.

#include "import/dxf/DxfGeometry2D.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dxfwrap {

std::string packRecords(const std::vector<std::unique_ptr<Geometry2D>>& records);

// Throws std::runtime_error on bytes that packRecords did not write.
std::vector<std::unique_ptr<Geometry2D>> unpackRecords(std::string_view bytes);

} // namespace dxfwrap
