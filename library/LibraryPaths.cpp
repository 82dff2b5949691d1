/*
 * Resolves the path of the library database anew on each call: the override if one is set,
 * otherwise the fixed file name under the application data location.
 */
#include "library/LibraryPaths.h"

#include <QStandardPaths>

namespace LibraryPaths {

const char* const kDatabaseFileName = "tovrin_library.db";

namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

} // namespace

QString databaseFile()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QLatin1String(kDatabaseFileName);
}

void setDatabaseFileOverride(const QString& path)
{
    overridePath() = path;
}

} // namespace LibraryPaths
