// A new active drawing layer of a work coordinate system: a new system gets
// its first one so.
#include "ui/design/CutterPathDesignArea.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "ui/objects/ObjectDialogs.h"
#include "workspace/ImportLayers.h"
#include "workspace/Interaction.h"

Graphics* CutterPathDesignArea::__newActiveLayer(Coordinates* system)
{
    if (!system)
        return nullptr;
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QList<Graphics*> layers = system->getGraphics();
    for (Graphics* layer : layers)
        if (layer)
            layer->setActiveState(false);

    // "Layer<n>" after the dialog's item count, or "Layer<n>(k)" with the
    // first k that no layer of the system carries.
    const QString base =
        tr("Layer") + QString::number(m_pObjectDlg ? m_pObjectDlg->getItemCounts() : 0);
    const auto taken = [&layers](const QString& name) {
        for (const Graphics* layer : layers)
            if (layer && layer->getName() == name)
                return true;
        return false;
    };
    QString name = base;
    for (int n = 1; taken(name); ++n)
        name = QStringLiteral("%1(%2)").arg(base).arg(n);

    auto* layer = new Graphics;
    layer->setType(GraphicsType(importlayers::DrawingLayer));
    layer->setName(name);
    const int id = project.nGraphihcessMaxNum;
    layer->setId(id);
    layer->setActiveState(true);
    layer->setShowState(true);
    layer->setColor(importlayers::paletteColour(id));
    layers.append(layer);
    system->setGraphics(layers);
    ++project.nGraphihcessMaxNum;

    m_pInteraction->addNewLayertoCoordinate(layer);
    m_pInteraction->activateLayer(system, id, layer->getColor());
    if (m_pObjectDlg)
        m_pObjectDlg->updateActiveState();
    return layer;
}
