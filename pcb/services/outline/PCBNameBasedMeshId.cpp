#include "pcb/services/outline/PCBNameBasedMeshId.h"

#include <QUuid>

namespace {

// The namespace of the board meshes' names; fixed for good, since saved
// projects hold ids made under it.
const QUuid kBoardMeshNamespace(QStringLiteral("{6f1c2a4e-93d7-4b8a-a5e2-0c7d41b9e358}"));

} // namespace

QString nameBasedMeshId(const QByteArray& name)
{
    return QUuid::createUuidV5(kBoardMeshNamespace, name).toString(QUuid::WithoutBraces);
}
