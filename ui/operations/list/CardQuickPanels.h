#pragma once
// The quick settings of an operation card: twelve panels of a few fields
// each, in a fixed order in the card's body, of which loading shows those
// of the operation's kind (none for some kinds). A panel is made the first
// time the card loads a kind that shows it: most cards only ever show one
// or two, and the number fields are the dearest part of a card to build.
// The panels are children of the body; this class orders, makes, shows and
// measures them.

#include "ui/operations/list/CardQuickPanel.h"

#include <vector>

class Paths;
class QVBoxLayout;

class CardQuickPanels
{
public:
    // The panels go into `layout` from position `at` on, in their order.
    CardQuickPanels(QWidget* body, QVBoxLayout* layout, int at, CardQuickPanel::Hooks hooks);

    // Hides every panel, then shows and fills those of the operation's kind.
    void load(Paths* path);
    // Lets the panels adjust their heights before the card adds them up.
    void fitHeights();
    // What the hidden panels add to a sum of every body widget's height and
    // one spacing each.
    int hiddenHeight(int spacing) const;

    // The panels made so far, in their order.
    std::vector<CardQuickPanel*> made() const;

private:
    CardQuickPanel* panelAt(std::size_t slot);

    QWidget* body = nullptr;
    QVBoxLayout* layout = nullptr;
    int first = 0;
    CardQuickPanel::Hooks hooks;
    // One entry per panel of the table, null until made.
    std::vector<CardQuickPanel*> panels;
};
