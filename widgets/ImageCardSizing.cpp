/*
 * Computes sizes only: an image height that keeps the nominal aspect ratio, and the size of a grid
 * of cards filled row by row.
 */
#include "widgets/ImageCardSizing.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ImageCardSizing {

// Before the limits, width 150 with a nominal 200 x 100 gives 150 * 100 / 200 = 75. A maxHeight of
// 0 or less means no cap.
int imageHeightForWidth(int width, const QSize& nominal, int maxHeight)
{
    if (width <= 0)
        width = nominal.width() > 0 ? nominal.width() : fallbackImageWidth;
    double height = 0.0;
    if (nominal.width() > 0 && nominal.height() > 0)
        height = double(width) * nominal.height() / nominal.width();
    else
        height = double(width) * 100.0 / fallbackImageWidth;
    // Halves up; a huge width must not overflow the conversion.
    int rounded = int(std::min(std::floor(height + 0.5), double(QWIDGETSIZE_MAX)));
    if (maxHeight > 0 && maxHeight < rounded)
        rounded = maxHeight;
    // Applied last, so the minimum wins over a smaller maxHeight.
    return std::max(rounded, minimumImageSide);
}

QSize gridSizeHint(const QList<QWidget*>& widgets, int columns, const QMargins& margins,
                   int horizontalSpacing, int verticalSpacing)
{
    columns = std::max(columns, 1);
    const int sideMargins = margins.left() + margins.right();
    int width = sideMargins;
    int height = margins.top() + margins.bottom();
    const int count = widgets.size();
    // Rounds up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows. No cards give 0 rows and a size
    // of just the margins.
    const int rows = (count + columns - 1) / columns;
    for (int row = 0; row < rows; ++row) {
        const int first = row * columns;
        const int last = std::min(first + columns, count);
        int rowHeight = 0;
        int rowWidth = 0;
        for (int i = first; i < last; ++i) {
            const QSize hint = widgets.at(i)->sizeHint();
            const QSize minimum = widgets.at(i)->minimumSizeHint();
            rowHeight = std::max({rowHeight, hint.height(), minimum.height()});
            rowWidth += std::max(hint.width(), minimum.width());
        }
        // A row holds at least one card, so the number of gaps is never negative.
        rowWidth += (last - first - 1) * horizontalSpacing;
        height += rowHeight + (row > 0 ? verticalSpacing : 0);
        width = std::max(width, rowWidth + sideMargins);
    }
    return QSize(width, height);
}

} // namespace ImageCardSizing
