#pragma once
// The scheme item card of one Drill3D item.

#include "project/scheme/Drill3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class Drill3DSchemeItemWgt : public SchemeToolCard<Drill3DSchemeItemInfo>
{
public:
    Drill3DSchemeItemWgt(const QString& title, const int& objectCount,
                         const std::vector<std::string>& meshIds, const QString& cutterId,
                         QWidget* parent)
        : SchemeToolCard<Drill3DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        this->record.cutterID = cutterId;
    }
};
