#pragma once
// Where the preview's playback bar floats over the 3D view.

#include <QRect>
#include <QSize>

namespace previewbar {

// The bar's rectangle in the view's coordinates: min(view width, 740) - 40
// wide (246 in a view narrower than 287), centred, its bottom 100 pixels
// above the view's bottom. The view cube sits in the view's lower right
// and would lie under the bar in all but wide views: there the bar ends
// left of the cube, as wide as the room allows, and where that room is
// narrower than `minimumWidth` it rises above the cube instead.
QRect rect(const QSize& view, int height, int minimumWidth);

} // namespace previewbar
