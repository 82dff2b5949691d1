#pragma once
// Paints the rows of the cutter editor's material list: a rounded
// background in the palette's highlight, hover or base colour, dark text,
// and an icon: a material's enabled mark left of its name, a category's
// fold arrow near the right edge. Every row is 36 pixels high.

#include <QStyledItemDelegate>

class CustomListWidgetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the icon of a row of that level goes, for the row's rectangle;
    // an empty rectangle for a level without one.
    static QRect iconRect(const QRect& row, int level);
    // The icon's resource for a level and the row's enabled or expanded
    // state; empty for a level without one.
    static QString iconPath(int level, bool enabled, bool expanded);
};
