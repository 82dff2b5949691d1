/*
 * Keeps the grab point between press and release so the dialog follows the cursor, and paints the
 * dialog's body.
 */
#include "ui/jobsetup/DialogDragMove.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>

void DialogDragMove::press(QDialog& dialog, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Measured from the frame's corner because QWidget::move places the frame: pressed at (510,
    // 320) with the frame at (500, 300), the offset is (10, 20).
    offset = event->globalPos() - dialog.frameGeometry().topLeft();
    dragging = true;
    event->accept();
}

void DialogDragMove::move(QDialog& dialog, QMouseEvent* event)
{
    if (!dragging || !(event->buttons() & Qt::LeftButton))
        return;
    dialog.move(event->globalPos() - offset);
    event->accept();
}

void DialogDragMove::release(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = false;
    event->accept();
}

void DialogDragMove::paintRoundedBody(QWidget& widget)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Leaves 5 px at the left and top but 3 px at the right and bottom: a width of 100 is painted
    // from 5 to 97.
    painter.drawRoundedRect(QRectF(5, 5, widget.width() - 8, widget.height() - 8), 8, 8);
}
