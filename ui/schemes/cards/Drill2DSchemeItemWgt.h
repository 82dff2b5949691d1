#pragma once
// The scheme item card of one Drill2D item.

#include "model/Tool.h"
#include "project/scheme/Drill2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

#include <QList>

class Drill2DSchemeItemWgt : public SchemeToolCard<Drill2DSchemeItemInfo>
{
public:
    Drill2DSchemeItemWgt(const QString& title, const int& objectCount,
                         const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                         QWidget* parent)
        : SchemeToolCard<Drill2DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        this->record.lstTools = tools;
    }
};
