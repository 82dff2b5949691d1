#pragma once
#include <cstdint>
#include <string>

namespace squeezer {

// Outcome of one compression or decompression.
struct Result
{
    bool success = false;
    std::string error;
    std::int64_t inputSize = 0;
    std::int64_t outputSize = 0;
    int level = 0;
};

} // namespace squeezer
