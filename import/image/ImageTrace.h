#pragma once
// Image meshes traced into line meshes of the scene. The traced regions are
// the pixels whose grey level lies in [low, high]; their outlines come from
// potrace (preview and final pass) or from OpenCV boundaries fitted with
// Bezier curves (the older single-mesh trace). Points are placed at 0.1 mm a
// pixel (the image plane's scale) centred on the image middle, under the
// image mesh's world matrix. Runs on the user-interface thread.

#include <QColor>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Mesh;
class Scene;

namespace imagetrace {

// 255 where the grey level of an RGBA picture (grey = 0.114 r + 0.587 g +
// 0.299 b, the weights taken in the stored channel order) lies in
// [low, high], else 0.
cv::Mat greyMaskOf(const cv::Mat& rgba, double low, double high);
// The same of the mesh's texture; false when it has no readable texture.
bool greyMask(Mesh* image, double low, double high, cv::Mat& mask);

// The outlines of the in-range regions (outlines and holes) through potrace.
std::vector<std::vector<cv::Point2f>> maskContours(const cv::Mat& mask, double alphaMax,
                                                   double curveTolerance);

// Each contour of two or more points as segment pairs, closed unless its
// last point is its first; pixel (x, y) lands at ((x - cols / 2) s,
// (y - rows / 2) s, z).
std::vector<glm::vec3> segmentPairs(const std::vector<std::vector<cv::Point2f>>& contours, int cols,
                                    int rows, float scale, float z);

struct Outcome
{
    // False: no readable texture, nothing made.
    bool traced = false;
    std::vector<std::string> uuids;
};

// One unpickable line mesh of every outline in `colour`, a fifth of a pixel
// above the image, in the active coordinate system.
Outcome preview(Scene* scene, Mesh* image, double low, double high, const QColor& colour,
                double alphaMax, double curveTolerance);
// One line mesh per outline, coloured like the active layer, under the
// active layer's mesh (the active coordinate system when that names no
// mesh); reports progress from 1 to the contour count + 1.
Outcome finalPass(Scene* scene, Mesh* image, double low, double high, double alphaMax,
                  double curveTolerance);
// The older trace: the image mesh's one trace mesh, made or given the new
// outline.
void traceIntoOneMesh(Scene* scene, Mesh* image, double low, double high, const QColor& colour);
// Takes the named meshes out of the scene; previews (never pickable, held by
// nothing else) are destroyed, final meshes stay the caller's like any
// removed object.
void removeMeshes(Scene* scene, const std::vector<std::string>& uuids);

} // namespace imagetrace
