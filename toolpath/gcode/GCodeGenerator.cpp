#include "GCodeGenerator.h"

#include "MillingPath.h"

std::string GCodeGenerator::getGCode(GCodeGeometry* geometry, const ContourParam& param,
                                     bool lastPath)
{
    return gcode::writePlainPath(*this, geometry, param, lastPath);
}
