#pragma once
// The quick settings of an operation card: twelve panels of a few fields
// each, in a fixed order in the card's body, of which loading shows those
// of the operation's kind (none for some kinds). The panels are children of
// the body; this class only orders, shows and measures them.

#include "ui/operations/list/CardQuickPanel.h"

#include <vector>

class Paths;
class QVBoxLayout;

class CardQuickPanels
{
public:
    // Inserts the panels into `layout` from position `at` on.
    CardQuickPanels(QWidget* body, QVBoxLayout* layout, int at, const CardQuickPanel::Hooks& hooks);

    // Hides every panel, then shows and fills those of the operation's kind.
    void load(Paths* path);
    // Lets the panels adjust their heights before the card adds them up.
    void fitHeights();
    // What the hidden panels add to a sum of every body widget's height and
    // one spacing each.
    int hiddenHeight(int spacing) const;

    const std::vector<CardQuickPanel*>& panels() const { return all; }

private:
    std::vector<CardQuickPanel*> all;
};
