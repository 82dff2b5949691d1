#pragma once
// Canny outlines of pictures: the edges of the grey picture followed into
// contours, as a line mesh over an image mesh or as a painter path.

#include <QImage>
#include <QPainterPath>

#include <opencv2/core/types.hpp>

#include <vector>

class Mesh;

namespace imageoutline {

// Contours (integer pixel positions) of the Canny edges of a 4-channel
// picture (R, G, B, A), between the two hysteresis thresholds.
std::vector<std::vector<cv::Point>> edgeContours(const cv::Mat& rgba, double threshold1,
                                                 double threshold2);

// A new line mesh (owned by the caller, not in any scene) of the outline
// segments of the mesh's picture, centred on the picture's middle and scaled
// to its world X and Y extents, in the image's plane; null when there is no
// readable texture or no segment.
Mesh* outlineMesh(Mesh* image, double threshold1, double threshold2);

// Each contour as one polygon, the picture's middle at the origin and the
// whole picture spanning `width` x `height`.
QPainterPath outlinePath(const QImage& image, double threshold1, double threshold2, float width,
                         float height);

} // namespace imageoutline
