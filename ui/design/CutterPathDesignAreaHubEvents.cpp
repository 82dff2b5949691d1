// Scene events: the page follows the scene through the view's frame signal
// and the hub's signals, which its HubEventRouter handles.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/HubEventRouter.h"
#include "ui/view3d/MainWidget.h"

void CutterPathDesignArea::__initBindSigsSignals()
{
    connect(m_pMainWidget, &MainWidget::updateuistatus, this,
            [this] { m_pHubEvents->showCursorPosition(); });
    m_pHubEvents->subscribe();
}

void CutterPathDesignArea::__showUnselectedObjectHint()
{
    m_pHubEvents->showUnselectedObjectHint();
}
