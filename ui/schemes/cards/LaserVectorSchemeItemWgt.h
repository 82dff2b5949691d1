#pragma once
// The scheme item card of one LaserVector item.

#include "project/scheme/LaserVectorSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class LaserVectorSchemeItemWgt : public SchemeRecordCard<LaserVectorSchemeItemInfo>
{
public:
    LaserVectorSchemeItemWgt(const QString& title, const int& objectCount,
                             const std::vector<std::string>& meshIds, QWidget* parent)
        : SchemeRecordCard<LaserVectorSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
    }
};
