#pragma once
// Moving a dialog by dragging its body with the left button, and the white
// rounded body the operation-details dialogs paint. The dialog forwards its
// mouse events here and then to its base class.

class QDialog;
class QMouseEvent;
class QWidget;

#include <QPoint>

class DialogDragMove
{
public:
    void press(QDialog& dialog, QMouseEvent* event);
    void move(QDialog& dialog, QMouseEvent* event);
    void release(QMouseEvent* event);
    bool isDragging() const { return dragging; }

    // A white rounded rectangle inset by the shadow margin.
    static void paintRoundedBody(QWidget& widget);

private:
    QPoint offset;
    bool dragging = false;
};
