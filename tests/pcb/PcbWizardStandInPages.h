#pragma once
// Pages that answer for the PCB wizard's layer mapping and strategy pages in
// flow tests: each carries its page id the way the wizard reads it and
// records the refills and error marks the controller gives it.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBSourceRecord.h"
#include "pcb/workflow/PCBWizardPages.h"

#include <QList>
#include <QWidget>

class StandInStrategyPage : public QWidget
{
    Q_OBJECT

public:
    // The drill page takes its side as the strategy puts it there.
    explicit StandInStrategyPage(const char* id,
                                 PCBExecutionSide drillSide = PCBExecutionSide::Unassigned)
    {
        setProperty(pcbwizard::kPageIdProperty, QString::fromLatin1(id));
        if (drillSide != PCBExecutionSide::Unassigned)
            setProperty(pcbwizard::kPageSideProperty, int(drillSide));
    }

    int refreshes = 0;
    int clears = 0;
    QList<PCBLayerType> focused;
    bool marked() const { return !focused.isEmpty(); }

public slots:
    void refreshFromProject() { ++refreshes; }
    void clearGenerationError()
    {
        ++clears;
        focused.clear();
    }
    void focusGenerationError(PCBLayerType layer) { focused.append(layer); }
};

class StandInMappingPage : public QWidget
{
    Q_OBJECT

public:
    StandInMappingPage()
    {
        setProperty(pcbwizard::kPageIdProperty, QStringLiteral("layer_mapping"));
    }

    int fills = 0;
    QList<PCBSourceRecord> shown;

public slots:
    void setSources(const QList<PCBSourceRecord>& sources)
    {
        ++fills;
        shown = sources;
    }
};
