/*
 * Creates the help bubble on the first hover, places it beside the icon, and hides it on leave,
 * hide or wheel. The bubble is a child of the window, so it does not follow the icon and has to be
 * hidden and deleted from here.
 */
#include "ui/device/connection/InfoTooltipIcon.h"

#include "widgets/BubbleTooltipWidget.h"

#include <QWheelEvent>

InfoTooltipIcon::InfoTooltipIcon(const QString& text, QWidget* parent) : QLabel(parent), text(text)
{
    setObjectName(QStringLiteral("label_info_tooltip_icon"));
    setFixedSize(16, 16);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    if (text.isEmpty())
        setVisible(false);
}

InfoTooltipIcon::~InfoTooltipIcon()
{
    // The bubble lives in the icon's window, not under the icon.
    if (bubble)
        bubble->deleteLater();
}

void InfoTooltipIcon::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    if (text.isEmpty())
        return;
    // The QPointer turns null if the window deletes the bubble first, and the next hover then
    // makes a new one.
    if (!bubble)
        bubble = new BubbleTooltipWidget(text, window());
    // The size must be settled before the move, as the height centres the bubble: 40 high, it
    // starts 20 above the icon's middle.
    bubble->adjustSize();
    QWidget* host = bubble->parentWidget();
    const QPoint rightMiddle = mapTo(host, QPoint(width(), height() / 2));
    bubble->move(rightMiddle.x() + 4, rightMiddle.y() - bubble->height() / 2);
    bubble->show();
    bubble->raise();
}

void InfoTooltipIcon::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    hideBubble();
}

void InfoTooltipIcon::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    // The bubble is not under the icon, so hiding the icon alone would leave it on the window.
    hideBubble();
}

void InfoTooltipIcon::wheelEvent(QWheelEvent* event)
{
    if (bubble && bubble->isVisible())
        hideBubble();
    // The page scrolls under the icon as anywhere else.
    event->ignore();
}

void InfoTooltipIcon::hideBubble()
{
    if (bubble)
        bubble->hide();
    setCursor(Qt::ArrowCursor);
    setCursor(Qt::PointingHandCursor);
}
