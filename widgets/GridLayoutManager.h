#pragma once
// Arranges equally sized cards in a grid inside a scroll area and picks the
// number of columns from the viewport's width, so the cards reflow when the
// window is resized. The owner calls updateLayout whenever the viewport or
// the page changes size, when the page is shown and after adding cards.
//
// The manager does not own the cards: once added to the grid they are
// children of the grid's parent widget; it deletes them only through
// removeWidget and clearLayout.

#include <QList>
#include <QObject>

class QGridLayout;
class QScrollArea;
class QWidget;

class GridLayoutManager : public QObject
{
    Q_OBJECT
public:
    GridLayoutManager(QGridLayout* layout, QObject* parent = nullptr);

    void setContainerWidget(QWidget* container);
    void setScrollArea(QScrollArea* area);
    void setAvailableWidth(int width);
    void setItemSize(int width, int height);
    void setSpacing(int spacing);
    void setContentsMargins(int left, int top, int right, int bottom);

    void addWidget(QWidget* widget);
    void removeWidget(QWidget* widget);
    void clearLayout();
    int widgetCount() const;

    void updateLayout();
    int preferredMinHostWidth() const;

    // The columns of the last layout; 0 when nothing is laid out.
    int columnCount() const { return m_columnCount; }

private:
    QScrollArea* __scrollArea() const;
    int __viewportWidth() const;
    int __contentPadding() const;
    int __usableWidth() const;
    int __calculateColumns() const;
    void __resetColumnConstraints(int columns);
    void __adjustWidgetSizes();

    QGridLayout* m_grid = nullptr;
    QWidget* m_container = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QList<QWidget*> m_widgets;
    int m_itemWidth = 310;
    int m_itemHeight = 270;
    int m_spacing = 16;
    int m_availableWidth = 0;
    int m_columnCount = 0;
    int m_laidOutCount = 0;
};
