/*
 * Extends the toolkit's combo box with its own popup geometry and delayed tool tips. Hover events
 * reach __hoverAt by two ways: event handles the box itself, eventFilter the popup list, its
 * viewport and the line edit. __hoverAt compares the text's width with the room and either stores
 * text and position and starts the timer, or cancels; showDelayedToolTip shows what was stored.
 * The line edit comes and goes with setEditable, so its filter is installed again there.
 */
#include "widgets/CusComboBox.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr Qt::WindowFlags popupWindowFlags =
    Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;

// Height of one popup row by the number of rows shown: fewer rows get
// taller ones, so a short list does not look cramped.
int popupRowHeight(int rows)
{
    // Zero rows fall into the 50 pixel case.
    if (rows == 1)
        return 60;
    return rows < 4 ? 50 : 45;
}

bool isLeave(const QEvent* event)
{
    return event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave;
}

} // namespace

CusComboBox::CusComboBox(QWidget* parent) : QComboBox(parent)
{
    auto* list = new QListView;
    // The box takes ownership of the list and places it in its popup container, so list->window()
    // below is asked after this call.
    setView(list);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (QWidget* window = list->window()) {
        window->setWindowFlags(popupWindowFlags);
        window->setAttribute(Qt::WA_TranslucentBackground);
    }
    setFocusPolicy(Qt::StrongFocus);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CusComboBox::updateToolTip);

    m_toolTipTimer = new QTimer(this);
    m_toolTipTimer->setSingleShot(true);
    m_toolTipTimer->setInterval(500);
    connect(m_toolTipTimer, &QTimer::timeout, this, &CusComboBox::showDelayedToolTip);

    // Hover tracking everywhere the tool-tip rule looks.
    setAttribute(Qt::WA_Hover);
    list->setAttribute(Qt::WA_Hover);
    list->viewport()->setAttribute(Qt::WA_Hover);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    if (lineEdit())
        __installEditFilter();
}

void CusComboBox::__installEditFilter()
{
    lineEdit()->setAttribute(Qt::WA_Hover);
    // Installing the same filter again does not make events arrive twice, so repeated calls do no
    // harm.
    lineEdit()->installEventFilter(this);
}

void CusComboBox::setShowPopupOnClickInEditable(bool show)
{
    if (show == m_showPopupOnClick)
        return;
    m_showPopupOnClick = show;
    if (!lineEdit())
        return;
    if (show)
        __installEditFilter();
    else
        lineEdit()->removeEventFilter(this);
}

bool CusComboBox::showPopupOnClickInEditable() const
{
    return m_showPopupOnClick;
}

void CusComboBox::setEditable(bool editable)
{
    // The base creates or deletes the line edit here, so the filter and connection can be set up
    // only afterwards.
    QComboBox::setEditable(editable);
    if (editable && lineEdit()) {
        __installEditFilter();
        // Calling setEditable(true) again keeps the same line edit; the unique connection then
        // prevents a second one.
        connect(lineEdit(), &QLineEdit::textChanged, this, &CusComboBox::updateToolTip,
                Qt::UniqueConnection);
    }
    updateToolTip();
}

void CusComboBox::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    if (!enabled || !view())
        return;
    // Polish the popup again: a style sheet rule for the enabled state may
    // not reach a view that was laid out while disabled. The view keeps the
    // style it follows: one set on it would outlive a replaced application
    // style.
    QAbstractItemView* list = view();
    list->style()->unpolish(list);
    list->style()->polish(list);
    const QRect geometry = list->geometry();
    // One pixel taller and back again: setting an unchanged geometry would do nothing, while this
    // makes the view lay itself out anew.
    list->setGeometry(geometry.adjusted(0, 0, 0, 1));
    list->setGeometry(geometry);
    list->update();
}

void CusComboBox::addItem(const QString& text, const QVariant& userData)
{
    // Inserting at count() appends. The class's own addItem and insertItem overloads hide the
    // base's, hence the qualified call.
    QComboBox::insertItem(count(), QIcon(), text, userData);
}

void CusComboBox::addItem(const QIcon& icon, const QString& text, const QVariant& userData)
{
    QComboBox::insertItem(count(), icon, text, userData);
}

void CusComboBox::addItems(const QStringList& texts)
{
    QComboBox::insertItems(count(), texts);
}

void CusComboBox::insertItem(int index, const QString& text, const QVariant& userData)
{
    QComboBox::insertItem(index, QIcon(), text, userData);
}

void CusComboBox::insertItem(int index, const QIcon& icon, const QString& text,
                             const QVariant& userData)
{
    QComboBox::insertItem(index, icon, text, userData);
}

void CusComboBox::insertItems(int index, const QStringList& texts)
{
    QComboBox::insertItems(index, texts);
}

