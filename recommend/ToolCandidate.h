#pragma once
// One scored alternative of a parsed recommendation.

#include "model/Tool.h"

#include <cstdint>

struct ToolCandidate
{
    Tool tool;
    std::int32_t score = 0; // higher is better
};
