#include "GCodeGenerator.h"

#include "ArcPath.h"
#include "LaserRaster.h"
#include "MillingPath.h"

std::string GCodeGenerator::getGCode(GCodeGeometry* geometry, const ContourParam& param,
                                     bool lastPath)
{
    return gcode::writePlainPath(*this, geometry, param, lastPath);
}

std::string GCodeGenerator::getGCodeToArc(GCodeGeometry* geometry, const ContourParam& param,
                                          bool lastPath)
{
    return gcode::writeArcPath(*this, geometry, param, lastPath);
}

std::string GCodeGenerator::getGCode(PlaneGeometry* geometry, const ContourParam& param,
                                     const QImage& image, bool /*last*/)
{
    return gcode::writeLaserImage(*this, geometry, param, image);
}
