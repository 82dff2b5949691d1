// Layers and models (the object list's requests), done by the page's
// ObjectListRequests.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ObjectListRequests.h"

// Passes the object list's requests on to m_pObjectList with their arguments unchanged. The page
// checks nothing here, neither ids nor flags, so any rule on bad input has to live in the
// receiving object. Slots that serve both layers and models carry a bool along with the ids, and
// the two must be passed on together, since the bool tells which kind is meant.
void CutterPathDesignArea::sltAddNewLayer(int index)
{
    m_pObjectList->addLayer(index);
}
void CutterPathDesignArea::sltActiveLayer(int nGraphicId)
{
    m_pObjectList->activateLayer(nGraphicId);
}
void CutterPathDesignArea::sltObjectIsShow(int nGraphicsId, bool bShow, bool b3DModel)
{
    m_pObjectList->setShown(nGraphicsId, bShow, b3DModel);
}
void CutterPathDesignArea::sltObjectColorChanged(int nGraphicsId, QColor color, bool b3DModel)
{
    m_pObjectList->setColor(nGraphicsId, color, b3DModel);
}
void CutterPathDesignArea::sltDeleteLayerOrModel(int nGraphicId, bool bModel)
{
    m_pObjectList->remove(nGraphicId, bModel);
}
void CutterPathDesignArea::sltSelectLayerOrModel(QList<int> graphicIds, bool bModel)
{
    // __process2DCNCSelectEndMeshes() asks this same object's selecting() and, while that is true,
    // does not widen the reported selection to whole groups.
    m_pObjectList->select(graphicIds, bModel);
}
void CutterPathDesignArea::sltUnselectLayerOrModel(QList<int> graphicIds, bool bModel)
{
    m_pObjectList->unselect(graphicIds, bModel);
}
void CutterPathDesignArea::sltCloneModel(int nmodelId)
{
    m_pObjectList->cloneModel(nmodelId);
}
void CutterPathDesignArea::sltTrace3DModelContour(int nmodelId)
{
    m_pObjectList->traceModelContour(nmodelId);
}
void CutterPathDesignArea::sltRenameLayerOrModel(int nGraphicId, QString newname, bool bModel)
{
    m_pObjectList->rename(nGraphicId, newname, bModel);
}
void CutterPathDesignArea::sltUpdateLayersOrder()
{
    m_pObjectList->updateOrder();
}
void CutterPathDesignArea::__moveSelectedMeshesToLayer(Graphics* layer)
{
    m_pObjectList->moveSelectionToLayer(layer);
}
bool CutterPathDesignArea::__hasModel() const
{
    return m_pObjectList->hasModel();
}
void CutterPathDesignArea::sltOpen3DModel(int emOpenModelType)
{
    m_pObjectList->openFiles(emOpenModelType);
}
void CutterPathDesignArea::sltFilterStrings(QStringList fileList)
{
    m_pObjectList->importDropped(fileList);
}
Graphics* CutterPathDesignArea::__newActiveLayer(Coordinates* system)
{
    return m_pObjectList->newActiveLayer(system);
}
