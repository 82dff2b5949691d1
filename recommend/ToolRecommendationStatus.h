#pragma once
// Why a recommendation ended as it did. The numbers are fixed: failure
// records carry them and merge keys print them.

#include <cstdint>

enum class ToolRecommendationStatus : std::int32_t {
    Success = 0,          // at least one cutter was recommended
    NoMatchingTool = 1,   // cutters exist, the rules accepted none
    EmptyLibrary = 2,     // no cutter fits the chucks and the material
    RulesUnavailable = 3, // the rule set could not be loaded
    ParseError = 4,       // the engine's answer could not be read
    InvalidInput = 5,     // the project or the request lacks a needed fact
};
