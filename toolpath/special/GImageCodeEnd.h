#pragma once
// The end of a laser raster program: spindle (laser) off at power 0, then
// the program end.

#include "toolpath/engine/GCodeObjects.h"

class GImageCodeEnd : public GCodeObject
{
public:
    std::string toString() const override;
};
