#include "SchemeContourPreviewScene.h"

#include "Interaction.h"

namespace SchemeContourPreviewScene {

void clearSchemePagePreviewState(QStackedWidget* pages, Interaction* facade,
                                 QList<Mesh*>& sameGroupSelection, bool& choosing,
                                 bool& selectingChooseStart)
{
    if (!pages || !facade)
        return;
    facade->unSelectedMeshes();
    facade->setStepSelectModeToAll(true, false);
    facade->SetSelectIgnore(0);
    facade->clearSame2DGroupCache();
    facade->setKeyShiftSimulation(false);
    sameGroupSelection.clear();
    choosing = false;
    selectingChooseStart = false;
}

} // namespace SchemeContourPreviewScene
