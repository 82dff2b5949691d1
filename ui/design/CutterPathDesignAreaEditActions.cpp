// Edit actions on the selection: delete, copy, paste, cut, undo and redo;
// the view's context menu is the page's ViewContextMenu.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ViewContextMenu.h"
#include "workspace/Interaction.h"

#include <QDebug>

// Turns the page's edit actions into calls on m_pInteraction, each doing nothing while that
// pointer is null. The on_..._triggered names must match the actions' object names, because
// setupUi connects them with connectSlotsByName.
void CutterPathDesignArea::on_actionDelete_triggered()
{
    qDebug() << "on_actionDelete_triggered";
    if (m_pInteraction)
        m_pInteraction->deleteSelection();
}

void CutterPathDesignArea::on_actionCopy_triggered()
{
    if (m_pInteraction)
        m_pInteraction->copySelection();
}

void CutterPathDesignArea::on_actionPaste_triggered()
{
    if (m_pInteraction)
        m_pInteraction->pasteSelection();
}

void CutterPathDesignArea::on_actionCut_triggered()
{
    if (m_pInteraction)
        m_pInteraction->cutSelection();
}

void CutterPathDesignArea::on_actionUndo_triggered()
{
    if (m_pInteraction)
        m_pInteraction->undo();
}

void CutterPathDesignArea::on_actionRedo_triggered()
{
    if (m_pInteraction)
        m_pInteraction->redo();
}

// The requested position is dropped: exec gets no point. Unlike the actions above, this needs its
// object, m_pContextMenu, to exist.
void CutterPathDesignArea::sltGLWidgetCustomContextMenuRequested(const QPoint&)
{
    m_pContextMenu->exec();
}
