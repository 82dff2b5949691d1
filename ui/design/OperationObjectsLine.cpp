/*
 * A label that keeps an operation's id and the selection its panel opened with, and rebuilds its
 * text from them. showFor sets both and refreshes; later selection signals queue further
 * refreshes, each looking the operation up again by id.
 */
#include "ui/design/OperationObjectsLine.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Sigs.h"
#include "ui/design/OperationObjects.h"
#include "workspace/Interaction.h"

#include <QMetaObject>

OperationObjectsLine::OperationObjectsLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblOperationObjects"));
    setWordWrap(true);
    setContentsMargins(16, 6, 14, 2);
    hide();
    // The hub tells of a pick before the scene's list is final: read it once
    // the view's event is done.
    auto later = [this](const std::vector<Mesh*>&) {
        // Queued with this as context, so Qt drops a pending refresh if the label is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    };
    m_selection = Sigs::get()->sigSelectMeshes.connect(later);
    m_selectionEnd = Sigs::get()->sigSelectEndMeshes.connect(later);
}

void OperationObjectsLine::showFor(const Paths* operation)
{
    m_operationId = operation ? operation->getId() : std::string();
    Interaction* facade = Interaction::getInstance();
    // Must be taken before refresh, which compares the current selection with it to tell a new
    // pick from the old one.
    m_openedWith = facade ? viewSelection(*facade) : std::vector<std::string>();
    refresh();
}

void OperationObjectsLine::refresh()
{
    Paths* operation = m_operationId.empty()
                           ? nullptr
                           : ProjectManager::getInstance().getPathFromID(m_operationId);
    Interaction* facade = Interaction::getInstance();
    // View kinds keep the line even with nothing stored, since it then asks for a pick; other
    // kinds need stored ids.
    if (!operation || !facade ||
        (!takesViewSelection(operation->getType()) && operation->getSelectedMeshesUuid().empty())) {
        hide();
        return;
    }
    setText(operationObjectsText(objectsToWorkOn(*operation, *facade, m_openedWith)));
    show();
}

std::vector<std::string> OperationObjectsLine::selectionWhenOpened(const Paths& operation) const
{
    if (operation.getId() == m_operationId)
        return m_openedWith;
    Interaction* facade = Interaction::getInstance();
    return facade ? viewSelection(*facade) : std::vector<std::string>();
}
