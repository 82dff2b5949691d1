/*
 * Keeps the cards in order in m_widgets and deals them row by row into the grid. updateLayout does
 * the main work: it derives a column count from the usable width and rebuilds the grid when that
 * count or the number of cards differs from the last layout. addWidget and setAvailableWidth only
 * store their values, so the caller follows them with updateLayout; the setters for size, spacing
 * and margins call it themselves.
 */
#include "widgets/GridLayoutManager.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Empties the grid; the layout items go, the cards themselves stay.
void takeAllGridItems(QGridLayout* grid)
{
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;
}

int horizontalMargins(const QLayout* layout)
{
    const QMargins m = layout->contentsMargins();
    return m.left() + m.right();
}

} // namespace

// The layout must not be null; it is used here and later without a check.
GridLayoutManager::GridLayoutManager(QGridLayout* layout, QObject* parent)
    : QObject(parent), m_grid(layout)
{
    m_grid->setSpacing(m_spacing);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
}

// A null container is ignored and the earlier one kept, while setScrollArea accepts null and so
// returns to the search from the container.
void GridLayoutManager::setContainerWidget(QWidget* container)
{
    if (container)
        m_container = container;
}

void GridLayoutManager::setScrollArea(QScrollArea* area)
{
    m_scrollArea = area;
}

void GridLayoutManager::setAvailableWidth(int width)
{
    m_availableWidth = width;
}

void GridLayoutManager::setItemSize(int width, int height)
{
    m_itemWidth = width;
    m_itemHeight = height;
    __adjustWidgetSizes();
    updateLayout();
}

void GridLayoutManager::setSpacing(int spacing)
{
    m_spacing = spacing;
    m_grid->setSpacing(spacing);
    updateLayout();
}

void GridLayoutManager::setContentsMargins(int left, int top, int right, int bottom)
{
    m_grid->setContentsMargins(left, top, right, bottom);
    updateLayout();
}

void GridLayoutManager::addWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->setFixedSize(m_itemWidth, m_itemHeight);
    m_widgets.append(widget);
}

void GridLayoutManager::removeWidget(QWidget* widget)
{
    if (!widget)
        return;
    m_widgets.removeOne(widget);
    m_grid->removeWidget(widget);
    widget->setParent(nullptr);
    // Deferred, so a card whose own signal led here can finish its handler.
    widget->deleteLater();
    updateLayout();
}

void GridLayoutManager::clearLayout()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    m_widgets.clear();
    m_columnCount = 0;
    m_laidOutCount = 0;
}

int GridLayoutManager::widgetCount() const
{
    return m_widgets.size();
}

void GridLayoutManager::updateLayout()
{
    if (m_widgets.isEmpty()) {
        takeAllGridItems(m_grid);
        m_columnCount = 0;
        m_laidOutCount = 0;
        return;
    }
    const int columns = __calculateColumns();
    // There is no usable width yet: the current layout stays and a later call tries again.
    if (columns <= 0)
        return;
    // Resizes that leave the column count unchanged end here, which keeps dragging the window edge
    // cheap.
    if (columns == m_columnCount && m_widgets.size() == m_laidOutCount)
        return;

    QWidget* host = m_grid->parentWidget();
    // Holds back painting until the cards are placed, so no half-filled grid appears.
    if (host)
        host->setUpdatesEnabled(false);
    takeAllGridItems(m_grid);
    // With 3 columns, card 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1.
    for (int i = 0; i < m_widgets.size(); ++i)
        m_grid->addWidget(m_widgets[i], i / columns, i % columns, Qt::AlignHCenter | Qt::AlignTop);
    __resetColumnConstraints(columns);
    m_columnCount = columns;
    m_laidOutCount = m_widgets.size();
    if (host) {
        if (host->layout())
            host->layout()->setAlignment(m_grid, Qt::AlignHCenter | Qt::AlignTop);
        host->setUpdatesEnabled(true);
    }
}

// The width that fits one card: with the default size, no margins and no scroll area it is 310 +
// 20 = 330.
int GridLayoutManager::preferredMinHostWidth() const
{
    int width = m_itemWidth + __contentPadding();
    if (QScrollArea* area = __scrollArea())
        width += 2 * area->frameWidth() +
                 area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    else
        width += 20;
    return width;
}

QScrollArea* GridLayoutManager::__scrollArea() const
{
    if (m_scrollArea)
        return m_scrollArea;
    for (QWidget* w = m_container; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    }
    return nullptr;
}

int GridLayoutManager::__viewportWidth() const
{
    QScrollArea* area = __scrollArea();
    if (!area)
        return m_availableWidth;
    QWidget* viewport = area->viewport();
    if (!viewport)
        return 0;
    int width = viewport->width();
    QScrollBar* bar = area->verticalScrollBar();
    // Reserves room for a hidden scroll bar, so its appearing does not change the column count and
    // set off another reflow. With a 16 pixel bar, a viewport of 1000 counts as 984 either way.
    if (bar && !bar->isVisible())
        width -= area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    return width;
}

int GridLayoutManager::__contentPadding() const
{
    int padding = horizontalMargins(m_grid);
    if (m_container && m_container->layout())
        padding += horizontalMargins(m_container->layout());
    return padding;
}

int GridLayoutManager::__usableWidth() const
{
    return __viewportWidth() - __contentPadding();
}

int GridLayoutManager::__calculateColumns() const
{
    const int usable = __usableWidth();
    if (usable <= 0)
        return 0;
    const int step = m_itemWidth + m_spacing;
    if (step <= 0)
        return 1;
    // n cards need n widths and n - 1 gaps; adding one gap to the width makes this a plain
    // division. At 310 and 16, a width of 984 gives 1000 / 326 = 3 columns, which need 962. A
    // width below one card still gives 1.
    return std::max(1, (usable + m_spacing) / step);
}

void GridLayoutManager::__resetColumnConstraints(int columns)
{
    // The grid remembers settings of columns that are now empty. Going from 4 columns to 3, column
    // 3 must drop to 0 or it would still take up a card's width.
    const int last = std::max(columns, m_columnCount);
    for (int j = 0; j < last; ++j) {
        m_grid->setColumnStretch(j, 0);
        m_grid->setColumnMinimumWidth(j, j < columns ? m_itemWidth : 0);
    }
}

void GridLayoutManager::__adjustWidgetSizes()
{
    for (QWidget* w : m_widgets)
        w->setFixedSize(m_itemWidth, m_itemHeight);
}
