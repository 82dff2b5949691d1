/*
 * Paints a badge over an ordinary push button. The setters store state and ask for a repaint;
 * paintEvent lets the button draw itself first, then calls drawBadge, which picks the dot or the
 * counted circle from the stored count.
 */
#include "widgets/TooltipButton.h"

#include <QPainter>

TooltipButton::TooltipButton(QWidget* parent) : QPushButton(parent)
{
}

TooltipButton::TooltipButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
}

void TooltipButton::setBadgeVisible(bool visible)
{
    m_badgeVisible = visible;
    update();
}

bool TooltipButton::isBadgeVisible() const
{
    return m_badgeVisible;
}

void TooltipButton::setBadgeCount(int count)
{
    m_badgeCount = count;
    // Overrides an earlier setBadgeVisible, so showing the dot takes setBadgeVisible(true) after a
    // count of 0 or less.
    m_badgeVisible = count > 0;
    update();
}

int TooltipButton::badgeCount() const
{
    return m_badgeCount;
}

void TooltipButton::setBadgeColor(const QColor& color)
{
    m_badgeColor = color;
    update();
}

QColor TooltipButton::badgeColor() const
{
    return m_badgeColor;
}

void TooltipButton::drawBadge(QPainter& painter)
{
    const int w = width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_badgeColor);
    if (m_badgeCount <= 0) {
        const int r = m_badgeRadius;
        // With radius 3 on a button 100 wide, the dot is 6 pixels across and starts at x = 85, y =
        // 9.
        painter.drawEllipse(QRect(w - 5 * r, 3 * r, 2 * r, 2 * r));
        return;
    }
    const bool small = m_badgeCount < 100;
    const QString text = small ? QString::number(m_badgeCount) : QStringLiteral("99+");
    // The wider text needs more room: 5 gets a circle 16 pixels across, 150 one of 20.
    m_badgeRadius = small ? 8 : 10;
    const int r = m_badgeRadius;
    const QRect square(w - 2 * r, 0, 2 * r, 2 * r);
    painter.drawEllipse(square);
    QFont font = painter.font();
    font.setBold(true);
    font.setWeight(75);
    font.setPointSize(int(r * 0.6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, text);
}

void TooltipButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_badgeVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBadge(painter);
}
