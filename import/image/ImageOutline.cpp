/*
 * Turns the edges of a picture into outlines, as a mesh of line segments or as a painter path.
 * Both routes get a four-channel matrix, one from the mesh's texture and one from a QImage, then
 * share the same edge and contour step and move the middle pixel to the origin. Rows are used in
 * the order they arrive, without a flip.
 */
#include "import/image/ImageOutline.h"

#include "import/image/ImageMat.h"
#include "render/core/AxisGeoMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <QPolygonF>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace imageoutline {

std::vector<std::vector<cv::Point>> edgeContours(const cv::Mat& rgba, double threshold1,
                                                 double threshold2)
{
    std::vector<std::vector<cv::Point>> contours;
    if (rgba.empty())
        return contours;
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_BGRA2GRAY);
    cv::Canny(grey, grey, threshold1, threshold2, 3, false);
    std::vector<cv::Vec4i> hierarchy;
    // Straight horizontal, vertical and diagonal runs are reduced to their end points, so
    // neighbouring points of a contour can lie many pixels apart.
    cv::findContours(grey, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
    return contours;
}

Mesh* outlineMesh(Mesh* image, double threshold1, double threshold2)
{
    cv::Mat pixels;
    if (!image || !meshTextureToMat(image, pixels))
        return nullptr;
    const glm::AABB bounds = image->getWorldBounds();
    // World units per pixel: 200 columns across 50 units give 0.25, so column 150 lands at (150 -
    // 100) * 0.25 = 12.5.
    const float sx = std::abs(bounds.max.x - bounds.min.x) / static_cast<float>(pixels.cols);
    const float sy = std::abs(bounds.max.y - bounds.min.y) / static_cast<float>(pixels.rows);
    const int cx = pixels.cols / 2, cy = pixels.rows / 2;
    std::vector<glm::vec3> vertices;
    for (const std::vector<cv::Point>& contour : edgeContours(pixels, threshold1, threshold2))
        for (std::size_t i = 1; i < contour.size(); ++i)
            for (const cv::Point& p : {contour[i - 1], contour[i]})
                vertices.emplace_back(static_cast<float>(p.x - cx) * sx,
                                      static_cast<float>(p.y - cy) * sy, 0.0f);
    if (vertices.empty())
        return nullptr;
    return new Mesh(new AxisGeometry(vertices, glm::vec3(0.9f, 0.2f, 0.6f)), new AxisGeoMaterial(),
                    MeshType::Model);
}

QPainterPath outlinePath(const QImage& image, double threshold1, double threshold2, float width,
                         float height)
{
    QPainterPath path;
    if (image.isNull())
        return path;
    const cv::Mat rgba = ImageToMat(image);
    const int cx = rgba.cols / 2, cy = rgba.rows / 2;
    for (const std::vector<cv::Point>& contour : edgeContours(rgba, threshold1, threshold2)) {
        QPolygonF polygon;
        for (const cv::Point& p : contour)
            polygon << QPointF(static_cast<float>(p.x - cx) * width / static_cast<float>(rgba.cols),
                               static_cast<float>(p.y - cy) * height /
                                   static_cast<float>(rgba.rows));
        // addPolygon starts a new subpath and leaves it unclosed, so separate contours are not
        // joined.
        path.addPolygon(polygon);
    }
    return path;
}

} // namespace imageoutline
