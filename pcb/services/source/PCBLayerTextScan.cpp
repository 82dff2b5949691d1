/*
 * Decides from plain bytes what side and type a layer file's head points to, and whether a whole
 * file is complete but draws nothing. contentEvidence lowers the head once and tries the Excellon
 * header, the file function and the layer markers in that order; the first two end the search when
 * found. Its helpers therefore compare against lower-case literals, while isEmptyValidSource and
 * its line test work on upper-case text. Nothing is kept between calls.
 */
#include "pcb/services/source/PCBLayerTextScan.h"

#include <QList>

#include <array>

namespace {

using PCBLayerTextScan::Evidence;

// "%" lines may stand before an Excellon header; only a first line that is
// exactly the header counts (a comment behind it does not).
bool startsWithExcellonHeader(const QByteArray& lower)
{
    QByteArray text = lower.trimmed();
    // Only the sign is dropped, not the rest of its line: "%" followed by a line "m48" passes,
    // while "%abc" before "m48" leaves "abc" as the first line and fails.
    while (text.startsWith('%'))
        text = text.mid(1).trimmed();
    const int end = text.indexOf('\n');
    return (end < 0 ? text : text.left(end)).trimmed() == "m48";
}

// `at` points just behind the attribute's comma. The value runs to the next '*', else to the
// line's end, else to the end of the text: "copper,l1,top*" gives the fields copper, l1 and top,
// hence Copper on Top.
Evidence fileFunctionEvidence(const QByteArray& lower, int at)
{
    const int start = at;
    int end = lower.indexOf('*', start);
    if (end < 0)
        end = lower.indexOf('\n', start);
    if (end < 0)
        end = lower.size();
    QList<QByteArray> fields = lower.mid(start, end - start).split(',');
    for (QByteArray& field : fields)
        field = field.trimmed();

    Evidence evidence;
    // split returns at least one field, even for an empty value, so first() is valid here.
    const QByteArray& first = fields.first();
    if (first == "copper")
        evidence.layerType = PCBLayerType::Copper;
    else if (first == "soldermask")
        evidence.layerType = PCBLayerType::Soldermask;
    else if (first == "legend")
        evidence.layerType = PCBLayerType::Silkscreen;
    else if (first == "paste")
        evidence.layerType = PCBLayerType::Solderpaste;
    else if (first == "profile" || first == "route")
        evidence.layerType = PCBLayerType::Outline;
    else if (first == "drawing")
        evidence.layerType = PCBLayerType::Ignore;
    else if ((first == "plated" || first == "nonplated") && fields.contains("drill"))
        evidence.layerType = PCBLayerType::Drill;

    bool top = false;
    bool bottom = false;
    for (const QByteArray& field : fields) {
        top = top || field == "top" || field == "front";
        bottom = bottom || field == "bot" || field == "bottom" || field == "back";
    }
    // Naming both sides or neither leaves the side Unknown.
    if (top != bottom)
        evidence.side = top ? PCBSourceSide::Top : PCBSourceSide::Bottom;
    // Has to follow the side test: a drill or outline counts as shared even when its fields name a
    // side.
    if (evidence.layerType == PCBLayerType::Drill || evidence.layerType == PCBLayerType::Outline)
        evidence.side = PCBSourceSide::SharedMechanical;
    return evidence;
}

struct MarkerFamily
{
    const char* top;
    const char* bottom;
    PCBLayerType type;
};

// The markers are lower case because they are searched in lowered text.
constexpr std::array<MarkerFamily, 4> kMarkerFamilies{{
    {"etch/top", "etch/bottom", PCBLayerType::Copper},
    {"pastemask_top", "pastemask_bottom", PCBLayerType::Solderpaste},
    {"soldermask_top", "soldermask_bottom", PCBLayerType::Soldermask},
    {"silkscreen_top", "silkscreen_bottom", PCBLayerType::Silkscreen},
}};

// One family's markers give its type; markers of several say nothing.
Evidence markerEvidence(const QByteArray& lower)
{
    Evidence evidence;
    int families = 0;
    for (const MarkerFamily& family : kMarkerFamilies) {
        const bool top = lower.contains(family.top);
        const bool bottom = lower.contains(family.bottom);
        if (!top && !bottom)
            continue;
        ++families;
        evidence.layerType = family.type;
        evidence.side = top == bottom ? PCBSourceSide::Unknown
                        : top         ? PCBSourceSide::Top
                                      : PCBSourceSide::Bottom;
    }
    // With "etch/top" and "soldermask_top" in one text, `evidence` holds just the later family, so
    // it is thrown away whenever the count is not one.
    return families == 1 ? evidence : Evidence();
}

// Expects a trimmed, upper-case line. "T1C0.8" defines a tool and has no coordinate, while
// "G00X1Y2" has one; a ';' comment never counts.
bool carriesCoordinates(const QByteArray& line)
{
    if (line.startsWith(';'))
        return false;
    if (line.startsWith('X') || line.startsWith('Y'))
        return true;
    if (line.startsWith('G') || line.startsWith('T'))
        return line.contains('X') || line.contains('Y');
    return false;
}

} // namespace

namespace PCBLayerTextScan {

Evidence contentEvidence(const QByteArray& head, bool txtSuffix)
{
    const QByteArray lower = head.left(kHeadBytes).toLower();
    if (txtSuffix && startsWithExcellonHeader(lower))
        return {PCBSourceSide::SharedMechanical, PCBLayerType::Drill};
    static const QByteArray fileFunction("tf.filefunction,");
    const int at = lower.indexOf(fileFunction);
    // A file function settles the matter even when its type is not recognised; the markers are
    // then not consulted.
    if (at >= 0)
        return fileFunctionEvidence(lower, at + fileFunction.size());
    return markerEvidence(lower);
}

bool isEmptyValidSource(const QByteArray& content, bool drillSuffix)
{
    const QByteArray text = content.toUpper().trimmed();
    if (text.isEmpty())
        return false;
    // An "M48" makes the text a drill file whatever its suffix. M30 is required as well, so a file
    // cut off before its end does not pass as empty.
    if (drillSuffix || text.contains("M48")) {
        if (!text.contains("M48") || !text.contains("M30"))
            return false;
        for (const QByteArray& line : text.split('\n'))
            if (carriesCoordinates(line.trimmed()))
                return false;
        return true;
    }
    // A single "D01*" or "D03*" anywhere means there is something to draw; other operations, such
    // as plain moves, do not.
    const bool units = text.contains("%MO") || text.contains("G70*") || text.contains("G71*");
    return units && text.contains("%FS") && text.contains("M02*") && !text.contains("D01*") &&
           !text.contains("D03*");
}

} // namespace PCBLayerTextScan
