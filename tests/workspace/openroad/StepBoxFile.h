#pragma once
// A 30 x 20 x 10 box written as a STEP file by OpenCASCADE. Kept apart from
// the tests that include the project headers: OpenCASCADE's global Square()
// and the stock shape Square cannot meet in one translation unit.

#include <string>

// Writes the box to `path` and returns the file's bytes (empty on failure).
std::string writeStepBox(const std::string& path);
