#pragma once
// The scheme item card of one LaserImage item.

#include "project/scheme/LaserImageSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class LaserImageSchemeItemWgt : public SchemeRecordCard<LaserImageSchemeItemInfo>
{
public:
    LaserImageSchemeItemWgt(const QString& title, const int& objectCount,
                            const std::vector<std::string>& meshIds, QWidget* parent)
        : SchemeRecordCard<LaserImageSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
    }
};