// Sets the list's height before the base opens the popup, then corrects the popup window's flags,
// place and width, which the base has chosen by its own rules.
void CusComboBox::showPopup()
{
    if (auto* list = qobject_cast<QListView*>(view())) {
        const int rows = std::min(count(), maxVisibleItems());
        // Three rows give 3 x 50 = 150 pixels and ten give 10 x 45 = 450. An empty box still gets
        // one row's height, 50.
        list->setFixedHeight(popupRowHeight(rows) * std::max(rows, 1));
    }
    QComboBox::showPopup();
    QWidget* window = view()->window();
    // If the view were not in a window of its own, the lines below would move and resize the
    // window that holds the box.
    if (!window || window == this->window())
        return;
    // Changing window flags hides a window, so its visibility is read before and restored after.
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(popupWindowFlags);
    window->setAttribute(Qt::WA_TranslucentBackground);
    if (wasVisible)
        window->show();
    window->move(mapToGlobal(QPoint(0, height())));
    window->setFixedWidth(width());
    view()->updateGeometry();
    view()->adjustSize();
}

void CusComboBox::updateToolTip()
{
    // Clears the toolkit's tips on box and line edit, so that the delayed tip is the one shown.
    setToolTip(QString());
    if (isEditable() && lineEdit())
        lineEdit()->setToolTip(QString());
}

void CusComboBox::updateAllItemsToolTip()
{
}

void CusComboBox::showDelayedToolTip()
{
    // Nothing has been stored until a too wide text was hovered, and this slot can be called from
    // outside.
    if (m_pendingText.isEmpty())
        return;
    // Entry texts come from files (cutter and project names): a text that
    // looks like markup is shown as typed, never rendered.
    const QString shown = Qt::mightBeRichText(m_pendingText)
                              ? Qt::convertFromPlainText(m_pendingText, Qt::WhiteSpaceNoWrap)
                              : m_pendingText;
    QToolTip::showText(m_pendingPos, shown, nullptr);
}

void CusComboBox::hideToolTip()
{
    // An empty text makes QToolTip hide the tip now showing.
    QToolTip::showText(QPoint(), QString());
}

void CusComboBox::__cancelToolTip()
{
    // Stopping the timer keeps a waiting tip from appearing after the pointer has left. The stored
    // text stays, so pendingToolTipText still returns the last one.
    m_toolTipTimer->stop();
    hideToolTip();
}

void CusComboBox::__hoverAt(QWidget* source, const QPoint& local, const QString& text,
                            const QFont& font, int limit)
{
    if (text.isEmpty()) {
        __cancelToolTip();
        return;
    }
    // With a limit of 120, a text 121 pixels wide starts the timer, while one of exactly 120 fits
    // and cancels.
    if (QFontMetrics(font).horizontalAdvance(text) > limit) {
        m_pendingText = text;
        m_pendingPos = source->mapToGlobal(local) - QPoint(0, 20);
        // Starting a running timer restarts it, so the tip waits until the pointer has rested for
        // the whole interval.
        m_toolTipTimer->start();
    } else {
        __cancelToolTip();
    }
}

bool CusComboBox::event(QEvent* event)
{
    // Swallowed, so the toolkit does not show a tip of its own.
    if (event->type() == QEvent::ToolTip)
        return true;
    if (event->type() == QEvent::HoverMove) {
        const QPoint at = static_cast<QHoverEvent*>(event)->pos();
        __hoverAt(this, at, currentText(), font(), width() - 30);
    } else if (isLeave(event)) {
        __cancelToolTip();
    }
    // Hover events go on to the base, which needs them for its own hover drawing.
    return QComboBox::event(event);
}

bool CusComboBox::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = view();
    const bool onView = watched == list;
    const bool onViewport = list && watched == list->viewport();
    QLineEdit* edit = lineEdit();
    const bool onEdit = edit && watched == edit;
    // Other watched objects belong to the base class's own filtering.
    if (!onView && !onViewport && !onEdit)
        return QComboBox::eventFilter(watched, event);

    if (event->type() == QEvent::ToolTip)
        return true;
    if (isLeave(event)) {
        __cancelToolTip();
        return false;
    }
    if (event->type() == QEvent::HoverMove) {
        QPoint at = static_cast<QHoverEvent*>(event)->pos();
        if (onEdit) {
            __hoverAt(edit, at, edit->text(), edit->font(), edit->width() - 4);
            return false;
        }
        // indexAt expects viewport coordinates, but an event sent to the list carries the list's
        // own; unmapped, a frame or margin would shift the hit.
        if (onView)
            at = list->viewport()->mapFrom(list, at);
        const QModelIndex index = list->indexAt(at);
        // The pointer is beside or below the rows, so a tip for the previous row must go.
        if (!index.isValid()) {
            __cancelToolTip();
            return false;
        }
        __hoverAt(list->viewport(), at, itemText(index.row()), list->font(),
                  list->viewport()->width() - 10);
        return false;
    }
    if (onEdit && event->type() == QEvent::MouseButtonPress) {
        qDebug() << "eventFilter"
                 << "m_showPopupOnClick:" << (m_popupToggle ? "true" : "false");
        if (m_popupToggle) {
            m_popupToggle = false;
            hidePopup();
        } else {
            m_popupToggle = true;
            showPopup();
        }
        // Consumed, so this press does not reach the line edit and moves no cursor there.
        return true;
    }
    return false;
}

void CusComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void CusComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    updateToolTip();
}

void CusComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    updateToolTip();
}
