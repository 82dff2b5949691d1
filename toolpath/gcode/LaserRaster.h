#pragma once
// The laser image writer: straight raster lines over the pixels of a picture
// lying on a plane, the laser at power over every pixel that is not pure
// white and off over white ones, scanned along image rows or columns, either
// in one direction with a rapid back to the start of every line or back and
// forth.

#include "toolpath/engine/ContourParam.h"

#include <string>

class GCodeGenerator;
class PlaneGeometry;
class QImage;

namespace gcode {

// Whole text of the image getGCode.
std::string writeLaserImage(GCodeGenerator& state, const PlaneGeometry* plane,
                            const ContourParam& param, const QImage& image);

} // namespace gcode
