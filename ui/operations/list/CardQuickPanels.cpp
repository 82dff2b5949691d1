/*
 * Decides which quick-setting panels an operation card has and shows. A fixed table pairs each
 * factory with operation kinds, and a table row and its entry in the panel vector share one index,
 * the slot. Loading unbinds what was shown before, makes missing panels, prepares them and only
 * then shows and fills the matching ones.
 */
#include "ui/operations/list/CardQuickPanels.h"

#include "model/Paths.h"
#include "ui/operations/list/CardContourPanels.h"
#include "ui/operations/list/CardDepthPanels.h"
#include "ui/operations/list/CardLaserPanels.h"
#include "ui/operations/list/CardReliefPanels.h"
#include "ui/operations/list/CardSidePanels.h"

#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

using Make = CardQuickPanel* (*)(const CardQuickPanel::Hooks&, QWidget*);

// One table row. A kind may stand in several rows: 13 shows both the depth panel and the 2D
// chamfer panel.
struct PanelKind
{
    Make make;
    std::initializer_list<int> kinds;
};

// The panels in their order in the body, with the operation kinds that
// show each.
const PanelKind kPanelKinds[] = {
    {&makeVToolDepthPanel, {16}}, {&makeDepthPanel, {0, 1, 2, 9, 13}},
    {&makeLaserImagePanel, {3}},  {&makeLaserVectorPanel, {4}},
    {&makeChamfer2DPanel, {13}},  {&makeThread2DPanel, {9}},
    {&makeRelief3DPanel, {6}},    {&makePocket3DPanel, {7}},
    {&makeContour2DPanel, {1}},   {&makeContour3DPanel, {8}},
    {&makeChamfer3DPanel, {14}},  {&makeRotationReliefPanel, {11}},
};

bool shows(const PanelKind& panel, PathType kind)
{
    return std::find(panel.kinds.begin(), panel.kinds.end(), static_cast<int>(kind)) !=
           panel.kinds.end();
}

} // namespace

CardQuickPanels::CardQuickPanels(QWidget* parent, QVBoxLayout* into, int at,
                                 CardQuickPanel::Hooks panelHooks)
    : body(parent), layout(into), first(at), hooks(std::move(panelHooks)),
      panels(std::size(kPanelKinds), nullptr)
{
}

CardQuickPanel* CardQuickPanels::panelAt(std::size_t slot)
{
    if (!panels[slot]) {
        // Counts the panels already made in earlier slots to find the layout position. With slots
        // 0 and 3 made, slot 2 counts one and goes to first + 1, between them.
        const int before = static_cast<int>(
            std::count_if(panels.begin(), panels.begin() + static_cast<std::ptrdiff_t>(slot),
                          [](const CardQuickPanel* panel) { return panel != nullptr; }));
        CardQuickPanel* panel = kPanelKinds[slot].make(hooks, body);
        panel->hide();
        layout->insertWidget(first + before, panel);
        panels[slot] = panel;
        if (hooks.made)
            hooks.made(panel);
    }
    return panels[slot];
}

void CardQuickPanels::load(Paths* path)
{
    // Unbinding comes first, so a panel of the previous kind cannot write any more, even when the
    // new operation is null.
    for (CardQuickPanel* panel : made()) {
        panel->hide();
        panel->load(nullptr);
    }
    if (!path)
        return;
    const PathType kind = path->getType();
    // Missing panels are made before the next loop, so that new ones get prepareFor too.
    for (std::size_t slot = 0; slot < panels.size(); ++slot)
        if (shows(kPanelKinds[slot], kind))
            panelAt(slot);
    for (CardQuickPanel* panel : made())
        panel->prepareFor(kind);
    for (std::size_t slot = 0; slot < panels.size(); ++slot) {
        if (!shows(kPanelKinds[slot], kind))
            continue;
        panels[slot]->show();
        panels[slot]->load(path);
    }
}

void CardQuickPanels::fitHeights()
{
    for (CardQuickPanel* panel : made())
        panel->fitHeight();
}

int CardQuickPanels::hiddenHeight(int spacing) const
{
    int height = 0;
    // isHidden() asks whether the panel itself was hidden, so a panel meant to show still counts
    // as shown while its card is not on screen. Hidden heights of 32 and 70 with spacing 8 give
    // 118.
    for (const CardQuickPanel* panel : made())
        if (panel->isHidden())
            height += panel->height() + spacing;
    return height;
}

std::vector<CardQuickPanel*> CardQuickPanels::made() const
{
    std::vector<CardQuickPanel*> list;
    for (CardQuickPanel* panel : panels)
        if (panel)
            list.push_back(panel);
    return list;
}
