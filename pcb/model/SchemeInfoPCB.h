#pragma once
// The PCB part of a project: the imported layer sources, the board mode,
// the placement and alignment state of both machining sides, the
// registration pins, the board-outline choices, the layer strategies, the
// drill groups and the wizard page to reopen. A plain value held by the
// project record; the PCB services change it in place.
//
// A part written by a newer schema version is kept whole and unread
// (`readOnlyJson`) and written back as it was; `bReadOnly` then tells every
// editing operation to leave the part alone.

#include "pcb/model/PCBDrillGroupInfo.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBFaceState.h"
#include "pcb/model/PCBLayerStrategyInfo.h"
#include "pcb/model/PCBOutlineFallbackState.h"
#include "pcb/model/PCBRegistrationPinState.h"
#include "pcb/model/PCBSourceRecord.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class SchemeInfoPCB
{
public:
    SchemeInfoPCB();

    void reset() { *this = SchemeInfoPCB(); }
    QJsonObject toJson() const;
    // Replaces the whole state by the one read.
    void fromJson(const QJsonObject& object);

    int schemaVersion = 1;
    PCBBoardMode boardMode = PCBBoardMode::Unknown;
    PCBExecutionSide outlineSourceSide = PCBExecutionSide::Unassigned;
    bool outlineSupportEnabled = true; // holding tabs on the outline cut
    QList<PCBSourceRecord> sources;
    PCBFaceState topFace;
    PCBFaceState bottomFace;
    PCBRegistrationPinState registrationPins;
    QList<PCBOutlineFallbackState> outlineFallbacks;
    QList<PCBLayerStrategyInfo> layerStrategies;
    QList<PCBDrillGroupInfo> drillGroups;
    QString strCurrentWizardPageId = QStringLiteral("setup");
    bool bReadOnly = false;
    QJsonObject readOnlyJson;

    bool operator==(const SchemeInfoPCB& other) const;
    bool operator!=(const SchemeInfoPCB& other) const { return !(*this == other); }
};
