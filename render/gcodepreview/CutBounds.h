#pragma once
// The box of a program's cutting moves: the six bound entries of the G-code
// variable table, read and written together.

struct CutBounds
{
    double xmin = 0.0, xmax = 0.0;
    double ymin = 0.0, ymax = 0.0;
    double zmin = 0.0, zmax = 0.0;

    // Minimum above maximum: what a load starts from before it widens.
    static CutBounds empty()
    {
        return {1000000.0, -1000000.0, 1000000.0, -1000000.0, 1000000.0, -1000000.0};
    }
    void widen(double x, double y, double z)
    {
        xmin = x < xmin ? x : xmin;
        xmax = x > xmax ? x : xmax;
        ymin = y < ymin ? y : ymin;
        ymax = y > ymax ? y : ymax;
        zmin = z < zmin ? z : zmin;
        zmax = z > zmax ? z : zmax;
    }
    bool operator==(const CutBounds& o) const
    {
        return xmin == o.xmin && xmax == o.xmax && ymin == o.ymin && ymax == o.ymax &&
               zmin == o.zmin && zmax == o.zmax;
    }
};
