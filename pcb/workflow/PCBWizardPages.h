#pragma once
// The PCB wizard's pages by kind, as its controller asks them. An alignment
// page is known by its class. The layer mapping page and the strategy pages
// carry their page id in the "pcbWizardPageId" property (the drill page its
// side in "pcbWizardPageSide") and take their refills and error marks
// through their own slots, called by name; a page that lacks one is left
// as it is. Main thread only.

#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QString>

class PCBSourceRecord;
class QWidget;

namespace pcbwizard {

extern const char* const kPageIdProperty;
extern const char* const kPageSideProperty;

// The page's own id: an alignment page's, the property's; empty otherwise.
QString ownPageId(const QWidget* page);
bool isMappingPage(const QWidget* page);
bool isStrategyPage(const QWidget* page);
bool isDrillPage(const QWidget* page);
// A strategy page's side: Top or Bottom by its id; the drill page's from
// its side property (Unassigned without one).
PCBExecutionSide strategyPageSide(const QWidget* page);

void refreshFromProject(QWidget* strategyPage);
void clearGenerationError(QWidget* strategyPage);
void focusGenerationError(QWidget* strategyPage, PCBLayerType layer);
void setSources(QWidget* mappingPage, const QList<PCBSourceRecord>& sources);

} // namespace pcbwizard
