#include "pcb/workflow/PCBWizardPages.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace pcbwizard {

const char* const kPageIdProperty = "pcbWizardPageId";

QString ownPageId(const QWidget* page)
{
    if (!page)
        return QString();
    if (auto* alignment = qobject_cast<const PCBAlignmentWidget*>(page))
        return alignment->pageId();
    if (auto* strategy = qobject_cast<const PCBStrategyWidget*>(page))
        return strategy->pageId();
    return page->property(kPageIdProperty).toString();
}

bool isMappingPage(const QWidget* page)
{
    return page && page->property(kPageIdProperty).toString() == QLatin1String("layer_mapping");
}

bool isStrategyPage(const QWidget* page)
{
    return qobject_cast<const PCBStrategyWidget*>(page) != nullptr;
}

void setSources(QWidget* mappingPage, const QList<PCBSourceRecord>& sources)
{
    // Refilled only by a page built for it.
    static const QByteArray signature =
        QMetaObject::normalizedSignature("setSources(QList<PCBSourceRecord>)");
    if (mappingPage && mappingPage->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(mappingPage, "setSources", Qt::DirectConnection,
                                  Q_ARG(QList<PCBSourceRecord>, sources));
}

} // namespace pcbwizard
