#include "model/ThreadBasePath.h"

#include "model/JsonFields.h"

QJsonObject ThreadBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["enableclear"] = enableclear;
    o["direction"] = static_cast<int>(direction);
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["luoJu"] = luoJu;
    o["hangJu"] = hangJu;
    o["jiaJiao"] = jiaJiao;
    o["holeScrew"] = holeScrew;
    o["guiGe"] = guiGe;
    o["zuoXuan"] = zuoXuan;
    o["setStartXYZ"] = setStartXYZ;
    o["fenCengJiaGong"] = fenCengJiaGong;
    o["ChongfuJiaGong"] = ChongfuJiaGong;
    o["inSide"] = inSide;
    o["threadDiameter"] = threadDiameter;
    o["fencengshu"] = fencengshu;
    o["offsetXY"] = offsetXY;
    return o;
}

void ThreadBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableclear = toBool(o["enableclear"]);
    pathOrder = static_cast<PathOrderCLear>(toInt32(o["pathOrder"]));
    direction = static_cast<Direction>(toInt32(o["direction"]));
    luoJu = toDouble(o["luoJu"]);
    hangJu = toDouble(o["hangJu"]);
    jiaJiao = toDouble(o["jiaJiao"]);
    holeScrew = toDouble(o["holeScrew"]);
    guiGe = toText(o["guiGe"]);
    zuoXuan = toBool(o["zuoXuan"]);
    setStartXYZ = toBool(o["setStartXYZ"]);
    fenCengJiaGong = toBool(o["fenCengJiaGong"]);
    ChongfuJiaGong = toBool(o["ChongfuJiaGong"]);
    fencengshu = toInt32(o["fencengshu"]);
    if (fencengshu < 1)
        fencengshu = 1;
    inSide = toBool(o["inSide"]);
    threadDiameter = toDouble(o["threadDiameter"]);
    offsetXY = toDouble(o["offsetXY"]);
}
