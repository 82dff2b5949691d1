// Any bytes as an image file, decoded as the image reader decodes it, then
// shown in grey, dithered and traced as the image tools do, at small sizes.
// Decoding either refuses the file or gives whole RGB or RGBA pixels;
// dithering leaves only black and white with alpha kept; every traced
// contour point is finite and lies on the picture.
#include "tests/fuzz/FuzzSupport.h"

#include "import/image/ImageAdjust.h"
#include "import/image/ImageDither.h"
#include "import/image/ImageTrace.h"
#include "import/image/QxPotrace.h"
#include "render/core/ImageFileDecode.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

// Pictures above this many pixels are only probed: the tools' work grows
// with the pixel count and the run wants many small inputs.
constexpr long long kLargestTraced = 128 * 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::privateFolder() + QStringLiteral("/input.img");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::fail("the private folder cannot be written");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const std::string file = path.toStdString();
    int width = 0, height = 0;
    if (ImageFileDecode::probe(file, width, height) != ImageFileDecode::Outcome::Decoded)
        return 0;
    fuzz::require(width > 0 && height > 0, "a probed size that is not positive");
    if (static_cast<long long>(width) * height > kLargestTraced)
        return 0;
    ImageFileDecode::Decoded decoded;
    if (ImageFileDecode::decode(file, decoded) != ImageFileDecode::Outcome::Decoded)
        return 0;
    fuzz::require(decoded.channels == 3 || decoded.channels == 4,
                  "a channel count of neither 3 nor 4");
    fuzz::require(decoded.pixels.size() == static_cast<std::size_t>(decoded.width) *
                                               static_cast<std::size_t>(decoded.height) *
                                               static_cast<std::size_t>(decoded.channels),
                  "pixels that do not fill the picture");

    QImage picture(decoded.pixels.data(), decoded.width, decoded.height,
                   decoded.width * decoded.channels,
                   decoded.channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    QImage grey = picture;
    imageadjust::toGrey(grey);
    fuzz::require(grey.size() == picture.size(), "grey changed the size");

    QImage dots = picture;
    ditherImage(dots);
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x) {
            const QColor dot = dots.pixelColor(x, y);
            fuzz::require((dot.red() == 0 || dot.red() == 255) && dot.red() == dot.green() &&
                              dot.green() == dot.blue(),
                          "a dithered pixel neither black nor white");
            fuzz::require(dot.alpha() == picture.pixelColor(x, y).alpha(),
                          "dithering changed alpha");
        }

    const cv::Mat rgba(grey.height(), grey.width(), CV_8UC4, grey.bits(),
                       static_cast<std::size_t>(grey.bytesPerLine()));
    cv::Mat single;
    cv::cvtColor(rgba, single, cv::COLOR_RGBA2GRAY);
    cv::Mat mask;
    cv::inRange(single, cv::Scalar(0), cv::Scalar(127), mask);
    for (const auto& contour : imagetrace::maskContours(mask, 1.0, 0.2))
        for (const cv::Point2f& p : contour)
            fuzz::require(std::isfinite(p.x) && std::isfinite(p.y) && p.x >= -1.0f &&
                              p.y >= -1.0f && p.x <= decoded.width + 1.0f &&
                              p.y <= decoded.height + 1.0f,
                          "a traced point off the picture");
    return 0;
}
