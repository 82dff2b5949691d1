#include "ui/design/PreviewBarPlace.h"

#include "render/ViewCubeGeometry.h"

#include <algorithm>

namespace previewbar {

namespace {

// Free space kept between the bar and the cube, and beside the bar where
// it is moved to the left.
constexpr int kGap = 8;
constexpr int kSideMargin = 20;

} // namespace

QRect rect(const QSize& view, int height, int minimumWidth)
{
    const int w = view.width();
    const int h = view.height();
    const int usual = w < 287 ? 246 : std::min(w, 740) - 40;
    QRect bar((w - usual) / 2, h - 100 - height, usual, height);
    const QRect cube(w - ViewCube::kRightInset, h - ViewCube::kBottomInset - ViewCube::kSide,
                     ViewCube::kSide, ViewCube::kSide);
    if (!bar.intersects(cube.adjusted(-kGap, -kGap, kGap, kGap)))
        return bar;
    const int room = cube.left() - kGap - kSideMargin;
    if (room >= minimumWidth) {
        const int width = std::min(usual, room);
        bar.setWidth(width);
        bar.moveLeft(std::min((w - width) / 2, cube.left() - kGap - width));
        return bar;
    }
    bar.moveBottom(cube.top() - kGap - 1);
    return bar;
}

} // namespace previewbar
