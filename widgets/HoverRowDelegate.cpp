/*
 * Left-aligns cells and adds the hover state to those in the hovered row.
 */
#include "widgets/HoverRowDelegate.h"

HoverRowDelegate::HoverRowDelegate(QObject* parent, const int* hoveredRow)
    : QStyledItemDelegate(parent), m_hoveredRow(hoveredRow)
{
}

void HoverRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Only the row is compared, so all its columns are marked.
    if (m_hoveredRow && *m_hoveredRow == index.row())
        option->state |= QStyle::State_MouseOver;
}
