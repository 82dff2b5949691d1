#pragma once

// The loaded program's X and Y extent in its own coordinates (mm), as the
// preview's loader left it in the variable table.
struct ToolpathExtent
{
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;

    bool hasXExtent() const { return xmax > xmin; }
    // Both spans positive: a program that cuts an area.
    bool hasArea() const { return xmax > xmin && ymax > ymin; }
};

// Reads "xmin" .. "ymax" without adding them; a bound the program did not
// set reads 0.
ToolpathExtent loadedToolpathExtent();
