/*
 * Keeps a child label at the right edge of a line edit and reserves that strip as a text margin. A
 * new unit text and a resize both end in updateLabelPosition, which works from the label's current
 * width.
 */
#include "widgets/UnitLineEdit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

UnitLineEdit::UnitLineEdit(QWidget* parent) : QLineEdit(parent)
{
    m_unitLabel = new QLabel(QStringLiteral("mm"), this);
    m_unitLabel->setAlignment(Qt::AlignCenter);
    setUnitText(QStringLiteral("mm"));
}

void UnitLineEdit::setUnitText(const QString& text)
{
    if (!m_unitLabel)
        return;
    m_unitLabel->setText(text);
    // Set before the placement below, which reads this width.
    m_unitLabel->setFixedWidth(QFontMetrics(font()).horizontalAdvance(text) + 12);
    updateLabelPosition();
}

QString UnitLineEdit::unitText() const
{
    return m_unitLabel ? m_unitLabel->text() : QString();
}

void UnitLineEdit::updateLabelPosition()
{
    if (!m_unitLabel)
        return;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_unitLabel->move(width() - m_unitLabel->width() - frame, frame);
    m_unitLabel->setFixedHeight(height() - 2 * frame);
    // At width 200, label 30 and frame 2, the label starts at 168 and the margin is 32.
    setTextMargins(0, 0, m_unitLabel->width() + frame, 0);
}

void UnitLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    updateLabelPosition();
}
