#pragma once
// Which selection popup a choose-objects button gets: the card type it
// uses for an operation, the layout the object selection card shows for a
// card type, and the popup itself.

#include "ui/objects/CurrentCard.h"

class Paths;
class QWidget;
class SelectObjectPopupBase;

class SelectObjectPopupFactory
{
public:
    // A card type once set stays; 0 is derived from the operation's kind.
    static CurrentCard resolveCardType(Paths* path, CurrentCard card);
    // The layout of the object selection card: 1 plain, 2 finishing, 3 and
    // 4 the hole panels, 12 to 14 the 2D scheme panels.
    static CurrentCard resolveDisplayCardType(CurrentCard card);
    // A new hidden popup; the caller owns it. Never null.
    static SelectObjectPopupBase* create(Paths* path, CurrentCard card, QWidget* parent);
};
