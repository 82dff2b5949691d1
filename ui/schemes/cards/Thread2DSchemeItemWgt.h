#pragma once
// The scheme item card of one Thread2D item.

#include "model/Tool.h"
#include "project/scheme/Thread2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

#include <QList>

class Thread2DSchemeItemWgt : public SchemeToolCard<Thread2DSchemeItemInfo>
{
public:
    Thread2DSchemeItemWgt(const QString& title, const int& objectCount,
                          const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                          QWidget* parent)
        : SchemeToolCard<Thread2DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        this->record.lstTools = tools;
    }
};
