/*
 * Keeps the full text apart from the displayed one and shortens it anew whenever the text or the
 * label's size changes.
 */
#include "widgets/TooltipLabel.h"

#include <QFontMetrics>

TooltipLabel::TooltipLabel(QWidget* parent) : QLabel(parent)
{
}

TooltipLabel::TooltipLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_fullText(text)
{
    updateDisplayText();
}

void TooltipLabel::setText(const QString& text)
{
    m_fullText = text;
    updateDisplayText();
}

void TooltipLabel::updateDisplayText()
{
    const QString shown = QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, width());
    // The base setter, since this class's own would overwrite the full text and call back here
    // without end.
    QLabel::setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

void TooltipLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateDisplayText();
}
