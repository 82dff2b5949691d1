#pragma once
// One drill group while the holes of a side are collected: its key, tool
// size, kind and members. Lives for one grouping run.

#include "pcb/model/PCBDrillGroupInfo.h"

#include <QList>
#include <QString>

struct PCBDrillGroupCandidate
{
    QString groupKey; // unique among the candidates
    double nominalToolDiameterMm = 0.0;
    bool roundedSmallHoleGroup = false; // drilled at a size rounded to 0.1 mm
    bool slotGroup = false;
    QList<PCBDrillFeatureInfo> features; // in collection order
};
