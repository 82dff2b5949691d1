#pragma once
// The record of the open project: machine, stock and material, placement
// options, the guided-scheme state with one record per machining mode, the
// work coordinate systems with their operations and the 3D-model layers.
// It is the "project" object of the project file.

#include "library/cam_MachineInfo.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "project/ModelAutoProcess.h"
#include "project/ModelInfo.h"
#include "project/SchemeType.h"
#include "project/StockInfo.h"
#include "project/scheme/SchemeInfo2DCNC.h"
#include "project/scheme/SchemeInfo2DLaser.h"
#include "project/scheme/SchemeInfo3DCNC.h"
#include "project/scheme/SchemeInfo3DRelief.h"
#include "project/scheme/SchemeInfo4DRelief.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

struct ProjectInfo
{
    ProjectInfo() = default;
    // Copies own deep copies of the coordinate systems and layers, so no
    // object is ever shared between two records.
    ProjectInfo(const ProjectInfo& other);
    // Deletes the coordinate systems and layers held before.
    ProjectInfo& operator=(const ProjectInfo& other);
    ~ProjectInfo();

    // Every key, the date of writing stored into nSaveDate as well.
    QJsonObject toJson();
    // Overwrites every member: a missing or mistyped key gives the empty
    // value, not the construction default. Only the scheme record of the
    // mode read is filled; the records of the other modes 0 to 5 start anew.
    // The coordinate systems and layers held before are deleted.
    void fromJson(const QJsonObject& object);

    // Where toJson takes today's date from; an empty source is the local
    // calendar. Tests pin the date with it.
    using DateSource = std::function<QDate()>;
    static void setDateSource(DateSource source);

    QString strProjectName;
    int32_t nSaveDate = 0; // year * 10000 + month * 100 + day
    int32_t emUnit = 0;
    cam_MachineInfo machine;
    int32_t emMachineType = 0;    // index into the database's machine list
    bool b4DType = false;         // machined on the rotary axis
    bool bCurSchemeWidget = true; // the scheme page, not the operation list
    int32_t nSchemePageIndex = -1;
    QString strCNC3DSchemePageId;
    SchemeType emSchemeType = SchemeType::None;
    QString strSchemeName;
    QVector<int> vecClamDiameter{1}; // collet size codes 0 to 4
    QList<double> lstClamDiameter;   // their diameters, mm
    int32_t emCurMachiningAngle = 0; // key of the current coordinate system
    int32_t emOriginPoint = 0;
    QByteArray arrPrjImage;
    StockInfo stStockInfo;
    ModelAutoProcess stModelAutoProcess;
    ModelInfo stModelInfo;
    int32_t em3DBasePosition = 0;
    int32_t em4DBasePosition = 0;
    double dClampLength = 0.0;
    bool bEnableTailTop = true;
    ::SchemeInfo2DCNC SchemeInfo2DCNC;
    ::SchemeInfo2DLaser SchemeInfo2DLaser;
    ::SchemeInfo3DRelief SchemeInfo3DRelief;
    ::SchemeInfo4DRelief SchemeInfo4DRelief;
    ::SchemeInfo3DCNC SchemeInfo3DCNC;
    ::SchemeInfoPCB SchemeInfoPCB;
    // Work coordinate systems by key, walked in ascending order; entries
    // may be null. Owned.
    QMap<int, Coordinates*> lstCoordinate;
    QList<Graphics*> lst3DModels; // owned
    bool bShow3DModels = true;
    int32_t nGraphihcessMaxNum = 0; // layer counter for new layer ids
    int32_t nToolPathesMaxNum = 0;
    bool bEnableArcFit = false;

private:
    void deleteOwned();
    // Every member but the coordinate systems and layers.
    void copyPlain(const ProjectInfo& other);
    void copyOwned(const ProjectInfo& other);
    void readSchemes(const QJsonObject& schemes);
    // Into `schemes`: every scheme record that holds anything (a custom
    // project's guided origin).
    void writeHeldSchemes(QJsonObject& schemes) const;
};
