/*
 * Draws a table header by hand, with a check box in the first section and a sort arrow in each
 * section. Presses on the box are kept from the base class, so they toggle the box without acting
 * as a click on the column. The check state and the sort state are only stored and painted here;
 * the owner sets them and reacts to checkBoxClicked().
 */
#include "ui/device/storage/CheckBoxHeaderView.h"

#include <QMouseEvent>
#include <QPainter>

CheckBoxHeaderView::CheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent), m_checkedIcon(QStringLiteral(":/images/chkChecked.svg")),
      m_uncheckedIcon(QStringLiteral(":/images/chkUnChecked.svg")),
      m_disabledIcon(QStringLiteral(":/images/chkDisabled.svg")),
      m_blankIcon(QStringLiteral(":/images/blank.svg")),
      m_unsortedIcon(QStringLiteral(":/images/arrow_down.svg")),
      m_ascendingIcon(QStringLiteral(":/images/arrow_up.svg")),
      m_descendingIcon(QStringLiteral(":/images/arrow_down.svg"))
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(true);
    setStretchLastSection(false);
}

// Does not emit checkBoxClicked(), so the owner can match the box to its rows without starting a
// loop.
void CheckBoxHeaderView::setChecked(bool checked)
{
    m_checked = checked;
    viewport()->update();
}

void CheckBoxHeaderView::setCheckBoxDisabled(bool disabled)
{
    if (disabled == m_checkBoxDisabled)
        return;
    m_checkBoxDisabled = disabled;
    repaintSection0();
}

void CheckBoxHeaderView::setSortState(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    viewport()->update();
}

QRect CheckBoxHeaderView::checkBoxRect(const QRect& r) const
{
    // Centres a 20 pixel box vertically. QRect's bottom is top + height - 1, hence 19: a 40 pixel
    // section from 0 to 39 gives (39 - 19) / 2 = 10, leaving 10 pixels above and below.
    return {r.left() + 4, r.top() + (r.bottom() - r.top() - 19) / 2, 20, 20};
}

QRect CheckBoxHeaderView::sectionCheckBoxRect() const
{
    // Uses the viewport position, so the hit area follows scrolling and a moved column.
    return checkBoxRect(QRect(sectionViewportPosition(0), 0, sectionSize(0), height()));
}

void CheckBoxHeaderView::repaintSection0()
{
    viewport()->update(QRect(sectionViewportPosition(0), 0, sectionSize(0), height()));
}

void CheckBoxHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (!m_checkBoxDisabled) {
        const int along = orientation() == Qt::Horizontal ? event->pos().x() : event->pos().y();
        // A press on the box ends here. Passed on, it would also start the header's own click or
        // move handling.
        if (logicalIndexAt(along) == 0 && sectionCheckBoxRect().contains(event->pos())) {
            m_checkBoxPressed = true;
            repaintSection0();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void CheckBoxHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_checkBoxDisabled || !m_checkBoxPressed) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    m_checkBoxPressed = false;
    // Toggles only if the mouse is still over the box, so dragging off it before release cancels
    // the click.
    if (sectionCheckBoxRect().contains(event->pos())) {
        m_checked = !m_checked;
        emit checkBoxClicked(m_checked);
    }
    repaintSection0();
}

void CheckBoxHeaderView::paintSection(QPainter* painter, const QRect& r, int logicalIndex) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                            QPainter::TextAntialiasing);
    painter->fillRect(r, Qt::white);
    QString title;
    if (logicalIndex == 0)
        title = tr("Name");
    else if (logicalIndex == 1)
        title = tr("DateModified");
    else if (logicalIndex == 2)
        title = tr("Size");
    painter->setFont(font());
    const int t = painter->fontMetrics().horizontalAdvance(title);
    int x = 0;
    if (logicalIndex == 0) {
        const QIcon& box =
            m_checkBoxDisabled ? m_blankIcon : (m_checked ? m_checkedIcon : m_uncheckedIcon);
        box.paint(painter, checkBoxRect(r), Qt::AlignCenter, QIcon::Normal, QIcon::On);
        // The box ends 24 pixels from the left edge; the title starts at 31, clear of it.
        x = r.left() + 23 + 8;
    } else if (logicalIndex == 1) {
        x = r.left() + 8;
    } else if (logicalIndex == 2) {
        // Centres title and arrow together, with 17 pixels set aside for the arrow. For a section
        // from 0 to 117 and a 60 pixel title, x is (117 - 60 - 17) / 2 = 20 and the arrow starts
        // at 82.
        x = r.left() + (r.right() - r.left() - t - 17) / 2;
    }
    painter->setPen(palette().color(QPalette::Current, QPalette::WindowText));
    painter->drawText(QRect(x, r.top(), t, r.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QIcon* indicator = &m_unsortedIcon;
    // A negative sort column means no sorting, and every section then keeps the unsorted icon.
    if (m_sortColumn >= 0 && m_sortColumn == logicalIndex)
        indicator = m_sortOrder == Qt::AscendingOrder ? &m_ascendingIcon : &m_descendingIcon;
    indicator->paint(painter, QRect(x + t + 2, r.top() + (r.bottom() - r.top() - 15) / 2, 16, 16),
                     Qt::AlignCenter, QIcon::Normal, QIcon::On);
    painter->restore();
}
