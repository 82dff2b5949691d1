// Face-based contours, made by the page's FaceContours.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ContourAttempt.h"
#include "ui/design/FaceContours.h"
#include "widgets/MyMessageBox.h"

#include <exception>

void CutterPathDesignArea::sltGenerateContour(Paths* path)
{
    // The STEP face queries and the hole analysis behind the contours throw
    // on a model they cannot read: nothing may leave the slot, and the
    // operation and the scene stay as they were.
    ContourAttempt attempt(path, m_pInteraction);
    try {
        m_pContours->generate(path);
    } catch (const std::exception& error) {
        attempt.rollBack();
        MyMessageBox::warning(this, tr("error"), QString::fromStdString(error.what()));
    }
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
