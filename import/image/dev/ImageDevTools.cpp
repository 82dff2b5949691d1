#include "import/image/dev/ImageDevTools.h"

#include "import/image/ImageMat.h"
#include "import/image/QxPotrace.h"
#include "import/image/SmoothContours.h"

#include <QDebug>
#include <QImage>

#include <opencv2/imgproc.hpp>

#include <exception>
#include <iostream>

namespace {

// The picture the developer picks, as RGB; null when the dialog is
// cancelled or the file is no picture. Qt's readers serve here: the views
// need no more than the program's own image import reads.
QImage chosenPicture(const PictureFileChooser& choose)
{
    const QString file = choose ? choose() : QString();
    if (file.isEmpty())
        return QImage();
    const QImage picture(file);
    return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB888);
}

// Three channels (B, G, R), as the tracing reads a picture.
cv::Mat bgrOf(const QImage& rgb)
{
    const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                          static_cast<std::size_t>(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(wrapped, bgr, cv::COLOR_RGB2BGR);
    return bgr;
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

void showIn(const PictureShower& show, const cv::Mat& image)
{
    if (show)
        show(QStringLiteral("contour"), MatToImage(image));
}

} // namespace

void testImage(const PictureFileChooser& choose, const PictureShower& show)
{
    const QImage picture = chosenPicture(choose);
    if (picture.isNull())
        return;
    try {
        showIn(show, simplifyContoursToImage(bgrOf(picture), true, 0.8));
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
    }
}

void testPotrace(const PictureFileChooser& choose, const PictureShower& show)
{
    const QImage picture = chosenPicture(choose);
    if (picture.isNull())
        return;
    QxPotrace potrace;
    potrace.setThreshold(128);
    if (!potrace.trace(picture)) {
        qDebug() << "trace failed";
        return;
    }
    cv::Mat image = bgrOf(picture);
    for (const TracedPolygon& polygon : potrace.polygons()) {
        drawClosed(image, polygon.outline, cv::Scalar(255, 0, 255));
        for (const QPolygonF& hole : polygon.holes)
            drawClosed(image, hole, cv::Scalar(0, 255, 255));
    }
    showIn(show, image);
}
