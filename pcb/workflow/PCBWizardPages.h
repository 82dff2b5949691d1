#pragma once
// The PCB wizard's pages by kind, as its controller asks them. Alignment
// and strategy pages are known by their classes. The layer mapping page
// carries its page id in the "pcbWizardPageId" property and takes its
// refill through its `setSources` slot, called by name; a page without that
// slot is left as it is. Main thread only.

#include <QList>
#include <QString>

class PCBSourceRecord;
class QWidget;

namespace pcbwizard {

extern const char* const kPageIdProperty;

// The page's own id: an alignment or strategy page's, else the property's;
// empty for a page that is none of the wizard's.
QString ownPageId(const QWidget* page);
bool isMappingPage(const QWidget* page);
bool isStrategyPage(const QWidget* page);
void setSources(QWidget* mappingPage, const QList<PCBSourceRecord>& sources);

} // namespace pcbwizard
