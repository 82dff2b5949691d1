#pragma once
// One toolpath of a G-code job: its number (the operation's 1-based place in
// the job), its tool and its name. The header reader fills -1 for a number
// its line did not give; a default record is all zeros.

#include <cstdint>
#include <string>

struct ToolPathInfo
{
    std::int32_t number = 0;
    // 0 for an operation without a cutter (a laser).
    std::int32_t toolNumber = 0;
    std::string name;

    bool operator==(const ToolPathInfo& other) const
    {
        return number == other.number && toolNumber == other.toolNumber && name == other.name;
    }
};
