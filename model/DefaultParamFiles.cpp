#include "model/DefaultParamFiles.h"

#include "geometry/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace DefaultParamFiles {

QString appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString projectFolder()
{
    return appDataDir() + "/PrjPathConfig/";
}

QString shippedFolder()
{
    return appDataDir() + "/configure/";
}

QString fileNameForType(int32_t type)
{
    static const char* const names[] = {
        "Pocket2DPath.json",   "Contour2DPath.json",   "Drill2DPath.json",
        "LaserImagePath.json", "LaserVectorPath.json", "VCarvePath.json",
        "Relief3DPath.json",   "Pocket3DPath.json",    "Contour3DPath.json",
        "Thread2DPath.json",   "Drill3DPath.json",     "RotationReliefPath.json",
        "Thread3DPath.json",   "Chamfer2DPath.json",   "Chamfer3DPath.json",
        "Rotation4DPath.json", "VToolPath.json",       "TangentialCutPath.json",
    };
    if (!isKnownPathType(type))
        return QString();
    return QString::fromLatin1(names[type]);
}

QString bareEntryName(const QString& entryName)
{
    QString name = entryName;
    name.replace('\\', '/');
    name = name.section('/', -1);
    if (name.isEmpty() || name == "." || name == "..")
        return QString();
    return name;
}

bool storeProjectEntry(const QString& entryName, const QByteArray& data, QString* error)
{
    const QString name = bareEntryName(entryName);
    if (name.isEmpty() || !name.endsWith(".json", Qt::CaseInsensitive)) {
        if (error)
            *error = QStringLiteral("Not a parameter file entry: %1").arg(entryName);
        return false;
    }
    if (!QDir().mkpath(projectFolder())) {
        if (error)
            *error = QStringLiteral("Cannot create folder: %1").arg(projectFolder());
        return false;
    }
    std::string writeError;
    if (!Utility::writeFileReplacing(QFile::encodeName(projectFolder() + name).toStdString(),
                                     data.constData(), std::size_t(data.size()), writeError)) {
        if (error)
            *error = QString::fromStdString(writeError);
        return false;
    }
    return true;
}

} // namespace DefaultParamFiles
