// One camera picture as the Device page handles it: a 1600 x 1200 JPEG
// decoded after its header's size is checked, then drawn smoothly scaled
// into an 800 x 600 area as the overlay paints it; beside OpenCV decoding
// the same bytes and resizing with area averaging. Its own main prints the
// frames per second of both and their ratio.
#include "bench/support/RatioReporter.h"
#include "ui/device/storage/VideoFrameDecode.h"
#include "ui/device/storage/VideoOverlayWidget.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <random>

namespace {

// A picture with some detail, so the codec has work to do.
const QByteArray& jpeg()
{
    static const QByteArray bytes = [] {
        QImage image(1600, 1200, QImage::Format_RGB32);
        std::mt19937 random(5);
        std::uniform_int_distribution<int> noise(0, 40);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x / 7) % 256, (y / 5) % 256, ((x + y) / 11 + noise(random)) % 256);
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(85);
        writer.write(image);
        return out;
    }();
    return bytes;
}

void BM_OverlayDecodeAndPaint(benchmark::State& state)
{
    const QByteArray& bytes = jpeg();
    QImage target(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage frame = VideoFrameDecode::decode(bytes);
        QPainter painter(&target);
        painter.fillRect(target.rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(VideoOverlayWidget::placement(frame.size(), target.size()), frame);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OpenCvDecodeAndResize(benchmark::State& state)
{
    const QByteArray& bytes = jpeg();
    const cv::Mat input(1, bytes.size(), CV_8UC1, const_cast<char*>(bytes.constData()));
    cv::Mat scaled;
    for (auto _ : state) {
        const cv::Mat frame = cv::imdecode(input, cv::IMREAD_COLOR);
        cv::resize(frame, scaled, cv::Size(800, 600), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(scaled.data);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_OverlayDecodeAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvDecodeAndResize)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_OverlayDecodeAndPaint");
    const double opencv = reporter.timeOf("BM_OpenCvDecodeAndResize");
    if (ours > 0.0 && opencv > 0.0) {
        // Times are in milliseconds per picture.
        std::printf("overlay decode and smooth paint: %.1f frames/s\n", 1000.0 / ours);
        std::printf("OpenCV imdecode and area resize: %.1f frames/s\n", 1000.0 / opencv);
        std::printf("frame rate ratio overlay / OpenCV: %.3f\n", opencv / ours);
    }
    // The rows of the run's summary table.
    reporter.summarize("camera frame decode and paint vs OpenCV", "BM_OverlayDecodeAndPaint",
                       "BM_OpenCvDecodeAndResize");
    return 0;
}
