#pragma once
// The scheme item card of one 3D contour item. Its contour is previewed in
// the main scene, so it asks the page for the preview and its end.

#include "project/scheme/Contour3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class Paths;

class Contour3DSchemeItemWgt : public SchemeToolCard<Contour3DSchemeItemInfo>
{
    Q_OBJECT

public:
    Contour3DSchemeItemWgt(const QString& title, const int& objectCount,
                           const std::vector<std::string>& meshIds, const QString& cutterId,
                           QWidget* parent)
        : SchemeToolCard<Contour3DSchemeItemInfo>(title, objectCount, meshIds, parent)
    {
        record.cutterID = cutterId;
    }

signals:
    void sigGenerateContourForPath(Paths* path);
    void sigClearContourForPath(Paths* path);
    void sigCloseChooseDlgForPath(Paths* path);
    void sigRequestHideSchemePreviewContours();
};
