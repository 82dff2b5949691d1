/*
 * Tells which kind of wizard page a widget is by casting it to the page classes; alignment and
 * strategy pages supply their own id, while the mapping page's id is fixed here.
 */
#include "pcb/workflow/PCBWizardPages.h"

#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"

#include <QWidget>

namespace pcbwizard {

QString ownPageId(const QWidget* page)
{
    if (isMappingPage(page))
        return QStringLiteral("layer_mapping");
    if (auto* alignment = qobject_cast<const PCBAlignmentWidget*>(page))
        return alignment->pageId();
    if (auto* strategy = qobject_cast<const PCBStrategyWidget*>(page))
        return strategy->pageId();
    // Null ends here too, since qobject_cast returns null for a null page.
    return QString();
}

bool isMappingPage(const QWidget* page)
{
    return qobject_cast<const PCBLayerMappingPanel*>(page) != nullptr;
}

bool isStrategyPage(const QWidget* page)
{
    return qobject_cast<const PCBStrategyWidget*>(page) != nullptr;
}

} // namespace pcbwizard
