// OpenCL status names and the normalised float image dump.
#include "geometry/gpu/BvhDiagnostics.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BvhDiagnostics, OpenclErrorNames)
{
    EXPECT_STREQ(get_opencl_error_string(0), "CL_SUCCESS");
    EXPECT_STREQ(get_opencl_error_string(-30), "CL_INVALID_VALUE");
    EXPECT_STREQ(get_opencl_error_string(-6), "CL_OUT_OF_HOST_MEMORY");
    EXPECT_STREQ(get_opencl_error_string(-1), "CL_DEVICE_NOT_FOUND");
    // A code the lookup has no name for still yields a printable string.
    EXPECT_STREQ(get_opencl_error_string(-5), "Unknown error");
}

TEST(BvhDiagnostics, FloatImageNormalisesAndFillsEveryChannel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Equal non-negative values land mid-range; negative values are white.
    const float data[4] = {5.0f, 5.0f, -1.0f, 5.0f};
    // The same four floats serve all channel counts, because the data has one value per pixel and
    // it is repeated across the channels.
    for (int channels : {1, 3, 4}) {
        const QString path = dir.filePath(QString("img%1.png").arg(channels));
        ASSERT_TRUE(writeFloatImage(path.toStdString(), data, 2, 2, channels));
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.size(), QSize(2, 2));
        const QRgb mid = image.pixel(0, 0);
        // Half of 255 is 127.5, cut to 127. The -1 must stay out of the range: if it counted as
        // the minimum, 5 would be the maximum and come out as 255.
        EXPECT_EQ(qRed(mid), 127) << channels;
        EXPECT_EQ(qGreen(mid), 127) << channels;
        EXPECT_EQ(qBlue(mid), 127) << channels;
        // Data runs row by row, so the third value, -1, is the pixel at x 0, y 1.
        EXPECT_EQ(qRed(image.pixel(0, 1)), 255) << channels;
        EXPECT_EQ(qBlue(image.pixel(0, 1)), 255) << channels;
    }

    // A range from 0 to 10 spreads over the bytes.
    const float ramp[2] = {0.0f, 10.0f};
    const QString rampPath = dir.filePath("ramp.png");
    ASSERT_TRUE(writeFloatImage(rampPath.toStdString(), ramp, 2, 1, 1));
    const QImage rampImage(rampPath);
    // Zero counts as a proper value and becomes black; only values below it turn white.
    EXPECT_EQ(qGray(rampImage.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(rampImage.pixel(1, 0)), 255);
}

TEST(BvhDiagnostics, FloatImageRejectsBadRequestsAndWritesNothing)
{
    QTemporaryDir dir;
    const float data[1] = {1.0f};
    const std::string twoChannels = dir.filePath("two.png").toStdString();
    // Capturing has to start before the call, and must be read back before the next capture
    // begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeFloatImage(twoChannels, data, 1, 1, 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unsupported number of channels: 2\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(twoChannels)));

    testing::internal::CaptureStderr();
    // The folders in this path don't exist and are not created, so saving fails. Only the presence
    // of a message is checked, not its wording.
    EXPECT_FALSE(writeFloatImage(dir.filePath("missing/sub/dir.png").toStdString(), data, 1, 1, 1));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}
