// Sub-pixel contours validated by the rank test: a disc's rim is found near
// its radius, flat pictures give nothing, and bad parameters throw with the
// process alive.
#include "import/image/SmoothContours.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Owns the arrays that smooth_contours() hands out, which come from the C allocator and so go back
// through free(). Null pointers are fine there, which covers calls that allocate nothing. It must
// not be copied, or both copies would free the same arrays.
struct Output
{
    double* x = nullptr;
    double* y = nullptr;
    int* limits = nullptr;
    // Starting at -1 lets a 0 written by the call be told from a count never set.
    int n = -1, m = -1;
    ~Output()
    {
        std::free(x);
        std::free(y);
        std::free(limits);
    }
};

// Row by row, with a hard edge between 200 and 40 and the centre on pixel (size / 2, size / 2).
std::vector<double> discPicture(int size, double radius)
{
    std::vector<double> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<std::size_t>(y) * size + x] =
                std::hypot(x - size / 2.0, y - size / 2.0) < radius ? 200.0 : 40.0;
    return pixels;
}

} // namespace

TEST(SmoothContours, DiscRimNearItsRadius)
{
    const int size = 64;
    const std::vector<double> picture = discPicture(size, 20);
    Output out;
    smooth_contours(&out.x, &out.y, &out.n, &out.limits, &out.m, picture.data(), size, size, 0.8,
                    1.6, 1.4, 2.9, 1.2);
    // Stops here on no contours, as limits would then be null.
    ASSERT_GT(out.m, 0);
    EXPECT_EQ(out.limits[0], 0);
    // Entries 0 to m of limits mark where contours start in x and y, the last closing the list at
    // n.
    EXPECT_EQ(out.limits[out.m], out.n);
    for (int i = 0; i < out.n; ++i)
        EXPECT_NEAR(std::hypot(out.x[i] - size / 2.0, out.y[i] - size / 2.0), 20.0, 1.5) << i;
}

TEST(SmoothContours, FlatPicturesAndBadParameters)
{
    const std::vector<double> flat(32 * 32, 90.0);
    Output none;
    smooth_contours(&none.x, &none.y, &none.n, &none.limits, &none.m, flat.data(), 32, 32, 0.8, 1.6,
                    1.4, 2.9, 1.2);
    EXPECT_EQ(none.n, 0);
    EXPECT_EQ(none.m, 0);
    EXPECT_EQ(none.x, nullptr);
    EXPECT_EQ(none.limits, nullptr);

    struct Case
    {
        int width;
        double p2, p4;
        const char* message;
    };
    // The buffer holds 32 by 32 values, so no width may exceed 32. A p2 of exactly 1.0 is already
    // refused: the sigma in the message is worked out from it. Zero and negative widths stop at
    // different checks.
    const Case cases[] = {
        {32, 1.0, 2.9, "gaussian_filter: sigma must be positive"},
        {32, 0.5, 2.9, "gaussian_filter: sigma must be positive"},
        {0, 1.6, 2.9, "xmalloc: zero size"},
        {-3, 1.6, 2.9, "gaussian_filter: invalid image"},
        {32, 1.6, 0.0, "smooth_contours: the test distances must be positive"},
    };
    for (const Case& c : cases) {
        Output out;
        try {
            smooth_contours(&out.x, &out.y, &out.n, &out.limits, &out.m, flat.data(), c.width, 32,
                            0.8, c.p2, 1.4, c.p4, 1.2);
            // Reached only if the call returns normally.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(SmoothContours, ContoursOfAColourPictureDrawn)
{
    cv::Mat colour(64, 64, CV_8UC3, cv::Scalar(30, 30, 30));
    cv::circle(colour, cv::Point(32, 32), 18, cv::Scalar(220, 220, 220), cv::FILLED);
    const auto contours = simplifyContours(colour, false, 0.8, 1.6, 1.4, 2.9, 1.2);
    ASSERT_FALSE(contours.empty());
    const cv::Mat drawn = simplifyContoursToImage(colour, true, 0.8);
    // The pixel reads below depend on this type.
    ASSERT_EQ(drawn.type(), CV_8UC1);
    EXPECT_GT(cv::countNonZero(drawn), 0);
    // Nothing is drawn far from the rim.
    EXPECT_EQ(drawn.at<uchar>(32, 32), 0);
    // This corner lies about 42 pixels from the centre, 24 outside the rim.
    EXPECT_EQ(drawn.at<uchar>(2, 2), 0);
}
