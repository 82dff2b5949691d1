#pragma once
// Sub-pixel smooth contours of a grey picture, each piece validated by a
// rank test so that only contours that separate two differently lit regions
// are kept (an a-contrario method: Gaussian smoothing, Canny-Devernay edge
// points, chaining, and a Mann-Whitney test per curve piece). A developer
// tool; failures throw std::runtime_error.

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <vector>

// Over an X x Y picture of doubles (row-major). The outputs are malloc
// blocks the caller frees: x and y of all N points, curve after curve, and
// M + 1 curve limits (curve k owns points limit[k] .. limit[k + 1] - 1).
// No chained edge point: null arrays and N = M = 0.
//   p1: side bias (p1 * 0.616793 added to the residuals on one side)
//   p2, p3: smoothing sigma = p3 * sqrt(p2^2 - 1)
//   p4, p5: test distances p5, p5 * p4, ... up to p4 * p5
void smooth_contours(double** x, double** y, int* N, int** curve_limits, int* M,
                     const double* image, int X, int Y, double p1, double p2, double p3, double p4,
                     double p5);

// The contours of an 8-bit colour picture (3 or 4 channels, taken as R, G,
// B) as float points. The flag has no effect.
std::vector<std::vector<cv::Point2f>> simplifyContours(const cv::Mat& image, bool unused, double p1,
                                                       double p2, double p3, double p4, double p5);
std::vector<std::vector<cv::Point2f>> simplifyContours2(const cv::Mat& image, bool unused,
                                                        double p1, double p2, double p3, double p4,
                                                        double p5);
// The contours drawn in 255 on a black CV_8UC1 picture of the image's size;
// with `close`, a contour of three or more points whose ends lie less than
// 50 pixels apart is closed.
cv::Mat simplifyContoursToImage(const cv::Mat& image, bool close, double p1);
