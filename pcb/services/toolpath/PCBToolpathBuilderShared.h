#pragma once
// Small helpers every PCB toolpath builder and the copper analysis share:
// the side's name in user texts, the optional error text, a source lookup,
// and collecting the deepest line meshes a machining operation selects,
// each once, in the order first met. Static functions; main thread only.

#include "pcb/model/PCBEnums.h"

#include <QSet>
#include <QString>
#include <QStringList>

class Scene;

class Graphics;
class Mesh;
class PCBSourceRecord;
class SchemeInfoPCB;

class PCBToolpathBuilderShared
{
public:
    PCBToolpathBuilderShared() = delete;

    // Translated "Bottom" for Bottom, "Top" for any other side.
    static QString sideName(PCBExecutionSide side);
    static void setError(QString* error, const QString& text);
    static const PCBSourceRecord* findSource(const SchemeInfoPCB& pcb, const QString& sourceId);

    // Appends a non-empty id not yet seen.
    static void appendUniqueMeshId(const QString& id, QStringList& ids, QSet<QString>& seen);
    // A line mesh with vertices is taken whole; any other node hands the
    // call to its children.
    static void appendMachiningLeafMeshes(const Mesh* mesh, QStringList& ids, QSet<QString>& seen);
    // The meshes with that id in the scene, through the workspace's scene context.
    static void appendSceneMesh(Scene* scene, const QString& id, QStringList& ids,
                                QSet<QString>& seen);
    // Every mesh of the layer.
    static void appendGraphicsMeshes(Scene* scene, const Graphics* graphics, QStringList& ids,
                                     QSet<QString>& seen);
};
