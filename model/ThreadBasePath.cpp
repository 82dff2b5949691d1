#include "model/ThreadBasePath.h"

#include "model/JsonFields.h"

QJsonObject ThreadBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("enableclear"), enableclear);
    o.insert(QStringLiteral("direction"), static_cast<int>(direction));
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(pathOrder));
    o.insert(QStringLiteral("luoJu"), luoJu);
    o.insert(QStringLiteral("hangJu"), hangJu);
    o.insert(QStringLiteral("jiaJiao"), jiaJiao);
    o.insert(QStringLiteral("holeScrew"), holeScrew);
    o.insert(QStringLiteral("guiGe"), guiGe);
    o.insert(QStringLiteral("zuoXuan"), zuoXuan);
    o.insert(QStringLiteral("setStartXYZ"), setStartXYZ);
    o.insert(QStringLiteral("fenCengJiaGong"), fenCengJiaGong);
    o.insert(QStringLiteral("ChongfuJiaGong"), ChongfuJiaGong);
    o.insert(QStringLiteral("inSide"), inSide);
    o.insert(QStringLiteral("threadDiameter"), threadDiameter);
    o.insert(QStringLiteral("fencengshu"), fencengshu);
    o.insert(QStringLiteral("offsetXY"), offsetXY);
    return o;
}

void ThreadBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableclear = toBool(o[QStringLiteral("enableclear")]);
    pathOrder = static_cast<PathOrderCLear>(toInt32(o[QStringLiteral("pathOrder")]));
    direction = static_cast<Direction>(toInt32(o[QStringLiteral("direction")]));
    luoJu = toDouble(o[QStringLiteral("luoJu")]);
    hangJu = toDouble(o[QStringLiteral("hangJu")]);
    jiaJiao = toDouble(o[QStringLiteral("jiaJiao")]);
    holeScrew = toDouble(o[QStringLiteral("holeScrew")]);
    guiGe = toText(o[QStringLiteral("guiGe")]);
    zuoXuan = toBool(o[QStringLiteral("zuoXuan")]);
    setStartXYZ = toBool(o[QStringLiteral("setStartXYZ")]);
    fenCengJiaGong = toBool(o[QStringLiteral("fenCengJiaGong")]);
    ChongfuJiaGong = toBool(o[QStringLiteral("ChongfuJiaGong")]);
    fencengshu = toInt32(o[QStringLiteral("fencengshu")]);
    if (fencengshu < 1)
        fencengshu = 1;
    inSide = toBool(o[QStringLiteral("inSide")]);
    threadDiameter = toDouble(o[QStringLiteral("threadDiameter")]);
    offsetXY = toDouble(o[QStringLiteral("offsetXY")]);
}
