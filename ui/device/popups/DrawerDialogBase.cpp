/*
 * Animates a frameless dialog open and shut by driving its height through the drawerHeight
 * property. openDrawer() measures the full height if that has not been done, collapses the window
 * and grows it; closeDrawer() shrinks it and then hides and accepts it. Escape and loss of
 * activation both lead to closeDrawer(), where m_closing keeps a second close from starting.
 */
#include "ui/device/popups/DrawerDialogBase.h"

#include <QColor>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

DrawerDialogBase::DrawerDialogBase(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DrawerDialogBase::initDrawerHeight()
{
    // Has to run while the height is still free: openDrawer() fixes it to 0, after which the full
    // size could no longer be measured.
    adjustSize();
    m_drawerHeight = height();
}

void DrawerDialogBase::setDrawerHeight(int h)
{
    setFixedHeight(h);
    // The position is null until the first opening; the window is then left where it is.
    if (!m_openPos.isNull())
        move(m_openPos);
}

void DrawerDialogBase::openDrawer(const QPoint& pos)
{
    if (m_drawerHeight <= 0)
        initDrawerHeight();
    m_closing = false;
    m_activeSinceOpen = false;
    m_openPos = pos;
    // The content keeps its height while the card grows instead of being
    // squeezed into the opening.
    if (QLayout* top = layout()) {
        for (int i = 0; i < top->count(); ++i)
            if (QWidget* widget = top->itemAt(i)->widget())
                widget->setMinimumHeight(widget->height());
    }
    // Collapsed before show(), so the card does not flash at full size ahead of the first
    // animation step.
    setFixedHeight(0);
    move(m_openPos);
    show();

    // The animation writes the property by name, so each step goes through setDrawerHeight(); the
    // name must match the Q_PROPERTY.
    auto* grow = new QPropertyAnimation(this, "drawerHeight");
    grow->setDuration(kOpenMs);
    grow->setStartValue(0);
    grow->setEndValue(m_drawerHeight);
    grow->setEasingCurve(QEasingCurve::OutCubic);
    grow->start(QAbstractAnimation::DeleteWhenStopped);

    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void DrawerDialogBase::closeDrawer()
{
    if (m_closing || !isVisible())
        return;
    m_closing = true;
    auto* shrink = new QPropertyAnimation(this, "drawerHeight");
    shrink->setDuration(kCloseMs);
    // Starts from the present height, so a close during the opening shrinks from there without a
    // jump. Qt stops the running animation when another starts on the same property.
    shrink->setStartValue(height());
    shrink->setEndValue(0);
    shrink->setEasingCurve(QEasingCurve::InQuad);
    connect(shrink, &QPropertyAnimation::finished, this, [this] {
        hide();
        emit sigDrawerClosed();
        accept();
        // Cleared last: hiding the window can itself bring a loss of activation, and the
        // closeDrawer() that follows from it must still return early.
        m_closing = false;
    });
    shrink->start(QAbstractAnimation::DeleteWhenStopped);
}

void DrawerDialogBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape, hiding the card at once without the shrinking or
    // sigDrawerClosed.
    if (event->key() == Qt::Key_Escape) {
        closeDrawer();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DrawerDialogBase::paintEvent(QPaintEvent*)
{
    if (height() < kMinPaintHeight)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // A margin of 5 pixels on each side stays transparent for the shadow: a window 186 high gets a
    // card 176 high. Below a height of 10 the rectangle would turn negative.
    card.addRoundedRect(QRectF(5, 5, width() - 10, height() - 10), 8, 8);
    painter.fillPath(card, Qt::white);
}

void DrawerDialogBase::changeEvent(QEvent* event)
{
    // Only a drawer that had the focus loses it: a late activation of the
    // window behind, left over from the previous popup, does not close a
    // drawer that is still opening.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            m_activeSinceOpen = true;
        else if (m_activeSinceOpen)
            closeDrawer();
    }
    QDialog::changeEvent(event);
}

void DrawerDialogBase::setCardShadow()
{
    // The widget takes ownership of the effect and deletes the one it had before.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 30));
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
}
