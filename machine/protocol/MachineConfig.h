#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The controller's own configuration as downloaded from the machine, with
// the typed fields the Device pages read. Lengths are millimetres.
struct MachineConfig
{
    double anchor1X = -360.158;
    double anchor1Y = -234.568;
    double anchor2OffsetX = 90;
    double anchor2OffsetY = 45;
    double anchorWidth = 15;
    double anchorLength = 100;
    double worksizeX = 340;
    double worksizeY = 240;
    double rotationOffsetX = -8;
    double rotationOffsetY = 37.5;
    double rotationOffsetZ = 22.5;
    // Sizes of the fourth-axis parts the machine diagram draws; the model
    // line sets 1 and 3.
    double fourAxisLayout1 = 330;
    double fourAxisLayout2 = 102.5;
    double fourAxisLayout3 = 7;
    double fourAxisLayout4 = 102.5;
    double fourAxisLayout5 = 50;
    double fourAxisLayout6 = 4;
    double fourAxisLayout7 = 40;
    double fourAxisLayout8 = 70;
    double fourAxisLayout9 = 30;
    double toolrackOffsetX = 0;
    double toolrackOffsetY = 0;
    double toolrackZ = 0;
    double clearanceX = -75;
    double clearanceY = -3;
    double clearanceZ = -3;
    double laserModuleOffsetX = -37.3;
    double laserModuleOffsetY = 4.8;
    double laserModuleOffsetZ = 0;
    double probeHeight = 2;
    bool stopOnCoverOpen = false;
    // Empty turns the spindle overheat check off.
    std::optional<double> spindleMaxTemp;
    // Every key and value of the file, keys compared exactly.
    QMap<QString, QString> entries;
};
