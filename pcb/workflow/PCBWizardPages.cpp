#include "pcb/workflow/PCBWizardPages.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace pcbwizard {

const char* const kPageIdProperty = "pcbWizardPageId";
const char* const kPageSideProperty = "pcbWizardPageSide";

namespace {

const QString kMappingId = QStringLiteral("layer_mapping");
const QString kTopStrategyId = QStringLiteral("strategy_top");
const QString kBottomStrategyId = QStringLiteral("strategy_bottom");
const QString kDrillStrategyId = QStringLiteral("strategy_drill");

QString propertyId(const QWidget* page)
{
    return page ? page->property(kPageIdProperty).toString() : QString();
}

// Calls a page's slot when it has one with this signature: a page may be
// refilled or marked without having been built for it.
bool hasMethod(const QWidget* page, const char* signature)
{
    return page && page->metaObject()->indexOfMethod(
                       QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

} // namespace

QString ownPageId(const QWidget* page)
{
    if (!page)
        return QString();
    if (auto* alignment = qobject_cast<const PCBAlignmentWidget*>(page))
        return alignment->pageId();
    return propertyId(page);
}

bool isMappingPage(const QWidget* page)
{
    return propertyId(page) == kMappingId;
}

bool isStrategyPage(const QWidget* page)
{
    const QString id = propertyId(page);
    return id == kTopStrategyId || id == kBottomStrategyId || id == kDrillStrategyId;
}

bool isDrillPage(const QWidget* page)
{
    return propertyId(page) == kDrillStrategyId;
}

PCBExecutionSide strategyPageSide(const QWidget* page)
{
    const QString id = propertyId(page);
    if (id == kTopStrategyId)
        return PCBExecutionSide::Top;
    if (id == kBottomStrategyId)
        return PCBExecutionSide::Bottom;
    if (id != kDrillStrategyId)
        return PCBExecutionSide::Unassigned;
    bool known = false;
    const int side = page->property(kPageSideProperty).toInt(&known);
    if (known && (side == int(PCBExecutionSide::Top) || side == int(PCBExecutionSide::Bottom)))
        return PCBExecutionSide(side);
    return PCBExecutionSide::Unassigned;
}

void refreshFromProject(QWidget* strategyPage)
{
    if (hasMethod(strategyPage, "refreshFromProject()"))
        QMetaObject::invokeMethod(strategyPage, "refreshFromProject", Qt::DirectConnection);
}

void clearGenerationError(QWidget* strategyPage)
{
    if (hasMethod(strategyPage, "clearGenerationError()"))
        QMetaObject::invokeMethod(strategyPage, "clearGenerationError", Qt::DirectConnection);
}

void focusGenerationError(QWidget* strategyPage, PCBLayerType layer)
{
    if (hasMethod(strategyPage, "focusGenerationError(PCBLayerType)"))
        QMetaObject::invokeMethod(strategyPage, "focusGenerationError", Qt::DirectConnection,
                                  Q_ARG(PCBLayerType, layer));
}

void setSources(QWidget* mappingPage, const QList<PCBSourceRecord>& sources)
{
    if (hasMethod(mappingPage, "setSources(QList<PCBSourceRecord>)"))
        QMetaObject::invokeMethod(mappingPage, "setSources", Qt::DirectConnection,
                                  Q_ARG(QList<PCBSourceRecord>, sources));
}

} // namespace pcbwizard
