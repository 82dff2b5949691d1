// What a scheme item card holds of the cutter library before it has made
// an operation: the library asks it when a cutter is deleted, as it asks
// the project's operations.
#include "library/ui/CutterInUse.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

namespace {

bool isCutter(const Tool& tool, const QString& cutterId)
{
    return !cutterId.isEmpty() && !tool.getToolName().isEmpty() && tool.getId() == cutterId;
}

} // namespace

void SchemeItemCardBase::holdCuttersForTheLibrary()
{
    CutterInUse::instance().addHolder(
        this, {[this] { return headerRow->getTitle(); },
               [this](const QString& cutterId) { return holdsCutter(cutterId); },
               [this](const Tool& cutter) { loseCutter(cutter); }});
}

bool SchemeItemCardBase::holdsCutter(const QString& cutterId) const
{
    if (isCutter(m_curTool, cutterId))
        return true;
    for (const Tool& tool : m_lstTools)
        if (isCutter(tool, cutterId))
            return true;
    for (const CutterCmbWgt* selector : findChildren<CutterCmbWgt*>())
        if (isCutter(selector->getCurrentTool(), cutterId))
            return true;
    return false;
}

void SchemeItemCardBase::loseCutter(const Tool& cutter)
{
    const QString id = cutter.getId();
    // What a card's "None" leaves, in the lost cutter's group.
    Tool none;
    none.setGroupId(cutter.getGroupId());
    if (isCutter(m_curTool, id))
        m_curTool = none;
    for (Tool& tool : m_lstTools)
        if (isCutter(tool, id))
            tool = none;
    for (CutterCmbWgt* selector : findChildren<CutterCmbWgt*>()) {
        if (!isCutter(selector->getCurrentTool(), id))
            continue;
        selector->clearRecommendationState();
        selector->setMissingCutter(cutter.getToolName());
    }
}
