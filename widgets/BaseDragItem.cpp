/*
 * Sorts mouse presses on a list row by place: a left press in the handle strip of a draggable row
 * selects the row and goes on to the list, while other presses end here. The strip comes from
 * defineDragArea, which serves the press test, the hover test and the painting, so an override
 * moves all three together. The row finds its list through the item given to setListWidgetItem;
 * without one, a press selects nothing. Entering and leaving set a hover flag that paintEvent
 * reads.
 */
#include "widgets/BaseDragItem.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

BaseDragItem::BaseDragItem(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BaseDragItem::setListWidgetItem(QListWidgetItem* item)
{
    m_item = item;
}

QListWidgetItem* BaseDragItem::listWidgetItem() const
{
    return m_item;
}

void BaseDragItem::setDraggable(bool draggable)
{
    m_draggable = draggable;
}

bool BaseDragItem::isDraggable() const
{
    return m_draggable;
}

// Asks the item first. An item not yet in a list answers null, so the parents are searched; a row
// set as an item widget sits under the list's viewport, one level below the list.
QListWidget* BaseDragItem::listWidget() const
{
    if (!m_item)
        return nullptr;
    if (QListWidget* list = m_item->listWidget())
        return list;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* list = qobject_cast<QListWidget*>(w))
            return list;
    }
    return nullptr;
}

QRect BaseDragItem::defineDragArea()
{
    return QRect(0, 0, width(), 20);
}

void BaseDragItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_draggable &&
        defineDragArea().contains(event->pos())) {
        if (QListWidget* list = listWidget())
            list->setCurrentItem(m_item);
        event->accept();
        // The base ignores the press, so it travels on to the list, which
        // selects the row and starts the drag once the mouse moves.
        QWidget::mousePressEvent(event);
        return;
    }
    // Accepting stops the press here, so the list neither selects the row nor begins a drag.
    event->accept();
}

void BaseDragItem::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void BaseDragItem::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    // Where the pointer came in, as the event says: the display's pointer
    // may already be elsewhere when the event is handled.
    const auto* enter = dynamic_cast<const QEnterEvent*>(event);
    if (enter && defineDragArea().contains(enter->pos())) {
        m_handleHovered = true;
        update(defineDragArea());
    }
}

void BaseDragItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Repaints just the strip, and just when it was lit.
    if (m_handleHovered) {
        m_handleHovered = false;
        update(defineDragArea());
    }
}

void BaseDragItem::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_handleHovered)
        return;
    const QRect strip = defineDragArea();
    QPainter painter(this);
    // An alpha of 150 lets the row's background show through the highlight.
    painter.fillRect(strip, QColor(255, 200, 200, 150));
    painter.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(strip);
    painter.setPen(Qt::green);
    QFont font = painter.font();
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(strip, Qt::AlignCenter, QString::fromUtf8("可拖拽区域"));
}
