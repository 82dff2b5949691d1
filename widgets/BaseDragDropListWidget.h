#pragma once
// A vertical list of row widgets that the user reorders by dragging. While
// a row is dragged over the list, the list draws its own drop line where
// the row will land; the toolkit's indicator is off. Only drags from the
// list itself are accepted (internal move).

#include <QListWidget>

class BaseDragDropListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit BaseDragDropListWidget(QWidget* parent = nullptr);

    void setDragEnabled(bool enabled);
    bool isDragEnabled() const;
    void addCustomItem(QWidget* widget);
    // The current drop line; null when none is drawn.
    QRect dropLineRect() const { return m_dropLine; }

public slots:
    void sltChangeItemHeight(QSize changSize);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    QStringList mimeTypes() const override;
    bool dropMimeData(int index, const QMimeData* data, Qt::DropAction action) override;
    Qt::DropActions supportedDropActions() const override;
    void updateGeometries() override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void __updateDropLineRect(const QPoint& pos);

    QRect m_dropLine;
};
