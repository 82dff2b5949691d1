#pragma once
// A STEP block for the chamfer dialogs' tests, written by the geometry
// library in a unit of its own (its headers clash with the project's).

#include <string>

namespace chamfertest {

// A dx x dy x dz block from (x0, 0, 0); false when the writer refuses it.
bool writeBlockStep(const std::string& path, double x0, double dx, double dy, double dz);

} // namespace chamfertest
