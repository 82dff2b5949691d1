/*
 * A translucent top-level window that dims the primary screen. The setters store colour, opacity
 * and mouse blocking; the first two also schedule a repaint, where paintEvent() combines them into
 * one fill.
 */
#include "widgets/OverlayWidget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

OverlayWidget::OverlayWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hide();
}

void OverlayWidget::showOverlay()
{
    // Read at each showing, so a changed primary screen or resolution is followed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    show();
    raise();
    activateWindow();
}

void OverlayWidget::hideOverlay()
{
    hide();
}

void OverlayWidget::setOverlayColor(const QColor& color)
{
    m_color = color;
    update();
}

void OverlayWidget::setOverlayOpacity(float opacity)
{
    m_opacity = std::clamp(opacity, 0.0f, 1.0f);
    update();
}

void OverlayWidget::setBlockMouseEvents(bool block)
{
    m_blockMouse = block;
    // The attribute is the inverse of m_blockMouse; change both together.
    setAttribute(Qt::WA_TransparentForMouseEvents, !block);
}

void OverlayWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_blockMouse)
        event->accept();
    else
        event->ignore();
}

void OverlayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    // The default opacity of 0.6 gives an alpha of 153.
    fill.setAlpha(int(m_opacity * 255));
    painter.fillRect(rect(), fill);
}
