#pragma once
// The scheme item card of one Chamfer2D item.

#include "model/Tool.h"
#include "project/scheme/Chamfer2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

#include <QList>

class Chamfer2DSchemeItemWgt : public SchemeToolCard<Chamfer2DSchemeItemInfo>
{
public:
    Chamfer2DSchemeItemWgt(const QString& title, const int& objectCount,
                           const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                           QWidget* parent)
        : SchemeToolCard<Chamfer2DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        this->record.lstTools = tools;
    }
};
