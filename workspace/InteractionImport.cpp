// The import members hand the file to the facade's SceneImport.
#include "workspace/Interaction.h"

#include "workspace/SceneImport.h"

// Sends files to the facade's SceneImport, with one member for each kind of content, and returns
// its ImportResult unchanged. The layer members name, colour and place layers through the same
// importer.
void Interaction::importModelFile(QString path)
{
    importer->importFile(path);
}

// Takes a first id and a list of names by reference, as the board import does, where the image and
// 3D model imports take a single id. The importer can change the caller's list.
Interaction::ImportResult Interaction::importVectorModel(QString path, int firstId,
                                                         QList<QString>& names,
                                                         bool liftForFourAxis)
{
    return importer->importDrawings(path, firstId, names, liftForFourAxis);
}

Interaction::ImportResult Interaction::importPCBModel(QString path, int firstId,
                                                      QList<QString>& names)
{
    return importer->importBoardLayers(path, firstId, names);
}

Interaction::ImportResult Interaction::importImageModel(QString path, int id, bool liftForFourAxis)
{
    return importer->importImage(path, id, liftForFourAxis);
}

Interaction::ImportResult Interaction::import3DModel(QString path, int id)
{
    return importer->importModel(path, id);
}

QString Interaction::reGraphicsName(const QString& path, bool amongCoordinateLayers)
{
    return importer->uniqueLayerName(path, amongCoordinateLayers);
}

void Interaction::setModelMeshColor(Graphics* layer, float r, float g, float b)
{
    importer->paintLayer(layer, r, g, b);
}

void Interaction::autoProcessModelOnLoad(Graphics* layer, bool autoProcess, bool isStep)
{
    importer->placeOnLoad(layer, autoProcess, isStep);
}
