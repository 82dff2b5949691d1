#include "import/image/ImageAdjust.h"

#include "render/core/ImageBounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace {

using ChannelTable = std::array<uchar, 256>;

uchar clampChannel(long long value)
{
    return static_cast<uchar>(std::clamp<long long>(value, 0, 255));
}

// Applies a per-channel table to red, green and blue of every pixel.
void applyTable(QImage& image, const ChannelTable& table)
{
    QImage out = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            uchar* pixel = row + 4 * x;
            for (int c = 0; c < 3; ++c)
                pixel[c] = table[pixel[c]];
        }
    }
    image = out;
}

// Sets all three colour channels of every pixel from a rule on (r, g, b).
template <typename Rule> void applyGrey(QImage& image, Rule rule)
{
    QImage out = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            uchar* pixel = row + 4 * x;
            const uchar grey = rule(pixel[0], pixel[1], pixel[2]);
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    image = out;
}

std::string numberText(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

} // namespace

namespace imageadjust {

void brightness(QImage& image, int value)
{
    ChannelTable table;
    for (int c = 0; c < 256; ++c)
        table[c] = clampChannel(static_cast<long long>(c) + value);
    applyTable(image, table);
}

void contrast(QImage& image, float value)
{
    const double limited = std::clamp(static_cast<double>(value), -100.0, 100.0);
    const auto factor = static_cast<float>((limited + 100.0) / 100.0);
    ChannelTable table;
    for (int c = 0; c < 256; ++c) {
        const float product = static_cast<float>(c - 127) * factor;
        table[c] = clampChannel(static_cast<long long>(product + 127.0f));
    }
    applyTable(image, table);
}

void gamma(QImage& image, float value)
{
    ChannelTable table;
    for (int c = 0; c < 256; ++c) {
        if (!(value > 0.0f) || !std::isfinite(value)) {
            // Towards 0 every value below full white goes to black; an
            // infinite value is the other limit, everything but black white.
            const bool white = value > 0.0f ? c > 0 : c == 255;
            table[c] = white ? 255 : 0;
            continue;
        }
        const double scaled = 255.0 * std::pow(c / 255.0, 1.0 / static_cast<double>(value));
        // The small allowance keeps exact results (gamma 1) from truncating
        // one step down through rounding of the division.
        table[c] = clampChannel(static_cast<long long>(scaled + 1e-9));
    }
    applyTable(image, table);
}

void invert(QImage& image)
{
    ChannelTable table;
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<uchar>(255 - c);
    applyTable(image, table);
}

void toGrey(QImage& image)
{
    applyGrey(image, [](uchar r, uchar g, uchar b) {
        return static_cast<uchar>(0.299 * r + 0.587 * g + 0.114 * b);
    });
}

void toGreyMean(QImage& image)
{
    applyGrey(image, [](uchar r, uchar g, uchar b) { return static_cast<uchar>((r + g + b) / 3); });
}

void resampleToPitch(QImage& image, float pitch, float width, float height)
{
    if (image.isNull())
        return;
    if (!(pitch > 0.0f) || !std::isfinite(pitch))
        throw std::invalid_argument("Image pitch must be a positive number, not " +
                                    numberText(pitch));
    for (const float side : {width, height})
        if (!(side > 0.0f) || !std::isfinite(side))
            throw std::invalid_argument("Image size must be a positive number, not " +
                                        numberText(side));
    const float across = width / pitch;
    const float along = height / pitch;
    // std::round rounds half away from zero.
    const double columns = std::round(static_cast<double>(across));
    const double rows = std::round(static_cast<double>(along));
    if (columns < 1 || rows < 1)
        throw std::invalid_argument("Image of " + numberText(width) + " x " + numberText(height) +
                                    " mm at pitch " + numberText(pitch) + " has no pixels");
    if (columns > ImageBounds::kMaxSide || rows > ImageBounds::kMaxSide ||
        columns * rows * 4 > ImageBounds::kMaxPixelBytes)
        throw std::invalid_argument("Image of " + numberText(columns) + " x " + numberText(rows) +
                                    " pixels at pitch " + numberText(pitch) + " is too large");
    image = image
                .scaled(static_cast<int>(columns), static_cast<int>(rows), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGBA8888);
}

} // namespace imageadjust

void toGrayImage(QImage& image)
{
    imageadjust::toGrey(image);
}

void toGrayScale(QImage& image)
{
    imageadjust::toGreyMean(image);
}

void ColorToGray(cv::Mat& mat)
{
    if (mat.type() != CV_8UC3 || mat.rows < 2 || mat.cols < 2)
        return;
    for (int y = 1; y < mat.rows; ++y) {
        uchar* row = mat.ptr<uchar>(y);
        for (int x = 1; x < mat.cols; ++x) {
            uchar* pixel = row + 3 * x;
            const auto mean = static_cast<uchar>((pixel[0] + pixel[1] + pixel[2]) / 3);
            pixel[0] = pixel[1] = pixel[2] = mean;
        }
    }
}
