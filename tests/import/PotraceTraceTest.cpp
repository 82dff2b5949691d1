// Thresholding into potrace bitmaps, potrace's paths flattened into
// polygons with holes, and the contour lists of 1, 3 and 4 channel images.
#include "import/image/QxPotrace.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

QImage whitePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

void fillRect(QImage& image, const QRect& rect, QColor colour)
{
    QPainter painter(&image);
    painter.fillRect(rect, colour);
}

// A black ring (square outline 8 px thick) on white, optionally with a
// black dot inside its hole.
QImage ring(bool dot)
{
    QImage image = whitePicture(60, 60);
    fillRect(image, QRect(10, 10, 40, 40), Qt::black);
    fillRect(image, QRect(18, 18, 24, 24), Qt::white);
    if (dot)
        fillRect(image, QRect(27, 27, 6, 6), Qt::black);
    return image;
}

// A potrace path of corner and curve segments built by hand.
struct HandPath
{
    std::vector<int> tags;
    std::vector<std::array<potrace_dpoint_t, 3>> points;
    potrace_path_t path{};
    void finish()
    {
        path.sign = '+';
        path.curve.n = static_cast<int>(tags.size());
        path.curve.tag = tags.data();
        path.curve.c = reinterpret_cast<potrace_dpoint_t(*)[3]>(points.data());
    }
};

} // namespace

TEST(PotraceTrace, ThresholdOnTheChannelMeanAndWordLayout)
{
    QImage image = whitePicture(65, 2);
    image.setPixelColor(0, 0, QColor(64, 64, 64));   // mean 64: foreground
    image.setPixelColor(1, 0, QColor(65, 65, 65));   // above: background
    image.setPixelColor(64, 1, QColor(0, 30, 162));  // mean 64: foreground
    image.setPixelColor(63, 1, QColor(10, 10, 175)); // mean 65
    const auto bitmap = bitmapFromImage(image, 64);
    EXPECT_EQ(bitmap->bitmap.w, 65);
    EXPECT_EQ(bitmap->bitmap.h, 2);
    EXPECT_EQ(bitmap->bitmap.dy, 2);
    EXPECT_TRUE(bitmap->pixel(0, 0));
    EXPECT_FALSE(bitmap->pixel(1, 0));
    EXPECT_TRUE(bitmap->pixel(64, 1));
    EXPECT_FALSE(bitmap->pixel(63, 1));
    // The leftmost pixel of a word is its most significant bit.
    EXPECT_EQ(bitmap->words[0], potrace_word(1) << 63);
    EXPECT_EQ(bitmap->words[3], potrace_word(1) << 63);
}

TEST(PotraceTrace, RegionsBecomePolygonsWithHoles)
{
    struct Case
    {
        const char* name;
        QImage image;
        int polygons;
        std::vector<int> holes; // per polygon
    };
    QImage square = whitePicture(40, 40);
    fillRect(square, QRect(10, 10, 20, 20), Qt::black);
    QImage speck = whitePicture(40, 40);
    fillRect(speck, QRect(5, 5, 2, 1), Qt::black);
    const Case cases[] = {
        {"white", whitePicture(30, 30), 0, {}}, {"square", square, 1, {0}},
        {"ring", ring(false), 1, {1}},          {"ring with dot", ring(true), 2, {1, 0}},
        {"two-pixel speck", speck, 0, {}},
    };
    for (const Case& c : cases) {
        QxPotrace potrace;
        ASSERT_TRUE(potrace.trace(c.image)) << c.name;
        const QList<TracedPolygon> polygons = potrace.polygons();
        ASSERT_EQ(polygons.size(), c.polygons) << c.name;
        for (int i = 0; i < polygons.size(); ++i) {
            EXPECT_EQ(polygons[i].holes.size(), c.holes[static_cast<std::size_t>(i)]) << c.name;
            EXPECT_GE(polygons[i].outline.size(), 3) << c.name;
            EXPECT_NE(polygons[i].outline.first(), polygons[i].outline.last()) << c.name;
            // The outline stays on the region: inside the picture.
            for (const QPointF& p : polygons[i].outline) {
                EXPECT_GE(p.x(), 0) << c.name;
                EXPECT_LE(p.y(), c.image.height()) << c.name;
            }
        }
    }
    // The square's corners in pixel-corner units, y from the first row.
    QxPotrace potrace;
    ASSERT_TRUE(potrace.trace(square));
    const QRectF box = potrace.polygons().front().outline.boundingRect();
    EXPECT_NEAR(box.left(), 10, 0.5);
    EXPECT_NEAR(box.top(), 10, 0.5);
    EXPECT_NEAR(box.right(), 30, 0.5);
    EXPECT_NEAR(box.bottom(), 30, 0.5);
}

