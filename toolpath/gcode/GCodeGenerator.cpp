/*
 * Forwards toolpath requests to the free writer functions of the gcode namespace, one per toolpath
 * style. Each writer receives `*this`, so the tool, feed and height memory it reads and updates
 * belongs to the calling object and carries over to the next toolpath. No state is changed and no
 * input is checked in these bodies.
 */
#include "toolpath/gcode/GCodeGenerator.h"

#include "toolpath/gcode/ArcPath.h"
#include "toolpath/gcode/LaserRaster.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/gcode/ReliefPath.h"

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
    // The flag for the last toolpath stops here: the raster writer has no parameter for it.
    return gcode::writeLaserImage(*this, geometry, param, image);
}

std::string GCodeGenerator::getGCodeRelief(GCodeGeometry* geometry, const ContourParam& param,
                                           bool lastPath)
{
    return gcode::writeReliefPath(*this, geometry, param, lastPath);
}

std::string GCodeGenerator::getGCodeReliefToArc(GCodeGeometry* geometry, const ContourParam& param,
                                                bool lastPath)
{
    // Goes through the member function, so a change to the arc writer's call reaches relief
    // toolpaths too.
    return getGCodeToArc(geometry, param, lastPath);
}

std::string GCodeGenerator::getGCodeRotationVRelief(GCodeGeometry* geometry,
                                                    const ContourParam& param, bool lastPath)
{
    return gcode::writeRotaryVReliefPath(*this, geometry, param, lastPath);
}

std::string GCodeGenerator::getGCodeTangentialCut(GCodeGeometry* geometry,
                                                  const ContourParam& param, bool lastPath)
{
    return gcode::writeKnifePath(*this, geometry, param, lastPath);
}
