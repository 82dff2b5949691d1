#include "ProjectFolders.h"

#include "DefaultParamFiles.h"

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
    return DefaultParamFiles::appDataDir() + "/config.ini";
}

QString projectParameters()
{
    return DefaultParamFiles::projectFolder();
}

} // namespace ProjectFolders
