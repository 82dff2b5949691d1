#pragma once
// Shared helpers of the preview tests: small jobs, a fake project and
// pumping the preview's per-frame update until a state is reached.

#include "simulation/preview/DexelVisualizer.h"
#include "tests/support/ProgramNumberText.h"
#include "tests/support/WaitFor.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <chrono>
#include <functional>
#include <string>

namespace previewtest {

const std::chrono::milliseconds kPreviewLimit{30000};

// n feed moves along X at depth 1 in a 12 x 12 x 6 stock.
inline std::string lineJob(int moves)
{
    std::string text = ";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\nG0 X1 Y6 Z8\nG1 Z5\n";
    for (int k = 0; k < moves; ++k) {
        text += "G1 X" + brenwick::test::numberText(1 + (k + 1) * 10.0 / moves) + "\n";
    }
    return text;
}

inline std::string encodedPicture(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline cutsim::PreviewContext projectContext(const cutsim::PreviewProjectFacts& facts)
{
    cutsim::PreviewContext context;
    context.project = [facts] { return facts; };
    return context;
}

// Runs the per-frame update until `done` holds.
inline testing::AssertionResult pumpPreview(cutsim::MillingTridexelPreview& preview,
                                            const std::string& what,
                                            const std::function<bool()>& done)
{
    return testwait::pollUntil(
        what,
        [&] {
            preview.Update();
            return done();
        },
        kPreviewLimit);
}

inline testing::AssertionResult pumpFacade(cutsim::DexelVisualizer& facade, const std::string& what,
                                           const std::function<bool()>& done)
{
    return testwait::pollUntil(
        what,
        [&] {
            facade.Update();
            return done();
        },
        kPreviewLimit);
}

} // namespace previewtest
