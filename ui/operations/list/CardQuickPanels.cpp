#include "ui/operations/list/CardQuickPanels.h"

#include "model/Paths.h"
#include "ui/operations/list/CardContourPanels.h"
#include "ui/operations/list/CardDepthPanels.h"
#include "ui/operations/list/CardLaserPanels.h"
#include "ui/operations/list/CardReliefPanels.h"
#include "ui/operations/list/CardSidePanels.h"

#include <QVBoxLayout>

CardQuickPanels::CardQuickPanels(QWidget* body, QVBoxLayout* layout, int at,
                                 const CardQuickPanel::Hooks& hooks)
{
    using Make = CardQuickPanel* (*)(const CardQuickPanel::Hooks&, QWidget*);
    for (Make make : {&makeVToolDepthPanel, &makeDepthPanel, &makeLaserImagePanel,
                      &makeLaserVectorPanel, &makeChamfer2DPanel, &makeThread2DPanel,
                      &makeRelief3DPanel, &makePocket3DPanel, &makeContour2DPanel,
                      &makeContour3DPanel, &makeChamfer3DPanel, &makeRotationReliefPanel}) {
        CardQuickPanel* panel = make(hooks, body);
        panel->hide();
        layout->insertWidget(at++, panel);
        all.push_back(panel);
    }
}

void CardQuickPanels::load(Paths* path)
{
    for (CardQuickPanel* panel : all) {
        panel->hide();
        panel->load(nullptr);
    }
    if (!path)
        return;
    for (CardQuickPanel* panel : all)
        panel->prepareFor(path->getType());
    for (CardQuickPanel* panel : all) {
        if (!panel->shownFor(path->getType()))
            continue;
        panel->show();
        panel->load(path);
    }
}

void CardQuickPanels::fitHeights()
{
    for (CardQuickPanel* panel : all)
        panel->fitHeight();
}

int CardQuickPanels::hiddenHeight(int spacing) const
{
    int height = 0;
    for (const CardQuickPanel* panel : all)
        if (panel->isHidden())
            height += panel->height() + spacing;
    return height;
}
