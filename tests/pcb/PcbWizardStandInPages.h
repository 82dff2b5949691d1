#pragma once
// A page that answers for the PCB wizard's layer mapping page in flow
// tests: it carries its page id the way the wizard reads it and records the
// refills the controller gives it.

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/workflow/PCBWizardPages.h"

#include <QList>
#include <QWidget>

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
