#pragma once
// Per-pixel adjustments of pictures. Each replaces the caller's image with
// an RGBA8888 result, changes red, green and blue by its rule (results
// clamped to 0..255) and keeps alpha.

#include <QImage>

#include <opencv2/core/mat.hpp>

namespace imageadjust {

// c + value.
void brightness(QImage& image, int value);
// value limited to -100..100; c' = (c - 127) * (value + 100) / 100 + 127.
void contrast(QImage& image, float value);
// c' = 255 * (c / 255)^(1 / value): 1 changes nothing, above 1 lightens,
// below 1 darkens. A value that is not above 0 keeps only full white (the
// limit towards 0).
void gamma(QImage& image, float value);
// 255 - c.
void invert(QImage& image);
// All three channels the luminance 0.299 r + 0.587 g + 0.114 b.
void toGrey(QImage& image);
// All three channels the plain mean (r + g + b) / 3.
void toGreyMean(QImage& image);
// Resampled to round(width / pitch) x round(height / pitch) pixels,
// smoothly and ignoring the aspect ratio. Throws std::invalid_argument for
// a pitch or a size that is not a positive finite number, or a result past
// the picture bounds. A null image is left alone.
void resampleToPitch(QImage& image, float pitch, float width, float height);

} // namespace imageadjust

// The grey rules above under the module's names.
void toGrayImage(QImage& image);
void toGrayScale(QImage& image);
// Channel mean in place on a CV_8UC3 matrix, leaving the first row and the
// first column as they are; other matrices are left alone.
void ColorToGray(cv::Mat& mat);
