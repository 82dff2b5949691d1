// Edit actions and the view's context menu: delete, copy, paste, cut, undo
// and redo on the selection, and moving the selected objects into a layer.
#include "ui/design/CutterPathDesignArea.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "widgets/ModalSeam.h"
#include "workspace/Interaction.h"
#include "workspace/MainWidget.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QIcon>
#include <QMenu>

#include <memory>

namespace {

// What the context menu's entries may do for the current selection.
struct EditMenuState
{
    bool clipboard = false; // cut, copy, delete
    bool paste = false;
    bool moveToLayer = false;
};

EditMenuState editMenuState(Interaction* facade)
{
    EditMenuState state;
    Scene* scene = facade ? facade->getScene() : nullptr;
    if (!scene)
        return state;
    const bool canPaste = !scene->clipboardMeshes.empty();
    if (scene->selectedMeshes.empty()) {
        state.paste = canPaste;
        return state;
    }
    if (facade->isSelected3DModel() || facade->isSelectedStepMeshModel()) {
        state.clipboard = true;
        state.paste = canPaste;
        return state;
    }
    // A toolpath preview is no object: nothing applies to it.
    if (facade->isSelectedGCodeMesh())
        return state;
    state.clipboard = true;
    state.paste = canPaste;
    state.moveToLayer = true;
    return state;
}

// The entry text of a layer: its name after the last "/".
QString layerEntryText(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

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

void CutterPathDesignArea::sltGLWidgetCustomContextMenuRequested(const QPoint&)
{
    // Owned here: the menu and its entries go when it closes.
    auto menu = std::make_unique<QMenu>(m_pMainWidget);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint |
                         Qt::NoDropShadowWindowHint);

    const EditMenuState state = editMenuState(m_pInteraction);
    const auto addEntry = [this, &menu](QAction* formAction, bool enabled) {
        QAction* entry = menu->addAction(formAction->icon(), formAction->text());
        entry->setObjectName(formAction->objectName());
        entry->setEnabled(enabled);
        connect(entry, &QAction::triggered, formAction, &QAction::trigger);
    };
    addEntry(ui->actionCut, state.clipboard);
    addEntry(ui->actionCopy, state.clipboard);
    addEntry(ui->actionPaste, state.paste);
    addEntry(ui->actionDelete, state.clipboard);

    QMenu* layers =
        menu->addMenu(QIcon(QStringLiteral(":/images/MenuImage/MenuImage_Layers_normal.svg")),
                      tr("Move to Layer..."));
    layers->setObjectName(QStringLiteral("menuMoveToLayer"));
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates()) {
        for (Graphics* layer : system->getGraphics()) {
            if (!layer)
                continue;
            QAction* entry = layers->addAction(layerEntryText(layer->getName()));
            // The layer is found again by id when chosen: the list may have
            // changed while the menu was open.
            const int id = layer->getId();
            connect(entry, &QAction::triggered, this, [this, id] {
                const Coordinates* current = ProjectManager::getInstance().getCurCoordinates();
                if (!current)
                    return;
                for (Graphics* candidate : current->getGraphics())
                    if (candidate && candidate->getId() == id) {
                        __moveSelectedMeshesToLayer(candidate);
                        return;
                    }
            });
        }
    }
    layers->menuAction()->setEnabled(state.moveToLayer);
    for (QAction* entry : layers->actions())
        entry->setEnabled(state.moveToLayer);

    ModalSeam::execMenu(*menu, QCursor::pos());
}
