// Face-based contours, made by the page's FaceContours.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/FaceContours.h"

void CutterPathDesignArea::sltGenerateContour(Paths* path)
{
    m_pContours->generate(path);
}
void CutterPathDesignArea::sltClearContour(Paths* path)
{
    m_pContours->clear(path);
}
void CutterPathDesignArea::ShowTempModel(const QString& key, bool show,
                                         const QMap<QString, QList<std::string>>& models)
{
    m_pContours->showTempModel(key, show, models);
}
