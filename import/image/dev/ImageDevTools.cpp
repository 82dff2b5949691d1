#include "import/image/dev/ImageDevTools.h"

#include "import/image/QxPotrace.h"
#include "import/image/SmoothContours.h"

#include <QDebug>
#include <QImage>

#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <exception>
#include <iostream>

namespace {

// The picture the developer picks, three channels (B, G, R); empty when the
// dialog is cancelled or the file is no picture.
cv::Mat chosenPicture(const PictureFileChooser& choose)
{
    const QString file = choose ? choose() : QString();
    if (file.isEmpty())
        return cv::Mat();
    return cv::imread(file.toStdString(), cv::IMREAD_COLOR);
}

void drawClosed(cv::Mat& image, const QPolygonF& polygon, const cv::Scalar& colour)
{
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        cv::line(image, cv::Point(cvRound(a.x()), cvRound(a.y())),
                 cv::Point(cvRound(b.x()), cvRound(b.y())), colour, 1, cv::LINE_AA);
    }
}

} // namespace

void testImage(const PictureFileChooser& choose)
{
    const cv::Mat image = chosenPicture(choose);
    if (image.empty())
        return;
    try {
        cv::imshow("contour", simplifyContoursToImage(image, true, 0.8));
        cv::waitKey(0);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
    }
}

void testPotrace(const PictureFileChooser& choose)
{
    cv::Mat image = chosenPicture(choose);
    if (image.empty())
        return;
    QImage rgb(image.cols, image.rows, QImage::Format_RGB888);
    for (int y = 0; y < image.rows; ++y) {
        const uchar* in = image.ptr<uchar>(y);
        uchar* out = rgb.scanLine(y);
        for (int x = 0; x < image.cols; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    QxPotrace potrace;
    potrace.setThreshold(128);
    if (!potrace.trace(rgb)) {
        qDebug() << "trace failed";
        return;
    }
    for (const TracedPolygon& polygon : potrace.polygons()) {
        drawClosed(image, polygon.outline, cv::Scalar(255, 0, 255));
        for (const QPolygonF& hole : polygon.holes)
            drawClosed(image, hole, cv::Scalar(0, 255, 255));
    }
    cv::imshow("contour", image);
    cv::waitKey(0);
}
