/*
 * Converts pictures and masks into potrace bitmaps, traces them and flattens the resulting curves
 * into point lists. The free functions potraceSmoothContours and potraceMaskContours each set up a
 * QxPotrace, build a bitmap by threshold or straight from the mask, and hand the traced polygons
 * to contoursOf. Inside trace, potrace's path list lives only as long as the local PotraceRun, so
 * it is turned into Qt polygons before the function returns. Bitmap writers and
 * PotraceBitmap::pixel share one bit layout and have to change together.
 */
#include "import/image/QxPotrace.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kWordBits = 64;
// The shifts and the row length below assume this size; where potrace's word is narrower, the
// build stops here rather than producing scrambled rows.
static_assert(sizeof(potrace_word) * 8 == kWordBits, "potrace words of 64 bits");

// Potrace keeps the leftmost pixel of a word in its highest bit, so pixel x is kTopBit >> (x % 64)
// in word x / 64: x = 70 is the seventh bit from the top of word 1.
constexpr potrace_word kTopBit = potrace_word(1) << (kWordBits - 1);

// The cubic Bezier at t by de Casteljau's construction.
QPointF cubicAt(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                double t)
{
    const QPointF a = p0 + (p1 - p0) * t, b = p1 + (p2 - p1) * t, c = p2 + (p3 - p2) * t;
    const QPointF d = a + (b - a) * t, e = b + (c - b) * t;
    return d + (e - d) * t;
}

QPointF toPoint(const potrace_dpoint_t& p)
{
    return QPointF(p.x, p.y);
}

// Releases potrace's parameters and state with the scope.
struct PotraceRun
{
    potrace_param_t* param = nullptr;
    potrace_state_t* state = nullptr;
    // Runs on every way out of trace, including a failure before the state exists, hence the two
    // null checks.
    ~PotraceRun()
    {
        if (state)
            potrace_state_free(state);
        if (param)
            potrace_param_free(param);
    }
};

// Each outline, then each of its holes, as float points.
std::vector<std::vector<cv::Point2f>> contoursOf(const QList<TracedPolygon>& polygons)
{
    std::vector<std::vector<cv::Point2f>> contours;
    auto append = [&contours](const QPolygonF& polygon) {
        std::vector<cv::Point2f> contour;
        contour.reserve(static_cast<std::size_t>(polygon.size()));
        for (const QPointF& p : polygon)
            contour.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()));
        // The contours carry no mark of being outline or hole; only their order, a hole after its
        // outline, remains.
        contours.push_back(std::move(contour));
    };
    for (const TracedPolygon& polygon : polygons) {
        append(polygon.outline);
        for (const QPolygonF& hole : polygon.holes)
            append(hole);
    }
    return contours;
}

} // namespace

PotraceBitmap::PotraceBitmap(int width, int height)
{
    bitmap.w = std::max(width, 0);
    bitmap.h = std::max(height, 0);
    // Words a row, rounded up: 64 pixels take 1 word and 65 take 2. Rows start on a word boundary,
    // so unused bits at the end of a row stay 0.
    bitmap.dy = (bitmap.w + kWordBits - 1) / kWordBits;
    // At least one word is allocated, so that `map` has storage to point to even for an empty
    // picture. The vector must not be resized afterwards, since `map` would then dangle.
    words.assign(std::max<std::size_t>(1, static_cast<std::size_t>(bitmap.dy) * bitmap.h), 0);
    bitmap.map = words.data();
}

// The coordinates are not checked; the caller keeps x and y inside the bitmap.
bool PotraceBitmap::pixel(int x, int y) const
{
    const potrace_word word = words[static_cast<std::size_t>(y) * bitmap.dy + x / kWordBits];
    return (word & (kTopBit >> (x % kWordBits))) != 0;
}

std::unique_ptr<PotraceBitmap> bitmapFromImage(const QImage& image, int threshold)
{
    // Every caller's image is taken as RGB, three bytes a pixel.
    const QImage rgb = image.format() == QImage::Format_RGB888
                           ? image
                           : image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();
    auto out = std::make_unique<PotraceBitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgb.constScanLine(y);
        potrace_word* words = out->words.data() + static_cast<std::size_t>(y) * out->bitmap.dy;
        for (int x = 0; x < width; ++x) {
            // The division drops the remainder: 64, 64 and 66 give 194 / 3 = 64, which is still
            // foreground at a threshold of 64. A threshold of -1 sets no pixel and one of 255 sets
            // them all.
            const int mean = (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3;
            if (!(threshold < mean))
                words[x / kWordBits] |= kTopBit >> (x % kWordBits);
        }
    }
    return out;
}

QPolygonF polygonFromPath(const potrace_path_t* path, int precision)
{
    QPolygonF polygon;
    if (!path)
        return polygon;
    const potrace_curve_t& curve = path->curve;
    for (int i = 0; i < curve.n; ++i) {
        const potrace_dpoint_t* c = curve.c[i];
        // A corner is two straight lines, to the vertex c[1] and on to the end point c[2]; c[0] is
        // not used for this kind of segment.
        if (curve.tag[i] == POTRACE_CORNER) {
            polygon << toPoint(c[1]) << toPoint(c[2]);
            continue;
        }
        if (precision <= 0)
            continue;
        // A segment starts where the one before it ended. The curve is closed, so the first
        // segment starts at the end point of the last one.
        const QPointF start = polygon.isEmpty() ? toPoint(curve.c[curve.n - 1][2]) : polygon.last();
        // j starts at 1 because the start point is already there or will come as the last point of
        // the polygon. A precision of 4 adds the points at t = 0.25, 0.5, 0.75 and 1.
        for (int j = 1; j <= precision; ++j)
            polygon << cubicAt(start, toPoint(c[0]), toPoint(c[1]), toPoint(c[2]),
                               static_cast<double>(j) / precision);
    }
    if (!polygon.isEmpty() && polygon.last() == polygon.first())
        polygon.removeLast();
    return polygon;
}

