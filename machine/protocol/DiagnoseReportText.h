#pragma once

#include "machine/protocol/CNCStatus.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Diagnose reports (packet 0x82): "{S:1,12000|L:0,0|E:0,0,0,0,0,0|...}".
namespace diagnose_report {

// Each "name:v1,v2,..." field with the values that read as 32-bit integers
// (unreadable ones are dropped); fields without a colon or without any
// readable value are left out; of a repeated name the last field with a
// readable value counts.
using Fields = std::map<QString, std::vector<int32_t>>;
Fields parse(const std::string& text);

// Copies the known fields that hold enough values into the record; the
// others leave it alone.
void apply(const Fields& fields, CNCStatus& status);

} // namespace diagnose_report
