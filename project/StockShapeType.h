#pragma once
// The shape of a project's stock. The project file stores it as a plain
// integer, kept as read: any value but 0 is measured as a block.

#include <cstdint>

enum StockShapeType : int32_t {
    RoundBar = 0, // sized by diameter and length
    Square = 1,   // sized by length, width and height
};
