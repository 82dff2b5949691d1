#pragma once
// The size rules of the picture cards and their column grid, as free
// functions so the card and the grid stay thin.

#include <QList>
#include <QMargins>
#include <QSize>

class QWidget;

namespace ImageCardSizing {

// The smallest picture a card shows, in either direction.
constexpr int minimumImageSide = 40;
// The nominal width used when a card has no usable width of its own.
constexpr int fallbackImageWidth = 178;

// Height of a card's picture at `width`: the aspect of `nominal` (or
// 178 × 100 when it is not positive), rounded half up, held at or below
// `maxHeight` when that is positive, and never below 40. A width of 0 or
// less stands for the nominal width.
int imageHeightForWidth(int width, const QSize& nominal, int maxHeight);

// What the grid asks for its `widgets` laid out row by row in `columns`
// columns (1 or more): per row the tallest and the summed widths of each
// widget's larger hint (size or minimum size), with the spacings between
// them and the margins round them.
QSize gridSizeHint(const QList<QWidget*>& widgets, int columns, const QMargins& margins,
                   int horizontalSpacing, int verticalSpacing);

} // namespace ImageCardSizing
