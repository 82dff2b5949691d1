#pragma once
// What the connected machine's model decides on the control panel: the
// assist switch rows of the direct-run page and the quick-move menu's
// "Anchor2" entry. Pure, tested without a window.

#include <QStringList>

struct PanelModelControls
{
    QStringList visibleRows; // object names of the switch rows shown
    QStringList hiddenRows;
    bool anchor2 = true;
};

PanelModelControls panelModelControls(int modelIndex);
