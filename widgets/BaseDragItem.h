#pragma once
// A row widget for BaseDragDropListWidget: only a press on its handle strip
// (the top 20 pixels unless a subclass says otherwise) starts a drag;
// presses elsewhere stop at the row. Hovering the strip highlights it.

#include <QWidget>

class QListWidget;
class QListWidgetItem;

class BaseDragItem : public QWidget
{
    Q_OBJECT
public:
    explicit BaseDragItem(QWidget* parent = nullptr);

    void setListWidgetItem(QListWidgetItem* item);
    QListWidgetItem* listWidgetItem() const;
    void setDraggable(bool draggable);
    bool isDraggable() const;
    QListWidget* listWidget() const;
    virtual QRect defineDragArea();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_draggable = true;
    bool m_handleHovered = false;
    QListWidgetItem* m_item = nullptr;
};
