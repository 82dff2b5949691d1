#pragma once
// Remembers a project's setup (machine, collets, stock material, shape and
// size) per guided machining mode, one small JSON file per mode under
// "config/ProjectDefault" of the application-data folder, and applies it to
// new projects in that mode. Failures return false and are only logged.

#include "project/SchemeType.h"

#include <QString>

struct ProjectInfo;

class ProjectDefaultConfigManager
{
public:
    static ProjectDefaultConfigManager* getInstance();

    // The mode's file, or an empty text for a mode without one.
    QString configFilePath(SchemeType scheme) const;
    // Writes the file of the project's mode; true when it was opened for
    // writing. A four-axis mode keeps the size saved for the other shape.
    bool saveFromProjectInfo(const ProjectInfo& info) const;
    // Applies the file of the project's mode; true when the machine, the
    // collets or a stock object were applied.
    bool loadToProjectInfo(ProjectInfo& info) const;

private:
    ProjectDefaultConfigManager() = default;
};
