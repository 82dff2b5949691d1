#include "ui/design/ViewContextMenu.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/ModalSeam.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QCursor>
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

// Each early return leaves the remaining flags false, so the order of the tests is the rule:
// without a scene nothing is enabled, and with nothing selected only paste can be.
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
    // Models can be cut, copied and deleted but not moved to a layer, so moveToLayer stays false.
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
void ViewContextMenu::exec()
{
    // Owned here: the menu and its entries go when it closes.
    auto menu = std::make_unique<QMenu>(m_in.view);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // Set before the menu is shown, since changing the window flags of a visible widget hides it.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint |
                         Qt::NoDropShadowWindowHint);

    const EditMenuState state = editMenuState(m_in.facade);
    // The entry copies the form action's icon, text and object name but has its own enabled state,
    // so greying it out here does not touch the form action, which other parts of the page may
    // share.
    const auto addEntry = [&menu](QAction* formAction, bool enabled) {
        QAction* entry = menu->addAction(formAction->icon(), formAction->text());
        entry->setObjectName(formAction->objectName());
        entry->setEnabled(enabled);
        QObject::connect(entry, &QAction::triggered, formAction, &QAction::trigger);
    };
    addEntry(m_in.form->actionCut, state.clipboard);
    addEntry(m_in.form->actionCopy, state.clipboard);
    addEntry(m_in.form->actionPaste, state.paste);
    addEntry(m_in.form->actionDelete, state.clipboard);

    QMenu* layers =
        menu->addMenu(QIcon(QStringLiteral(":/images/MenuImage/MenuImage_Layers_normal.svg")),
                      CutterPathDesignArea::tr("Move to Layer..."));
    layers->setObjectName(QStringLiteral("menuMoveToLayer"));
    // Without a current coordinate system the submenu stays empty.
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates()) {
        for (Graphics* layer : system->getGraphics()) {
            if (!layer)
                continue;
            QAction* entry = layers->addAction(layerEntryText(layer->getName()));
            // The layer is found again by id when chosen: the list may have
            // changed while the menu was open.
            const int id = layer->getId();
            // The page is the connection's context, so the handler is dropped if the page is
            // destroyed. The lambda keeps the id by value and no layer pointer; if no layer has
            // that id any more, nothing is moved.
            QObject::connect(entry, &QAction::triggered, m_in.page, [this, id] {
                const Coordinates* current = ProjectManager::getInstance().getCurCoordinates();
                if (!current)
                    return;
                for (Graphics* candidate : current->getGraphics())
                    if (candidate && candidate->getId() == id) {
                        m_in.moveSelectionToLayer(candidate);
                        return;
                    }
            });
        }
    }
    // Both the submenu's own entry and the layers in it follow the same flag.
    layers->menuAction()->setEnabled(state.moveToLayer);
    for (QAction* entry : layers->actions())
        entry->setEnabled(state.moveToLayer);

    ModalSeam::execMenu(*menu, QCursor::pos());
}
