#pragma once
// The scheme item card of one 3D chamfer item, whose edges are previewed in
// the main scene like a 3D contour's.

#include "project/scheme/Chamfer3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class Paths;

class Chamfer3DSchemeItemWgt : public SchemeRecordCard<Chamfer3DSchemeItemInfo>
{
    Q_OBJECT

public:
    Chamfer3DSchemeItemWgt(const QString& title, const int& objectCount,
                           const std::vector<std::string>& meshIds, const QString& cutterId,
                           QWidget* parent)
        : SchemeRecordCard<Chamfer3DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        record.cutterID = cutterId;
    }

signals:
    void sigGenerateContourForPath(Paths* path);
    void sigClearContourForPath(Paths* path);
    void sigCloseChooseDlgForPath(Paths* path);
};
