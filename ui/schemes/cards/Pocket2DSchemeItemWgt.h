#pragma once
// The scheme item card of one Pocket2D item.

#include "model/Tool.h"
#include "project/scheme/Pocket2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

#include <QList>

class Pocket2DSchemeItemWgt : public SchemeToolCard<Pocket2DSchemeItemInfo>
{
public:
    Pocket2DSchemeItemWgt(const QString& title, const int& objectCount,
                          const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                          QWidget* parent)
        : SchemeToolCard<Pocket2DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        this->record.lstTools = tools;
    }
};
