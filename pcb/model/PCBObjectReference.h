#pragma once
// The PCB model's link to scene geometry: a Graphics layer id and the uuids
// of scene meshes, with the state of its last match against the scene. A
// reference is never trusted as Valid across a save: reading lowers it to
// Unresolved until a service matches it again.

#include "pcb/model/PCBEnums.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class PCBObjectReference
{
public:
    // An id of 0 or more, or at least one mesh uuid.
    bool hasReference() const { return graphicsId >= 0 || !meshUuids.isEmpty(); }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    int graphicsId = -1;
    QStringList meshUuids;
    PCBReferenceState referenceState = PCBReferenceState::Missing;
    QString reason;

    bool operator==(const PCBObjectReference& other) const
    {
        return graphicsId == other.graphicsId && meshUuids == other.meshUuids &&
               referenceState == other.referenceState && reason == other.reason;
    }
};
