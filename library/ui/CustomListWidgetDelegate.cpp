/*
 * Paints the rows of a two-level list: level 0 has its text on the left and an arrow on the right,
 * level 1 has a state icon followed by indented text. paint reads the level, flags and text from
 * the model's roles, then asks iconPath which picture to use and iconRect where to put it. The
 * pixel offsets in paint and iconRect depend on each other and must change together.
 */
#include "library/ui/CustomListWidgetDelegate.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// The model must store its values under these same role numbers, or paint sees defaults.
constexpr int levelRole = Qt::UserRole + 1;
constexpr int expandedRole = Qt::UserRole + 2;
constexpr int enabledRole = Qt::UserRole + 3;
constexpr int textRole = Qt::UserRole + 4;

} // namespace

QRect CustomListWidgetDelegate::iconRect(const QRect& row, int level)
{
    // QRect's bottom is inclusive, hence the + 1. In a 36-pixel row starting at 0, the 16-pixel
    // icon begins at 18 - 8 = 10 and the 12-pixel one at 18 - 6 = 12.
    const int height = row.bottom() - row.top() + 1;
    if (level == 1)
        return QRect(row.left() + 30, static_cast<int>(row.top() + height * 0.5 - 8), 16, 16);
    if (level == 0)
        return QRect(row.right() - 20, static_cast<int>(row.top() + height * 0.5 - 6), 12, 12);
    return QRect();
}

QString CustomListWidgetDelegate::iconPath(int level, bool enabled, bool expanded)
{
    if (level == 1)
        return enabled ? QStringLiteral(":/images/Enabled.svg")
                       : QStringLiteral(":/images/noEnabled.svg");
    if (level == 0)
        return expanded ? QStringLiteral(":/images/dropUp.svg")
                        : QStringLiteral(":/images/dropDown.svg");
    // An empty path tells paint to draw no icon.
    return QString();
}

void CustomListWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled
            ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    QPalette::ColorRole background = QPalette::Base;
    // Selection is tested first, so a selected row keeps its highlight under the mouse.
    if (option.state & QStyle::State_Selected)
        background = QPalette::Highlight;
    else if (option.state & QStyle::State_MouseOver)
        background = QPalette::AlternateBase;
    QPainterPath shape;
    // Inset by one pixel on each side, which leaves a two-pixel gap between the shapes of
    // adjoining rows.
    shape.addRoundedRect(QRectF(rect.left() + 1, rect.top() + 1, rect.right() - rect.left() - 1,
                                rect.bottom() - rect.top() - 1),
                         3, 3, Qt::AbsoluteSize);
    painter->setPen(Qt::NoPen);
    painter->fillPath(shape, option.palette.color(group, background));

    painter->setPen(QColor(QStringLiteral("#1D1F21")));
    const QString own = index.data(textRole).toString();
    const QString text = own.isEmpty() ? index.data(Qt::DisplayRole).toString() : own;
    // A row without level data gives 0 and is painted as level 0.
    const int level = index.data(levelRole).toInt();
    const QString icon =
        iconPath(level, index.data(enabledRole).toBool(), index.data(expandedRole).toBool());
    if (level == 1) {
        // The icon covers 30 to 45 from the left edge, so text at 48 clears it by two pixels.
        painter->drawText(QRect(QPoint(rect.left() + 48, rect.top()), rect.bottomRight()),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
    } else if (level == 0) {
        painter->drawText(
            QRect(QPoint(rect.left() + 10, rect.top()), QPoint(rect.right() - 30, rect.bottom())),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (!icon.isEmpty())
        QIcon(icon).paint(painter, iconRect(rect, level), Qt::AlignCenter, QIcon::Normal,
                          QIcon::Off);
    painter->restore();
}

QSize CustomListWidgetDelegate::sizeHint(const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    return QSize(option.rect.width(), 36);
}
