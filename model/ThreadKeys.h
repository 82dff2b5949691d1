#pragma once
// The JSON keys the two thread classes share.

#include "JsonFields.h"

#include <QJsonObject>

namespace ThreadKeys {

template <class Thread>
void write(const Thread& op, QJsonObject& o)
{
    o["enableclear"] = op.enableclear;
    o["direction"] = static_cast<int>(op.getDirection());
    o["pathOrder"] = static_cast<int>(op.getPathOrder());
    o["luoJu"] = op.luoJu;
    o["hangJu"] = op.hangJu;
    o["jiaJiao"] = op.jiaJiao;
    o["holeScrew"] = op.holeScrew;
    o["guiGe"] = op.guiGe;
    o["zuoXuan"] = op.zuoXuan;
    o["setStartXYZ"] = op.setStartXYZ;
    o["fenCengJiaGong"] = op.fenCengJiaGong;
    o["ChongfuJiaGong"] = op.ChongfuJiaGong;
    o["inSide"] = op.inSide;
    o["threadDiameter"] = op.threadDiameter;
    o["fencengshu"] = op.fencengshu;
    o["offsetXY"] = op.offsetXY;
}

template <class Thread>
void read(Thread& op, const QJsonObject& o)
{
    using namespace JsonFields;
    op.enableclear = toBool(o["enableclear"]);
    op.setPathOrder(static_cast<PathOrderCLear>(toInt32(o["pathOrder"])));
    op.setDirection(static_cast<Direction>(toInt32(o["direction"])));
    op.luoJu = toDouble(o["luoJu"]);
    op.hangJu = toDouble(o["hangJu"]);
    op.jiaJiao = toDouble(o["jiaJiao"]);
    op.holeScrew = toDouble(o["holeScrew"]);
    op.guiGe = toText(o["guiGe"]);
    op.zuoXuan = toBool(o["zuoXuan"]);
    op.setStartXYZ = toBool(o["setStartXYZ"]);
    op.fenCengJiaGong = toBool(o["fenCengJiaGong"]);
    op.ChongfuJiaGong = toBool(o["ChongfuJiaGong"]);
    op.fencengshu = toInt32(o["fencengshu"]);
    if (op.fencengshu < 1)
        op.fencengshu = 1;
    op.inSide = toBool(o["inSide"]);
    op.threadDiameter = toDouble(o["threadDiameter"]);
    op.offsetXY = toDouble(o["offsetXY"]);
}

} // namespace ThreadKeys
