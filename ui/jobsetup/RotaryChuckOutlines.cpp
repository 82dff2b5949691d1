/*
 * Turns outline strings into coloured painter paths and keeps the resulting sets for the life of
 * the process. The two mount builders and the housing all go through part(), so each string has to
 * stay within the syntax that svg_path_reader accepts; text it cannot read cuts the outline short
 * without an error.
 */
#include "ui/jobsetup/RotaryChuckOutlines.h"

#include "ui/jobsetup/SvgPathReader.h"

namespace rotary_chuck_outlines {
namespace {

const QColor plateColor(80, 80, 82);
const QColor jawColor(97, 98, 100);
const QColor blockColor(55, 55, 55);

// Shared by both mounts: the back plate and the round-cornered chuck body.
const char* const backPlateOutline = "M-0.74 52.4H10.54V181.54H-0.74Z";
// The body comes last in both mounts, so when the parts are painted in order it covers the jaws'
// left ends, which start near x 30 while the body reaches 72.36.
const char* const chuckBodyOutline =
    "M20.64 56.64H62.36C67.88 56.64 72.36 61.12 72.36 66.64V167.36"
    "S67.88 177.36 62.36 177.36H20.64C15.12 177.36 10.64 172.88 10.64 167.36"
    "V66.64s4.48-10 10-10z";

ChuckPart part(const char* outline, const QColor& fill, Qt::FillRule rule)
{
    ChuckPart result;
    result.path = svg_path_reader::parsePathData(QString::fromLatin1(outline));
    // A QPainterPath starts with the odd-even rule, so a winding part has to set its own.
    result.path.setFillRule(rule);
    result.fill = fill;
    result.fillRule = rule;
    return result;
}

QVector<ChuckPart> buildStandard()
{
    return {
        part(backPlateOutline, plateColor, Qt::WindingFill),
        // Jaws: a stepped bar with its screw slot cut out.
        part("M30.02 160H104.47V190H80V220.04H30.02Z m10 15h20v20h-20z", jawColor, Qt::OddEvenFill),
        part("M30.02 73H104.47V43H80V12.96H30.02Z m10-35h20v20h-20z", jawColor, Qt::OddEvenFill),
        part("M45.63 106H105.67V128.82H45.63Z", blockColor, Qt::WindingFill),
        part("M31.22 106H105.67V128.71H31.22Z M60 112h30v10h-30z", jawColor, Qt::OddEvenFill),
        part(chuckBodyOutline, plateColor, Qt::WindingFill),
    };
}

QVector<ChuckPart> buildReverse()
{
    return {
        part(backPlateOutline, plateColor, Qt::WindingFill),
        part("M30.02 150H104.47V180H80V210.04H30.02Z m10 15h20v20h-20z", jawColor, Qt::OddEvenFill),
        part("M30 83H104.45V53H80V22.96H30Z m10-35h20v20h-20z", jawColor, Qt::OddEvenFill),
        part("M30 106H104V128H30Z", jawColor, Qt::OddEvenFill),
        part(chuckBodyOutline, plateColor, Qt::WindingFill),
    };
}

} // namespace

// Function-local statics: the first use builds them once, safely under
// concurrent first use.
const QVector<ChuckPart>& standardChuck()
{
    static const QVector<ChuckPart> parts = buildStandard();
    return parts;
}

const QVector<ChuckPart>& reverseChuck()
{
    static const QVector<ChuckPart> parts = buildReverse();
    return parts;
}

const ChuckPart& longHeadHousing()
{
    // With odd-even filling, the second outline cuts a window out of the first, and the third lies
    // inside both, so it counts three and is filled as a bar.
    static const ChuckPart housing =
        part("M0 0H115.28V194H0Z M10 20h95.28v154h-95.28z M20 90h75.28v14h-75.28z", plateColor,
             Qt::OddEvenFill);
    return housing;
}

} // namespace rotary_chuck_outlines
