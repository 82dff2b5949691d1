/*
 * Maps operation kinds to JSON file names and writes default parameters into two folders.
 * installShippedDefaults walks the kinds from 0 and fills gaps in the shipped folder with the
 * bytes builtInDefaults reads from the embedded resource. storeProjectEntry writes the caller's
 * bytes into the project folder after reducing the entry to a bare name. Both create their folder
 * first and report failure as false, with a text if the caller passed an error pointer.
 */
#include "model/DefaultParamFiles.h"

#include "geometry/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The resource of the shipped defaults lives in this library; a static
// library's resource registers only when something names it.
static void initialiseShippedDefaultsResource()
{
    // This macro cannot be used inside a namespace, so the function stands at global scope.
    Q_INIT_RESOURCE(operation_defaults);
}

namespace DefaultParamFiles {

QString appDataDir()
{
    // Qt builds this path from the organisation and application names, so changing either moves
    // both folders below.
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
    // Indexed by the kind's number, so the order is fixed. A new kind needs its name at the
    // matching place before isKnownPathType accepts it, or the lookup runs past the table.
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
    // Backslashes are turned first so that one split handles both separators:
    // "configure\Pocket2DPath.json" gives "Pocket2DPath.json", and "configure/" gives an empty
    // text.
    name.replace('\\', '/');
    name = name.section('/', -1);
    if (name.isEmpty() || name == "." || name == "..")
        return QString();
    return name;
}

bool storeProjectEntry(const QString& entryName, const QByteArray& data, QString* error)
{
    const QString name = bareEntryName(entryName);
    // The suffix is tested on the bare name and in any letter case, so "A.JSON" is taken too.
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

QByteArray builtInDefaults(int32_t type)
{
    const QString name = fileNameForType(type);
    if (name.isEmpty())
        return QByteArray();
    // Must come before the open, or the resource path may not be registered yet.
    initialiseShippedDefaultsResource();
    QFile file(QStringLiteral(":/operation_defaults/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool installShippedDefaults(QString* error)
{
    const QString folder = shippedFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create folder: %1").arg(folder);
        return false;
    }
    // Stops at the first unknown number, so the known kinds must stay contiguous from 0.
    for (int32_t type = 0; isKnownPathType(type); ++type) {
        const QString target = folder + fileNameForType(type);
        // Only presence counts: the content of an existing file is not looked at.
        if (QFileInfo::exists(target))
            continue;
        const QByteArray data = builtInDefaults(type);
        std::string writeError;
        // Empty data and a failed write both fall through to the error below; only a successful
        // write continues with the next kind.
        if (data.isEmpty())
            writeError = "the program holds no defaults of this kind";
        else if (Utility::writeFileReplacing(QFile::encodeName(target).toStdString(),
                                             data.constData(), std::size_t(data.size()),
                                             writeError))
            continue;
        if (error)
            *error = QStringLiteral("The default parameters %1 could not be installed: %2")
                         .arg(target, QString::fromStdString(writeError));
        return false;
    }
    return true;
}

} // namespace DefaultParamFiles
