#pragma once
// Chosen STEP faces by model: the uuid of a STEP model mesh mapped to the
// face numbers chosen on it, in key order.

#include <map>
#include <string>
#include <vector>

using StepFaceSelectionMap = std::map<std::string, std::vector<int>>;
