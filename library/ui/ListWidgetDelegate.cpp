#include "library/ui/ListWidgetDelegate.h"

#include "widgets/ExpandableListWidget.h"

#include <QIcon>
#include <QPainter>

namespace {

constexpr int kEntryHeight = 36;

} // namespace

QRect ListWidgetDelegate::iconRect(const QRect& entry)
{
    const int top = static_cast<int>(entry.top() + entry.height() / 2.0 - 6.0);
    // Inclusive edges: right() - 20 to right() - 9 spans 12 pixels.
    return QRect(QPoint(entry.right() - 20, top), QPoint(entry.right() - 9, top + 11));
}

QString ListWidgetDelegate::iconPath(int level, bool expanded, bool selected)
{
    if (level == 0)
        return expanded ? QStringLiteral(":/images/dropUp.svg")
                        : QStringLiteral(":/images/dropDown.svg");
    if (level == 1)
        return selected ? QStringLiteral(":/images/ControlImage/Control_dorpRight.svg")
                        : QStringLiteral(":/images/dropRight.svg");
    return QString();
}

void ListWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const int level = index.data(ExpandableListWidget::LevelRole).toInt();
    const bool expanded = index.data(ExpandableListWidget::ExpandedRole).toBool();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QString icon = iconPath(level, expanded, selected);
    if (icon.isEmpty())
        return;
    QRect textRect = option.rect;
    if (level == 0)
        textRect.setRight(textRect.right() - 30);
    else
        textRect.setLeft(textRect.left() + 38);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    QIcon(icon).paint(painter, iconRect(option.rect), Qt::AlignCenter);
    painter->restore();
}

QSize ListWidgetDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kEntryHeight);
}
