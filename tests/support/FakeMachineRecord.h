#pragma once
// The fake machine stands for models whose record gives 100 mm of Z below
// machine zero. A fixture without the database of machines gives the
// open project that record, as a project made for the machine holds it,
// so that moves on Z are held to it rather than refused for want of one.

#include "project/ProjectManager.h"

namespace fakemachine {

constexpr double kRecordedZTravel = 100.0;

inline void giveProjectTheMachinesZ()
{
    ProjectManager::getInstance().getProjectInfo().machine.range_z = kRecordedZTravel;
}

} // namespace fakemachine