TEST(PotraceTrace, CurveSegmentsFlattenedByPrecision)
{
    HandPath hand;
    hand.tags = {POTRACE_CORNER, POTRACE_CURVETO};
    hand.points = {{{{0, 0}, {0, 0}, {4, 0}}}, {{{4, 4}, {0, 4}, {0, 0}}}};
    hand.finish();
    // Corner: its vertex and end; curve: `precision` points, the last its
    // end, which equals the first point and is dropped.
    const QPolygonF four = polygonFromPath(&hand.path, 4);
    ASSERT_EQ(four.size(), 2 + 4 - 1);
    EXPECT_EQ(four[0], QPointF(0, 0));
    EXPECT_EQ(four[1], QPointF(4, 0));
    // t = 0.5 of (4,0) (4,4) (0,4) (0,0).
    EXPECT_EQ(four[3], QPointF(2, 3));
    const QPolygonF none = polygonFromPath(&hand.path, 0);
    EXPECT_EQ(none.size(), 2);
    EXPECT_TRUE(polygonFromPath(nullptr, 4).isEmpty());
    EXPECT_TRUE(holesFromPath(nullptr, 4).isEmpty());
}

TEST(PotraceTrace, ContoursOfOneThreeAndFourChannelImages)
{
    // A dark square on white in each channel layout.
    cv::Mat grey(40, 40, CV_8UC1, cv::Scalar(255));
    cv::rectangle(grey, cv::Rect(10, 10, 20, 20), cv::Scalar(0), cv::FILLED);
    cv::Mat bgr, bgra;
    cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
    cv::cvtColor(grey, bgra, cv::COLOR_GRAY2BGRA);
    for (const cv::Mat& image : {grey, bgr, bgra}) {
        const auto contours = potraceSmoothContours(image, 127.9f, 1.0f, 0.2f);
        ASSERT_EQ(contours.size(), 1u) << image.channels() << " channels";
        for (const cv::Point2f& p : contours[0]) {
            EXPECT_GE(p.x, 9.5f);
            EXPECT_LE(p.x, 30.5f);
        }
    }
    // A ring: outline then hole.
    cv::Mat ringMat(60, 60, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::rectangle(ringMat, cv::Rect(10, 10, 40, 40), cv::Scalar(0, 0, 0), cv::FILLED);
    cv::rectangle(ringMat, cv::Rect(18, 18, 24, 24), cv::Scalar(255, 255, 255), cv::FILLED);
    EXPECT_EQ(potraceSmoothContours(ringMat, 128, 1.0f, 0.2f).size(), 2u);

    EXPECT_TRUE(
        potraceSmoothContours(cv::Mat(8, 8, CV_8UC2, cv::Scalar(0, 0)), 128, 1, 0.2f).empty());
    EXPECT_TRUE(
        potraceSmoothContours(cv::Mat(8, 8, CV_16UC1, cv::Scalar(0)), 128, 1, 0.2f).empty());
    EXPECT_TRUE(potraceSmoothContours(cv::Mat(), 128, 1, 0.2f).empty());
    EXPECT_TRUE(
        potraceSmoothContours(cv::Mat(8, 8, CV_8UC1, cv::Scalar(255)), 128, 1, 0.2f).empty());
}

TEST(PotraceTrace, MaskContoursEqualThoseOfTheMaskAsPicture)
{
    // The set pixels of a mask are traced exactly as the same regions drawn
    // black on white.
    cv::Mat mask(50, 70, CV_8UC1, cv::Scalar(0));
    cv::circle(mask, cv::Point(20, 25), 12, cv::Scalar(255), cv::FILLED);
    cv::rectangle(mask, cv::Rect(40, 10, 20, 30), cv::Scalar(255), cv::FILLED);
    cv::rectangle(mask, cv::Rect(45, 18, 8, 8), cv::Scalar(0), cv::FILLED);
    cv::Mat picture;
    cv::bitwise_not(mask, picture);
    const auto fromMask = potraceMaskContours(mask, 1.0f, 0.2f);
    EXPECT_EQ(fromMask.size(), 3u);
    EXPECT_EQ(fromMask, potraceSmoothContours(picture, 127, 1.0f, 0.2f));
    EXPECT_TRUE(potraceMaskContours(cv::Mat(), 1.0f, 0.2f).empty());
    EXPECT_TRUE(
        potraceMaskContours(cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 0, 0)), 1.0f, 0.2f).empty());
}
