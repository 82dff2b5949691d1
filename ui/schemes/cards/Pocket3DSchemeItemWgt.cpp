#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"

#include <QCoreApplication>

Pocket3DSchemeItemWgt::Pocket3DSchemeItemWgt(const QString& title, const int& objectCount,
                                             const std::vector<std::string>& meshIds,
                                             const QString& cutterId, QWidget* parent)
    : SchemeToolCard<Pocket3DSchemeItemInfo>(title, objectCount, meshIds, parent)
{
    record.cutterID = cutterId;
}

void Pocket3DSchemeItemWgt::setStage(const QString& stage)
{
    setItemStage(stage);
}

bool Pocket3DSchemeItemWgt::validateSmallHoleTool(QString* message, bool* blocking) const
{
    if (blocking)
        *blocking = false;
    if (itemStage() != QLatin1String("roughing") || !smallHolesPresent ||
        !record.smallHoleCutterID.trimmed().isEmpty())
        return true;
    if (message)
        *message = QCoreApplication::translate(
            "Pocket3DSchemeItemWgt",
            "Unselected holes smaller than 3.2 mm require a Small Hole Tool. Click Recommended "
            "tools and select the small-hole cutter.");
    return false;
}
