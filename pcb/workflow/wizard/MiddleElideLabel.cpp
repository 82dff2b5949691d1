/*
 * Keeps the full text in m_fullText and gives QLabel only a shortened copy, cut anew by
 * setFullText and by each resize, so text() can differ from fullText().
 */
#include "pcb/workflow/wizard/MiddleElideLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

MiddleElideLabel::MiddleElideLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void MiddleElideLabel::setFullText(const QString& text)
{
    m_fullText = text;
    __applyElidedText();
}

void MiddleElideLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    __applyElidedText();
}

void MiddleElideLabel::__applyElidedText()
{
    const int width = qMax(0, contentsRect().width());
    setText(QFontMetrics(font()).elidedText(m_fullText, Qt::ElideMiddle, width));
}
