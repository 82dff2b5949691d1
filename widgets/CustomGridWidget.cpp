#include "widgets/CustomGridWidget.h"

#include "widgets/ImageCardSizing.h"

#include <QDebug>
#include <QGridLayout>

#include <algorithm>

CustomGridWidget::CustomGridWidget(QWidget* parent, int columnCount)
    : QWidget(parent), m_layout(new QGridLayout(this)),
      // Rows and columns are found by dividing by it.
      m_columnCount(std::max(columnCount, 1))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

CustomGridWidget::~CustomGridWidget()
{
    // The base destructor deletes the widgets after the list is gone.
    for (QWidget* widget : qAsConst(m_widgets))
        disconnect(widget, &QObject::destroyed, this, &CustomGridWidget::__forgetWidget);
}

void CustomGridWidget::setColumnCount(int columnCount)
{
    if (columnCount < 1 || columnCount == m_columnCount)
        return;
    m_columnCount = columnCount;
    __rearrangeItems();
}

void CustomGridWidget::appendWidget(QWidget* widget)
{
    if (!widget)
        return;
    __watch(widget);
    m_widgets.append(widget);
    __rearrangeItems();
}

void CustomGridWidget::insertWidget(int index, QWidget* widget)
{
    if (!widget)
        return;
    if (index < 0 || index > m_widgets.size())
        index = m_widgets.size();
    __watch(widget);
    m_widgets.insert(index, widget);
    __rearrangeItems();
}

void CustomGridWidget::prependWidget(QWidget* widget)
{
    if (!widget)
        return;
    __watch(widget);
    m_widgets.prepend(widget);
    __rearrangeItems();
}

void CustomGridWidget::removeWidget(QWidget* widget)
{
    m_widgets.removeOne(widget);
    if (widget) {
        if (!m_widgets.contains(widget))
            disconnect(widget, &QObject::destroyed, this, &CustomGridWidget::__forgetWidget);
        widget->setParent(nullptr);
    }
    __rearrangeItems();
}

void CustomGridWidget::clear()
{
    const QList<QWidget*> widgets = m_widgets;
    m_widgets.clear();
    qDeleteAll(widgets);
    __rearrangeItems();
}

void CustomGridWidget::setLayoutContentsMargins(int left, int top, int right, int bottom)
{
    m_layout->setContentsMargins(left, top, right, bottom);
}

void CustomGridWidget::setLayoutHorizontalSpacing(int spacing)
{
    m_layout->setHorizontalSpacing(spacing);
}

void CustomGridWidget::setLayoutVerticalSpacing(int spacing)
{
    m_layout->setVerticalSpacing(spacing);
}

QSize CustomGridWidget::sizeHint() const
{
    const QSize hint =
        ImageCardSizing::gridSizeHint(m_widgets, m_columnCount, m_layout->contentsMargins(),
                                      m_layout->horizontalSpacing(), m_layout->verticalSpacing());
    qDebug() << "sizeHint" << hint.width() << hint.height();
    return hint;
}

void CustomGridWidget::__watch(QWidget* widget)
{
    // The list would otherwise keep a dangling pointer that the next
    // rearrangement hands to the layout.
    connect(widget, &QObject::destroyed, this, &CustomGridWidget::__forgetWidget,
            Qt::UniqueConnection);
}

void CustomGridWidget::__forgetWidget(QObject* widget)
{
    // Only the address is compared: the widget part is already gone.
    m_widgets.erase(
        std::remove_if(m_widgets.begin(), m_widgets.end(),
                       [widget](QWidget* w) { return static_cast<QObject*>(w) == widget; }),
        m_widgets.end());
}

void CustomGridWidget::__rearrangeItems()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        // A widget that stays keeps its parent: taken out and put back, it
        // and all it holds would be polished by the style sheet again, every
        // card at every append.
        if (QWidget* widget = item->widget(); widget && !m_widgets.contains(widget))
            widget->setParent(nullptr);
        delete item;
    }
    for (int i = 0; i < m_widgets.size(); ++i)
        m_layout->addWidget(m_widgets.at(i), i / m_columnCount, i % m_columnCount);
    for (int column = 0; column < m_columnCount; ++column)
        m_layout->setColumnStretch(column, 0);
    for (int row = 0; row <= (m_widgets.size() - 1) / m_columnCount; ++row)
        m_layout->setRowStretch(row, 0);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    updateGeometry();
}
