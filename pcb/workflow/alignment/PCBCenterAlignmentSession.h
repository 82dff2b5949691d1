#pragma once
// One centre-to-centre alignment in progress: the Bottom page it runs on,
// the phase, the picked Bottom reference, the meshes that may be picked
// now, and what the session changed so that it can be given back. The
// controller owns it as the child named "pcbCenterAlignmentSession".

#include "pcb/model/PCBEnums.h"

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PCBAlignmentWidget;

class PCBCenterAlignmentSession : public QObject
{
    Q_OBJECT

public:
    explicit PCBCenterAlignmentSession(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("pcbCenterAlignmentSession"));
        candidateIds.max_load_factor(1.0f);
        savedIntersectable.max_load_factor(1.0f);
    }

    QPointer<PCBAlignmentWidget> page;
    PCBExecutionSide pickSide = PCBExecutionSide::Bottom;
    std::string bottomReferenceId;
    std::unordered_set<std::string> candidateIds;
    // The first pickable flag seen for every PCB mesh the session touched.
    std::unordered_map<std::string, bool> savedIntersectable;
    std::vector<std::string> previousSelection;
    int savedPickMode = 0;
    bool savedPickAllLayers = false;
    QCursor savedCursor;
};
