/*
 * Writes and reads one cutting-data entry as a run of untagged fields, so both operators must keep
 * the same order and widths, and a change to one needs the same change in the other.
 */
#include "model/ToolProperties.h"

QDataStream& operator<<(QDataStream& stream, const ToolProperties& p)
{
    stream << p.propertiesId << p.materialId << p.materialSubcategoryName;
    stream << static_cast<qint32>(p.spindleSpeed) << static_cast<qint32>(p.feedRate)
           << static_cast<qint32>(p.plungeFeedRate);
    stream << p.stepOverPercent << p.stepOver << p.stepDown;
    stream << static_cast<qint32>(p.coolant) << p.deleted << p.lastUpdateDate;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, ToolProperties& p)
{
    // Read as qint32 to match the casts on the writing side, four bytes each in the stream.
    qint32 spindle = 0, feed = 0, plunge = 0, coolant = 0;
    stream >> p.propertiesId >> p.materialId >> p.materialSubcategoryName;
    stream >> spindle >> feed >> plunge;
    stream >> p.stepOverPercent >> p.stepOver >> p.stepDown;
    stream >> coolant >> p.deleted >> p.lastUpdateDate;
    p.spindleSpeed = spindle;
    p.feedRate = feed;
    p.plungeFeedRate = plunge;
    p.coolant = coolant;
    return stream;
}
