/*
 * Turns OpenCL status codes into names and saves float rasters as 8-bit pictures; the two jobs
 * share no state. The picture is made in two passes over the data: the first finds the range of
 * the non-negative values, the second maps each pixel to a byte and repeats it in every channel.
 * The bytes then go through Qt to disk.
 */
#include "geometry/gpu/BvhDiagnostics.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

const char* get_opencl_error_string(int code)
{
    switch (code) {
    case 0:
        return "CL_SUCCESS";
    case -30:
        return "CL_INVALID_VALUE";
    case -6:
        return "CL_OUT_OF_HOST_MEMORY";
    case -1:
        return "CL_DEVICE_NOT_FOUND";
    default:
        return "Unknown error";
    }
}

bool writeFloatImage(const std::string& path, const float* data, int width, int height,
                     int channels)
{
    if (channels != 1 && channels != 3 && channels != 4) {
        std::cerr << "Unsupported number of channels: " << channels << "\n";
        return false;
    }
    if (data == nullptr || width <= 0 || height <= 0) {
        std::cerr << "writeFloatImage: no pixels for " << path << "\n";
        return false;
    }
    const size_t n = size_t(width) * size_t(height);
    float lo = 3.4028235e38f;
    float hi = 1.1754944e-38f;
    for (size_t i = 0; i < n; ++i) {
        if (data[i] >= 0.0f) {
            lo = std::min(lo, data[i]);
            hi = std::max(hi, data[i]);
        }
    }
    // A constant picture gets a range of 2 around its value, which avoids a division by zero: all
    // pixels 5 give lo = 4, hi = 6 and the byte 127.
    if (lo == hi) {
        const float mid = (lo + hi) / 2.0f;
        lo = mid - 1.0f;
        hi = mid + 1.0f;
    }
    float scale = 255.0f / (hi - lo);
    if (!std::isfinite(scale))
        scale = 0.0f; // all values 0: the range collapses to a denormal width
    const size_t c = size_t(channels);
    std::vector<uint8_t> bytes(n * c, 0);
    for (size_t i = 0; i < n; ++i) {
        const float scaled = (data[i] - lo) * scale;
        uint8_t value = 0; // not a number
        if (data[i] < 0.0f)
            value = 255;
        else if (scaled >= 0.0f && scaled < 256.0f)
            value = uint8_t(int(scaled) & 0xff);
        for (size_t k = 0; k < c; ++k)
            bytes[i * c + k] = value;
    }

    const QImage::Format format = channels == 1   ? QImage::Format_Grayscale8
                                  : channels == 3 ? QImage::Format_RGB888
                                                  : QImage::Format_RGBA8888;
    // QImage only wraps the bytes, so the vector must outlive it. The row length is passed because
    // the rows are packed, while QImage otherwise expects them aligned to four bytes.
    const QImage image(bytes.data(), width, height, int(size_t(width) * c), format);
    const QString fileName = QString::fromStdString(path);
    QSaveFile file(fileName);
    const QByteArray suffix = QFileInfo(fileName).suffix().toLatin1();
    // QSaveFile replaces the target only in commit(), so a failed save leaves an existing file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, suffix.constData()) ||
        !file.commit()) {
        std::cerr << "writeFloatImage: cannot write " << path << "\n";
        return false;
    }
    return true;
}
