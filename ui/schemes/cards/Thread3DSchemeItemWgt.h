#pragma once
// The scheme item card of one 3D thread item: the thread cutter and, when
// an opening is wanted, its drilling or milling tool.

#include "project/scheme/Thread3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class Thread3DSchemeItemWgt : public SchemeToolCard<Thread3DSchemeItemInfo>
{
public:
    Thread3DSchemeItemWgt(const QString& title, const int& objectCount,
                          const std::vector<std::string>& meshIds, const QString& cutterId,
                          const QString& drillId, QWidget* parent)
        : SchemeToolCard<Thread3DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        record.cutterID = cutterId;
        record.drillID = drillId;
    }
};
