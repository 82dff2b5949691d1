/*
 * Joins two temp folders onto the application data directory at each call, and passes on the other
 * two paths from AppSettings and DefaultParamFiles unchanged.
 */
#include "project/ProjectFolders.h"

#include "base/AppSettings.h"
#include "model/DefaultParamFiles.h"

namespace ProjectFolders {

QString staging()
{
    return DefaultParamFiles::appDataDir() + "/temp/prj";
}

QString autoSave()
{
    return DefaultParamFiles::appDataDir() + "/temp/autosave";
}

QString settingsFile()
{
    return AppSettings::configFile();
}

QString projectParameters()
{
    return DefaultParamFiles::projectFolder();
}

} // namespace ProjectFolders
