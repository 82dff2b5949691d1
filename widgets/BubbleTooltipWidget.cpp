/*
 * Shows word-wrapped text over a painted bubble on a translucent window, whose shape is recomputed
 * from the current size at each paint.
 */
#include "widgets/BubbleTooltipWidget.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BubbleTooltipWidget::BubbleTooltipWidget(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    // The left margin is the arrow's 8 pixels plus the 10 used on the other sides.
    layout->setContentsMargins(18, 10, 10, 10);
    auto* label = new QLabel(text, this);
    label->setObjectName("label_bubble_tooltip_text");
    label->setWordWrap(true);
    label->setMaximumWidth(300);
    layout->addWidget(label);
}

// For 108 x 40 the body spans x 8 to 108, and the arrow runs from (8, 14) through its tip (0, 20)
// to (8, 26).
QPainterPath BubbleTooltipWidget::bubbleShape(const QSize& size)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(8, 0, size.width() - 8, size.height()), 6, 6);
    const double m = size.height() * 0.5;
    QPainterPath arrow;
    arrow.moveTo(8, m - 6);
    arrow.lineTo(0, m);
    arrow.lineTo(8, m + 6);
    body.addPath(arrow);
    // Merges body and arrow into one outline.
    return body.simplified();
}

void BubbleTooltipWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(bubbleShape(size()), QColor("#1D1F21"));
}
