#pragma once
// The record of the open project, as far as the operation model reads and
// writes it: its coordinate systems, scheme, machine, collets and stock.

#include "Coordinates.h"
#include "SchemeType.h"
#include "StockInfo.h"
#include "cam_MachineInfo.h"

#include <QList>
#include <QMap>
#include <QVector>

#include <cstdint>

struct ProjectInfo {
    ProjectInfo() = default;
    // Owns its coordinate systems, so it is not copied.
    ProjectInfo(const ProjectInfo&) = delete;
    ProjectInfo& operator=(const ProjectInfo&) = delete;
    ~ProjectInfo() { qDeleteAll(lstCoordinate); }

    cam_MachineInfo machine;
    int32_t emMachineType = 0; // index into the database's machine list
    SchemeType emSchemeType = SchemeType::None;
    QVector<int> vecClamDiameter{1}; // collet size codes 0 to 4
    QList<double> lstClamDiameter;   // their diameters, mm
    StockInfo stStockInfo;
    // Work coordinate systems by key, walked in ascending order; entries
    // may be null. Owned.
    QMap<int, Coordinates*> lstCoordinate;
};
