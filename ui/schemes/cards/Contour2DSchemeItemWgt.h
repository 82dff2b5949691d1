#pragma once
// The scheme item card of one Contour2D item.

#include "model/Tool.h"
#include "project/scheme/Contour2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

#include <QList>

class Contour2DSchemeItemWgt : public SchemeToolCard<Contour2DSchemeItemInfo>
{
public:
    Contour2DSchemeItemWgt(const QString& title, const int& objectCount,
                           const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                           QWidget* parent)
        : SchemeToolCard<Contour2DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        this->record.lstTools = tools;
    }
};