QList<QPolygonF> holesFromPath(const potrace_path_t* path, int precision)
{
    QList<QPolygonF> holes;
    if (!path)
        return holes;
    // Potrace lists the paths directly inside this one as its children, linked by `sibling`;
    // deeper levels hang from those children and are not visited here.
    for (const potrace_path_t* child = path->childlist; child; child = child->sibling)
        if (child->sign == '-')
            holes << polygonFromPath(child, precision);
    return holes;
}

TracedPolygon tracedPolygonFromPath(const potrace_path_t* path, int precision)
{
    return TracedPolygon{polygonFromPath(path, precision), holesFromPath(path, precision)};
}

QList<TracedPolygon> tracedPolygonsFromPath(const potrace_path_t* list, int precision)
{
    QList<TracedPolygon> result;
    // `next` runs through all paths whatever their nesting, so an island inside a hole becomes a
    // polygon of its own, while holes are reached through their outline.
    for (const potrace_path_t* path = list; path; path = path->next)
        if (path->sign == '+')
            result << tracedPolygonFromPath(path, precision);
    return result;
}

bool QxPotrace::trace(const QImage& image)
{
    return trace(*bitmapFromImage(image, threshold));
}

bool QxPotrace::trace(const PotraceBitmap& bitmap)
{
    PotraceRun run;
    run.param = potrace_param_default();
    if (!run.param)
        return false;
    run.param->alphamax = alphaMax;
    run.param->opttolerance = curveTolerance;
    run.param->turdsize = turdSize;
    run.state = potrace_trace(run.param, &bitmap.bitmap);
    // Potrace can return a state whose trace is incomplete; that counts as a failure too, and
    // PotraceRun still frees it.
    if (!run.state || run.state->status != POTRACE_STATUS_OK)
        return false;
    traced = tracedPolygonsFromPath(run.state->plist, bezierPrecision);
    return true;
}

std::unique_ptr<PotraceBitmap> bitmapFromMask(const cv::Mat& mask)
{
    auto out = std::make_unique<PotraceBitmap>(mask.cols, mask.rows);
    // A mask of another type gives a bitmap of the same size with no pixel set, not a null
    // pointer.
    if (mask.type() != CV_8UC1)
        return out;
    for (int y = 0; y < mask.rows; ++y) {
        const uchar* row = mask.ptr<uchar>(y);
        potrace_word* words = out->words.data() + static_cast<std::size_t>(y) * out->bitmap.dy;
        for (int x = 0; x < mask.cols; ++x)
            if (row[x])
                words[x / kWordBits] |= kTopBit >> (x % kWordBits);
    }
    return out;
}

std::vector<std::vector<cv::Point2f>> potraceSmoothContours(const cv::Mat& image, float threshold,
                                                            float alphaMax, float curveTolerance)
{
    std::vector<std::vector<cv::Point2f>> contours;
    const int channels = image.channels();
    if (image.empty() || image.depth() != CV_8U ||
        (channels != 1 && channels != 3 && channels != 4))
        return contours;
    // Three bytes a pixel, red first: grey replicated, blue and red swapped,
    // alpha dropped; written straight into the picture's rows.
    QImage rgb(image.cols, image.rows, QImage::Format_RGB888);
    // The matrix borrows the picture's memory with Qt's row stride, which is padded to 4 bytes: 5
    // pixels take 15 bytes in a row of 16. Its size and type already match what cvtColor produces,
    // so OpenCV writes in place and does not allocate a new buffer.
    cv::Mat into(image.rows, image.cols, CV_8UC3, rgb.bits(),
                 static_cast<std::size_t>(rgb.bytesPerLine()));
    const int code = channels == 1   ? cv::COLOR_GRAY2RGB
                     : channels == 3 ? cv::COLOR_BGR2RGB
                                     : cv::COLOR_BGRA2RGB;
    cv::cvtColor(image, into, code);
    QxPotrace potrace;
    // Channel means lie in 0..255: clamping first keeps the truncation
    // defined for any float and changes no result.
    potrace.setThreshold(
        std::isnan(threshold) ? -1 : static_cast<int>(std::clamp(threshold, -1.0f, 256.0f)));
    potrace.setAlphaMax(alphaMax);
    potrace.setCurveTolerance(curveTolerance);
    if (!potrace.trace(rgb)) {
        qDebug() << "trace failed";
        return contours;
    }
    return contoursOf(potrace.polygons());
}

std::vector<std::vector<cv::Point2f>> potraceMaskContours(const cv::Mat& mask, float alphaMax,
                                                          float curveTolerance)
{
    if (mask.empty() || mask.type() != CV_8UC1)
        return {};
    QxPotrace potrace;
    potrace.setAlphaMax(alphaMax);
    potrace.setCurveTolerance(curveTolerance);
    if (!potrace.trace(*bitmapFromMask(mask))) {
        qDebug() << "trace failed";
        return {};
    }
    return contoursOf(potrace.polygons());
}
