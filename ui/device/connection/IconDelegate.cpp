/*
 * Draws a list row in two stages: the style paints the row without text or icon, then the delegate
 * places icon, mark and text itself. Icon and mark come first because each narrows the span left
 * for the text.
 */
#include "ui/device/connection/IconDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

IconDelegate::IconDelegate(int spacingPixels, QObject* parent)
    : QStyledItemDelegate(parent), spacing(spacingPixels)
{
}

void IconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // Text and icon are kept before clearing; left in the item, the style would draw them as well
    // and they would appear twice.
    const QString text = item.text;
    const QIcon icon = item.icon;
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const QRect r = option.rect;
    int textStart = r.left() + 4;
    if (!icon.isNull()) {
        const QSize size = item.decorationSize;
        const QRect iconRect(r.left() + 4, r.top() + (r.bottom() - r.top() - size.height()) / 2,
                             size.width(), size.height());
        QIcon::Mode mode = QIcon::Normal;
        if (!(option.state & QStyle::State_Enabled))
            mode = QIcon::Disabled;
        else if (option.state & QStyle::State_Selected)
            mode = QIcon::Selected;
        icon.paint(painter, iconRect, Qt::AlignCenter, mode, QIcon::Off);
        textStart = r.left() + 4 + size.width() + spacing;
    }
    int textEnd = r.right() - 4;
    if (index.data(Qt::UserRole + 2).toBool()) {
        // QRect::bottom() is the last row inside, hence 15 for a mark 16 high: in a row 32 high,
        // (31 - 15) / 2 leaves 8 above and 8 below.
        const QRect mark(r.right() - 20, r.top() + (r.bottom() - r.top() - 15) / 2, 16, 16);
        QIcon(QStringLiteral(":/images/wifi_connected.svg")).paint(painter, mark);
        // With right() at 199 and a spacing of 6, the text ends at 173.
        textEnd = r.right() - 20 - spacing;
    }
    // In a row too narrow for any text the name is left out, as its width would be zero or
    // negative.
    if (!text.isEmpty() && textStart < textEnd) {
        // The restore below keeps this pen from leaking into whatever is painted next.
        painter->save();
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected
                                                        ? QPalette::HighlightedText
                                                        : QPalette::Text));
        const QString shown =
            option.fontMetrics.elidedText(text, Qt::ElideRight, textEnd - textStart);
        painter->drawText(QRect(textStart, r.top(), textEnd - textStart, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter->restore();
    }
}
