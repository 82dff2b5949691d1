#pragma once
// Read-only rendering data files live in the "data" folder beside the
// program.

#include <string>

std::string renderDataPath(const std::string& relative);
