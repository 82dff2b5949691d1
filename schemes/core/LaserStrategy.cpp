#include "schemes/core/LaserStrategy.h"

#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "project/ProjectManager.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeOperationBuilding.h"
#include "schemes/core/SchemeStepConfig.h"

#include <QFileInfo>

namespace {

struct FileKinds
{
    bool allVector = false;
    bool allImage = false;
};

// Whether every file is a drawing, or every file a picture, by its
// suffix in lower case. No file is neither.
FileKinds classify(const QList<QString>& files)
{
    static const QStringList vector{".svg", ".dxf"};
    static const QStringList image{".png", ".jpg", ".jpeg", ".bmp"};
    FileKinds kinds{!files.isEmpty(), !files.isEmpty()};
    for (const QString& file : files) {
        const QString suffix = QLatin1Char('.') + QFileInfo(file).suffix().toLower();
        kinds.allVector = kinds.allVector && vector.contains(suffix);
        kinds.allImage = kinds.allImage && image.contains(suffix);
        if (!kinds.allVector && !kinds.allImage)
            break;
    }
    return kinds;
}

SchemeStepConfig page(PathType kind)
{
    SchemeStepConfig config;
    config.schemeType = SchemeType::Laser;
    config.pathType = kind;
    return config;
}

} // namespace

void LaserStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    if (!startThreeAxisScheme(context, files))
        return;
    // After the import, so that the new pictures are among them.
    SchemeStepConfig images = page(PathType::LaserImage);
    context->getAllImageModelMeshes(images.initialMeshIds, images.initialObjectCount);

    const FileKinds kinds = classify(files);
    if (!kinds.allImage)
        context->addSchemePage(page(PathType::LaserVector));
    if (!kinds.allVector)
        context->addSchemePage(images);
}

void LaserStrategy::initSchemeUI(ISchemeContext* context)
{
    if (!context)
        return;
    context->addSchemePage(page(PathType::LaserVector));
    context->addSchemePage(page(PathType::LaserImage));
}

QList<Paths*> LaserStrategy::convertSchemeToPaths(ISchemeContext*)
{
    clearSchemePathOrigins();
    const SchemeInfo2DLaser& scheme =
        ProjectManager::getInstance().getProjectInfo().SchemeInfo2DLaser;
    OwnedPaths owned;
    // Laser operations carry no cutter, so their names have no prefix and
    // nothing is numbered.
    for (int k = 0; k < scheme.lstLaserVectorScheme.size(); ++k) {
        const LaserVectorSchemeItemInfo& item = scheme.lstLaserVectorScheme[k];
        auto path = makeSchemeOperation<LaserVectorPath>(
            PathType::LaserVector, "LaserVectorPath.json", {},
            schemeText(QT_TRANSLATE_NOOP("QObject", "Laser Vector")), item);
        path->setSpeed(static_cast<float>(item.speed));
        path->setLaserPower(static_cast<float>(item.power));
        path->setLaserMode(static_cast<OutMode>(item.laserMode));
        appendSchemePath(owned, std::move(path), PathType::LaserVector, false, k);
    }
    for (int k = 0; k < scheme.lstLaserImageScheme.size(); ++k) {
        const LaserImageSchemeItemInfo& item = scheme.lstLaserImageScheme[k];
        auto path = makeSchemeOperation<LaserImagePath>(
            PathType::LaserImage, "LaserImagePath.json", {},
            schemeText(QT_TRANSLATE_NOOP("QObject", "Laser Image")), item);
        path->setSpeed(static_cast<float>(item.speed));
        path->setLaserPower(static_cast<float>(item.power));
        appendSchemePath(owned, std::move(path), PathType::LaserImage, false, k);
    }
    return releaseSchemePaths(owned);
}
