/*
 * Saves the vector laser settings on top of the Paths record and reads them back, accepting older
 * keys as well. Only the current keys are written, so loading an older record and saving it again
 * converts the fields of this class.
 */
#include "model/LaserVectorPath.h"

#include "model/JsonFields.h"

LaserVectorPath::LaserVectorPath(const LaserVectorPath* other)
    : LaserVectorPath(other ? *other : LaserVectorPath())
{
}

QJsonObject LaserVectorPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("speed"), static_cast<double>(speed));
    o.insert(QStringLiteral("laserpower"), static_cast<double>(laserPower));
    o.insert(QStringLiteral("lasermode"), static_cast<int>(laserMode));
    o.insert(QStringLiteral("fIndentDistance"), static_cast<double>(indentDistance));
    o.insert(QStringLiteral("bidirectional"), bidirectional);
    o.insert(QStringLiteral("lineinterval"), static_cast<double>(lineInterval));
    o.insert(QStringLiteral("linesperinch"), linesPerInch);
    o.insert(QStringLiteral("scanangle"), scanAngle);
    o.insert(QStringLiteral("zoffset"), static_cast<double>(zOffset));
    o.insert(QStringLiteral("passesnum"), passesNum);
    return o;
}

void LaserVectorPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    speed = static_cast<float>(toDouble(o[QStringLiteral("speed")]));
    laserPower = static_cast<float>(toDouble(o[QStringLiteral("laserpower")]));
    // Stored as read; a missing or non-integral number gives 0, the line mode.
    laserMode = static_cast<OutMode>(toInt32(o[QStringLiteral("lasermode")]));
    // The older key is a flag, so true becomes a distance of 1.0 and false 0.0. The current key is
    // read afterwards to replace it: true here with fIndentDistance 0.4 ends as 0.4.
    if (o.contains("indentdisatance"))
        indentDistance = toBool(o[QStringLiteral("indentdisatance")]) ? 1.0f : 0.0f;
    if (o.contains("fIndentDistance"))
        indentDistance = static_cast<float>(toDouble(o[QStringLiteral("fIndentDistance")]));
    // Without the contains tests an absent key would read as false and overwrite the switch; the
    // order lets the current spelling decide when both are present.
    if (o.contains("bidirecttional"))
        bidirectional = toBool(o[QStringLiteral("bidirecttional")]);
    if (o.contains("bidirectional"))
        bidirectional = toBool(o[QStringLiteral("bidirectional")]);
    lineInterval = static_cast<float>(toDouble(o[QStringLiteral("lineinterval")]));
    linesPerInch = toInt32(o[QStringLiteral("linesperinch")]);
    scanAngle = toInt32(o[QStringLiteral("scanangle")]);
    zOffset = static_cast<float>(toDouble(o[QStringLiteral("zoffset")]));
    passesNum = toInt32(o[QStringLiteral("passesnum")]);
}
