/*
 * Lists rows made of widgets that the user reorders by dragging, with a drop line of its own.
 * startDrag builds the drag and its picture; each accepted dragMoveEvent recomputes `m_dropLine`,
 * paintEvent draws it, and leaving or dropping clears it. The moving of rows is left to
 * QListWidget.
 */
#include "widgets/BaseDragDropListWidget.h"
#include "widgets/DragDropGeometry.h"

#include <QDebug>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

BaseDragDropListWidget::BaseDragDropListWidget(QWidget* parent) : QListWidget(parent)
{
    QListWidget::setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDefaultDropAction(Qt::MoveAction);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Switches dragging and dropping together. The base function is not virtual, so a call through a
// QListWidget pointer changes dragging alone.
void BaseDragDropListWidget::setDragEnabled(bool enabled)
{
    QListWidget::setDragEnabled(enabled);
    setAcceptDrops(enabled);
    setDropIndicatorShown(false);
}

bool BaseDragDropListWidget::isDragEnabled() const
{
    return dragEnabled();
}

void BaseDragDropListWidget::addCustomItem(QWidget* widget)
{
    if (!widget)
        return;
    auto* item = new QListWidgetItem;
    // The row takes the widget's current size, so the widget must be sized before it is added;
    // later resizes do not reach the hint.
    item->setSizeHint(widget->size());
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    insertItem(count(), item);
    // The item must already be in the list here, and the list takes ownership of the widget.
    setItemWidget(item, widget);
    updateGeometry();
    viewport()->update();
}

void BaseDragDropListWidget::sltChangeItemHeight(QSize changSize)
{
    qDebug() << "sltChangeItemHeight"
             << "changSize:" << changSize;
}

void BaseDragDropListWidget::startDrag(Qt::DropActions supportedActions)
{
    QListWidgetItem* item = currentItem();
    if (!item)
        return;
    auto* data = new QMimeData;
    data->setText(item->text());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (QWidget* row = itemWidget(item)) {
        const QRect visual = visualItemRect(item);
        const QPixmap pixmap =
            DragDropGeometry::dragPixmap(row, visual.size(), devicePixelRatioF());
        // The larger extent counts in each direction: a 200x40 row shown at 220x36 gives 220x40,
        // so the hot spot is (110, 20).
        const QSize size = row->size().expandedTo(visual.size());
        drag->setPixmap(pixmap);
        drag->setHotSpot(QPoint(size.width() / 2, size.height() / 2));
    }
    // Blocks until the drag ends. The result is not used, so no row is removed here.
    drag->exec(supportedActions);
}

QStringList BaseDragDropListWidget::mimeTypes() const
{
    // Must match the text startDrag puts in the drag, or the list would refuse its own rows.
    return {QStringLiteral("text/plain")};
}

bool BaseDragDropListWidget::dropMimeData(int index, const QMimeData* data, Qt::DropAction action)
{
    return QListWidget::dropMimeData(index, data, action);
}

Qt::DropActions BaseDragDropListWidget::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

void BaseDragDropListWidget::updateGeometries()
{
    QListWidget::updateGeometries();
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        verticalScrollBar()->setSingleStep(10);
}

void BaseDragDropListWidget::__updateDropLineRect(const QPoint& pos)
{
    QVector<QRect> rows;
    rows.reserve(count());
    // Visual rects shift with scrolling, so they are collected anew for each move, in the same
    // viewport coordinates as `pos`.
    for (int i = 0; i < count(); ++i)
        rows.append(visualItemRect(item(i)));
    m_dropLine = DragDropGeometry::dropLineRect(rows, spacing(), pos);
}

void BaseDragDropListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QListWidget::dragMoveEvent(event);
    // The base call settles acceptance, so it comes first; a refused position shows no line.
    if (event->isAccepted())
        __updateDropLineRect(event->pos());
    else
        m_dropLine = QRect();
    viewport()->update();
}

void BaseDragDropListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    QListWidget::dragLeaveEvent(event);
    m_dropLine = QRect();
    viewport()->update();
}

void BaseDragDropListWidget::dropEvent(QDropEvent* event)
{
    QListWidget::dropEvent(event);
    m_dropLine = QRect();
    viewport()->update();
}

void BaseDragDropListWidget::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_dropLine.isNull() || state() != QAbstractItemView::DraggingState)
        return;
    // A scroll area's paint event is for its viewport, so the painter opens there, not on `this`.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.drawLine(m_dropLine.topLeft(), m_dropLine.topRight());
}
