#pragma once
// Node identifiers: 36 characters, 32 drawn from [0-9A-Za-z] with "-" at
// 8, 13, 18 and 23.

#include <string>

class UltraSimpleUUID
{
public:
    static std::string generate();
};

std::string get_uuid();
