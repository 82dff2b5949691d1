/*
 * Turns a bare kind number into a ready operation: the number is checked, an object is made from a
 * JSON object holding only that number, the kind's defaults are loaded into it, and the name is
 * put together last. The number serves both as the PathType value and as the index into the text
 * table, so the table must keep the order of the enum. A number that fails the check gives an
 * empty text or a null pointer.
 */
#include "ui/operations/list/NewOperation.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/DefaultParamFiles.h"
#include "model/PathFactory.h"
#include "model/RotationV4DPath.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cmath>
#include <vector>

namespace {

// The kind texts, translated where the list shows them.
const char* const kKindTexts[] = {
    QT_TRANSLATE_NOOP("KnifePathControl", "2D Pocket"),
    QT_TRANSLATE_NOOP("KnifePathControl", "2D Contour"),
    QT_TRANSLATE_NOOP("KnifePathControl", "2D Drilling"),
    QT_TRANSLATE_NOOP("KnifePathControl", "Laser Image"),
    QT_TRANSLATE_NOOP("KnifePathControl", "Laser Vector"),
    QT_TRANSLATE_NOOP("KnifePathControl", "VCarve"),
    QT_TRANSLATE_NOOP("KnifePathControl", "3D Relief"),
    QT_TRANSLATE_NOOP("KnifePathControl", "3D Pocket"),
    QT_TRANSLATE_NOOP("KnifePathControl", "3D Contour"),
    QT_TRANSLATE_NOOP("KnifePathControl", "2D Thread"),
    QT_TRANSLATE_NOOP("KnifePathControl", "3D Drilling"),
    QT_TRANSLATE_NOOP("KnifePathControl", "Rotary Carving"),
    QT_TRANSLATE_NOOP("KnifePathControl", "3D Thread"),
    QT_TRANSLATE_NOOP("KnifePathControl", "2D Chamfer"),
    QT_TRANSLATE_NOOP("KnifePathControl", "3D Chamfer"),
    QT_TRANSLATE_NOOP("KnifePathControl", "4Axis"),
    QT_TRANSLATE_NOOP("KnifePathControl", "VToolPath"),
    QT_TRANSLATE_NOOP("KnifePathControl", "Tangential Cut"),
};

void loadDefaults(Paths& path, PathType type)
{
    if (type == PathType::Rotation4D) {
        // The four-axis file first; a project without it still has the
        // rotary relief's, whose stage tools are then set up here.
        if (!path.loadJsonFile(QString()))
            path.loadJsonFile(QStringLiteral("RotationReliefPath.json"));
        // Set after loading, so the operation ends up as the four-axis kind whichever of the two
        // files was read and whatever kind that file may hold.
        path.setType(type);
        if (auto* rotary = dynamic_cast<RotationV4DPath*>(&path))
            rotary->initializeStageTools();
        return;
    }
    path.loadJsonFile(DefaultParamFiles::fileNameForType(static_cast<int32_t>(type)));
    path.setType(type);
    // The outlines of a face-based kind are made for each operation anew.
    if (auto* contour = dynamic_cast<Contour3DPath*>(&path)) {
        contour->setContourMeshList({});
        contour->setModelMeshList({});
        contour->setModelObjCount(0);
    } else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(&path)) {
        chamfer->setContourMeshList({});
        chamfer->setModelMeshList({});
        chamfer->setModelObjCount(0);
    }
}

} // namespace

QString operationKindText(int type)
{
    // Keeps the table index below in range: 17 gives "Tangential Cut", while 18 or -1 gives an
    // empty text.
    if (!isKnownPathType(type))
        return QString();
    return QCoreApplication::translate("KnifePathControl", kKindTexts[type]);
}

std::unique_ptr<Paths> createOperationOfKind(int type)
{
    if (!isKnownPathType(type))
        return nullptr;
    std::unique_ptr<Paths> path = createPathForJson(QJsonObject{{QStringLiteral("type"), type}});
    if (!path)
        return nullptr;
    const PathType kind = static_cast<PathType>(type);
    // The kind picks its defaults file, so it is set before loading too.
    path->setType(kind);
    loadDefaults(*path, kind);
    // Named only after loading, so that the prefix reflects the tools the defaults brought in. The
    // kind text is stored as translated at this moment.
    path->setPathName(path->getToolNumberStr() + operationKindText(type));
    return path;
}
