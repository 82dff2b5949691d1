/*
 * Painting either goes to QLineEdit unchanged or, when the text has to be cut, is done here with
 * the style's own panel and the shortened text. shownText makes that choice for both callers and
 * painting.
 */
#include "widgets/ElidingLineEdit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The horizontal room QLineEdit keeps between its contents rect and text.
constexpr int kLineEditTextMargin = 2;

} // namespace

ElidingLineEdit::ElidingLineEdit(QWidget* parent) : QLineEdit(parent)
{
}

bool ElidingLineEdit::showsAsLabel() const
{
    // Other echo modes are left out because the elided form is made from text() and would reveal a
    // masked entry.
    return isReadOnly() && !hasFocus() && echoMode() == QLineEdit::Normal;
}

QRect ElidingLineEdit::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    area = area.marginsRemoved(textMargins());
    // Matches the base class's inset, so the text does not shift sideways when focus switches
    // between the two ways of painting.
    return area.adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
}

QString ElidingLineEdit::shownText() const
{
    if (!showsAsLabel())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

void ElidingLineEdit::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(QPalette::Active, QPalette::Text));
    painter.setFont(font());
    painter.drawText(textArea(), int(alignment() | Qt::TextSingleLine), shown);
}
