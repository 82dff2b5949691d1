#pragma once
// A drop onto an object list as the toolkit delivers one: the drag enters
// and moves over the list's viewport, then drops there. The toolkit sends
// the drop only to the widget that accepted the entering drag.

#include "ui/objects/CustomListWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace objecttest {

// The data the list's own drag carries for the row `source`.
inline void dropRow(CustomListWidget& list, int source, const QPoint& at)
{
    QMimeData data;
    data.setText(QString());
    QListWidgetItem* item = list.item(source);
    data.setData("application/x-item-type",
                 QByteArray::number(item ? item->data(CustomListWidget::kTypeRole).toInt()
                                         : int(CustomListWidget::LayerRow)));
    data.setData("application/x-source-row", QByteArray::number(source));
    QWidget* viewport = list.viewport();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

} // namespace objecttest
