#pragma once
// Draws the entries of the material list: a category as its text with a
// fold arrow (up while expanded) near the right edge, a material as its
// text indented 38 pixels with a right arrow (the highlighted one while
// selected). No background or selection highlight of its own: the row
// widgets on top carry the look. Every entry is 36 pixels high.

#include <QStyledItemDelegate>

class ListWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The square the arrow is drawn in, for an entry's rectangle: 12 x 12,
    // from 20 to 9 pixels inside the right edge (both inclusive), its top
    // row at the entry's middle less 6, truncated.
    static QRect iconRect(const QRect& entry);
    // The arrow's resource for a level, expanded and selected state; empty
    // for a level that draws nothing.
    static QString iconPath(int level, bool expanded, bool selected);
};
