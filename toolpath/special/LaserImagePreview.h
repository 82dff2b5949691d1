#pragma once
// The laser's raster pictures: the picture of an image mesh turned to the
// mesh's rotation, resampled to one pixel per line interval, dotted and
// inverted as asked, and placed as a textured plane over the picture's
// footprint. The plane and its texture are the operation's toolpath: the
// export scans the raster from the plane's second corner (its top left).

#include "toolpath/special/LaserImageServices.h"
#include "toolpath/special/LaserParams.h"

#include <QColor>
#include <QImage>

class Mesh;
class Scene;

namespace SpecialPaths {

// The picture turned by `angle` degrees (Qt's rotation, no smoothing) on a
// new image of the turned picture's bounding size filled with `fill`.
QImage rotateLaserImage(const QImage& image, double angle, const QColor& fill);

// The prepared raster of one image mesh (4-byte RGBA) for its footprint in
// the scene; null when the picture cannot be read or turned (always without
// the services). The services' errors pass through.
QImage prepareLaserRaster(Mesh* image, const LaserImageParam& param,
                          const LaserImageServices& services);

// The preview plane of a raster over the image mesh's centre, 0.001 above
// it, hung under the active coordinate node; the caller files its uuid.
Mesh* placeLaserRaster(Scene& scene, Mesh* image, const QImage& raster, float lineInterval);

} // namespace SpecialPaths
