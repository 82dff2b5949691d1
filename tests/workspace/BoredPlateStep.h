#pragma once
// A STEP plate for the 3D thread road test, written by the geometry library
// in a unit of its own (its headers clash with the workspace's).

#include <string>

namespace specialroad {

// 40 x 40 x 10 with its top at Z 0 and a through bore of diameter 10 at
// (20, 20); false when the writer refuses it.
bool writeBoredPlateStep(const std::string& path);

} // namespace specialroad
