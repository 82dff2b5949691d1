#pragma once
// The card of one drawer message: a close row, the picture beside a text
// view that may fold to two lines behind a "Show All" / "Collapse" toggle,
// and an optional link line. Built without parent.

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>

struct MessageCardParts
{
    QString text;
    QPixmap image;
    bool withLink = false;
    // Also the fold switch: only a card made as a window folds its text.
    bool asWindow = false;
};

QWidget* buildMessageCard(const MessageCardParts& parts);
QPushButton* cardCloseButton(QWidget* card);
QLabel* cardLinkLabel(QWidget* card);
// The toggle, none when the text does not fold.
QPushButton* cardToggleButton(QWidget* card);
