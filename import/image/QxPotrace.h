#pragma once
// Raster images traced into closed polygons with holes through potrace: the
// image is thresholded into a potrace bitmap (dark pixels are the traced
// regions), traced, and potrace's Bezier curves are flattened into points.
// Points are in pixel-corner units: x along the columns, y along the rows
// from the image's first row; a polygon does not repeat its first point.

#include <QImage>
#include <QList>
#include <QPolygonF>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <potracelib.h>

#include <memory>
#include <vector>

struct TracedPolygon
{
    QPolygonF outline;
    // The holes directly inside the outline.
    QList<QPolygonF> holes;
};

// A potrace bitmap that owns its words: `bitmap.map` points into `words`.
struct PotraceBitmap
{
    PotraceBitmap(int width, int height);
    PotraceBitmap(const PotraceBitmap&) = delete;
    PotraceBitmap& operator=(const PotraceBitmap&) = delete;

    bool pixel(int x, int y) const;

    potrace_bitmap_t bitmap{};
    std::vector<potrace_word> words;
};

class QxPotrace
{
public:
    QxPotrace() = default;

    void setAlphaMax(double value) { alphaMax = value; }
    void setTurdSize(int value) { turdSize = value; }
    void setCurveTolerance(double value) { curveTolerance = value; }
    void setThreshold(int value) { threshold = value; }
    void setBezierPrecision(int value) { bezierPrecision = value; }

    // Traces with the current parameters; on failure the polygons of the
    // last successful trace stay.
    bool trace(const QImage& image);
    // The same over a bitmap made already (the threshold is not used).
    bool trace(const PotraceBitmap& bitmap);
    QList<TracedPolygon> polygons() const { return traced; }

private:
    double alphaMax = 1.0;
    int turdSize = 2;
    double curveTolerance = 0.2;
    // A pixel whose channel mean is at or below it is foreground.
    int threshold = 64;
    // Points that replace one curved segment.
    int bezierPrecision = 4;
    QList<TracedPolygon> traced;
};

// One bit a pixel, set where the mean of red, green and blue (integer
// division) is at or below `threshold`.
std::unique_ptr<PotraceBitmap> bitmapFromImage(const QImage& image, int threshold);

// One bit a pixel, set where an 8-bit single-channel mask is not 0.
std::unique_ptr<PotraceBitmap> bitmapFromMask(const cv::Mat& mask);

QPolygonF polygonFromPath(const potrace_path_t* path, int precision);
QList<QPolygonF> holesFromPath(const potrace_path_t* path, int precision);
TracedPolygon tracedPolygonFromPath(const potrace_path_t* path, int precision);
QList<TracedPolygon> tracedPolygonsFromPath(const potrace_path_t* list, int precision);

// Every outline and hole of an 8-bit image (1 channel grey, 3 B, G, R, or 4
// B, G, R, A with alpha dropped) as one contour; other images and a failed
// trace give an empty list. `threshold` is truncated toward zero.
std::vector<std::vector<cv::Point2f>> potraceSmoothContours(const cv::Mat& image, float threshold,
                                                            float alphaMax, float curveTolerance);
// The same contours with the set pixels of a mask as the traced regions,
// without the picture in between.
std::vector<std::vector<cv::Point2f>> potraceMaskContours(const cv::Mat& mask, float alphaMax,
                                                          float curveTolerance);
