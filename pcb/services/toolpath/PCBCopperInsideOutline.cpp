/*
 * Compares each eligible copper layer of one side with the board its outline encloses, and returns
 * a sentence about the first layer that runs outside. The outline's rings are merged and their
 * holes filled to get the board, which is widened a little before being subtracted from the
 * copper; what remains decides whether there is a message. The unwidened board then gives the
 * wording and the distance. The outline's description is built separately from the outline
 * selection state, so the message can name the shape the user picked. An outline or layer that
 * cannot be read yields no message here.
 */
#include "pcb/services/toolpath/PCBCopperInsideOutline.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBClearanceContours.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QObject>

#include <algorithm>

namespace {

using Clipper2Lib::ClipType;
using pcbclearance::PathsD;

// Less than this outside the outline is the weld grid and the arcs'
// chords, not copper.
constexpr double kOutsideAreaMm2 = 0.01;
// How far past the outline copper may run before its area counts, in millimetres. The area limit
// above then judges what lies beyond this band.
constexpr double kTouchMm = 0.02;

// Falls back to the file name so that a message still names a source without a display name.
QString nameOf(const PCBSourceRecord& source)
{
    return source.displayName.isEmpty() ? source.originalFileName : source.displayName;
}

// The board an outline encloses: every outer boundary filled. A stroked
// outline is read as two rings, its stroke's outer and inner edge; filled
// even-odd they leave only the stroke, and copper inside it would read as
// outside the board.
PathsD enclosedBy(const PathsD& outline)
{
    // The union gives outer boundaries a positive area and holes a negative one, so the sign test
    // drops the holes. A stroke read as a 10 x 10 ring around a 9.8 x 9.8 ring covers 3.96 mm²;
    // without the inner ring the board is the full 100 mm².
    PathsD outers;
    for (const Clipper2Lib::PathD& ring : pcbclearance::booleanOf(ClipType::Union, outline, {}))
        if (Clipper2Lib::Area(ring) > 0.0)
            outers.push_back(ring);
    // An outer boundary can lie within another once the holes are gone. Non-zero filling merges
    // the two, where even-odd filling would cut the inner one out of the board again.
    Clipper2Lib::ClipperD clipper(pcbclearance::kPrecision);
    clipper.AddSubject(outers);
    PathsD filled;
    clipper.Execute(ClipType::Union, Clipper2Lib::FillRule::NonZero, filled);
    return filled;
}

// Two fixed decimals suit the area limit: an area just above 0.01 mm² still prints as 0.01, not as
// zero.
QString millimetres(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

// The cases run from the most specific source to the least: a mapped Outline file, the box around
// the copper, then a contour picked on a layer. The order matters, since a mapped outline must be
// named even when a fallback mode is also set.
QString outlineShapeText(Scene* scene, const ProjectInfo& project, PCBExecutionSide side)
{
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    const PCBOutlineViewState view = PCBOutlineSelectionService::viewState(
        scene, project, PCBOutlineSelectionService::sourceSide(pcb));
    // With no eligible Outline source in the list, control falls through to the fallback
    // descriptions.
    if (view.mappedOutlineAvailable || PCBOutlineSelectionService::hasMappedOutline(pcb))
        for (const PCBSourceRecord& source : pcb.sources)
            if (source.layerType == PCBLayerType::Outline &&
                PCBSourceService::isMachiningEligible(source))
                return QObject::tr("the board outline of %1").arg(nameOf(source));
    if (view.copperBox)
        return QObject::tr("the board outline boxed around every layer's copper");
    const PCBSourceRecord* chosen =
        PCBToolpathBuilderShared::findSource(pcb, view.selectedSourceId);
    const QString line = view.mode == PCBOutlineFallbackMode::DoubleLine
                             ? QObject::tr("double-line")
                             : QObject::tr("single-line");
    // The selected id may match no source; the side's name then stands in for the layer's.
    if (!chosen)
        return QObject::tr("the %1 board outline").arg(PCBToolpathBuilderShared::sideName(side));
    return QObject::tr("the %1 board outline taken from a contour of %2")
        .arg(line, nameOf(*chosen));
}

QString copperOutsideOutlineText(Scene* scene, const ProjectInfo& project,
                                 const PCBLayerStrategyInfo& process)
{
    const PCBExecutionSide side = process.executionSide;
    const QStringList outlineIds = collectOutlineMeshIds(scene, project, side);
    PathsD outline;
    QString unread;
    if (!extractClearanceContours(scene, outlineIds, outline, unread, QStringLiteral("outline")) ||
        outline.empty())
        return {};
    const PathsD board = enclosedBy(outline);
    // Copper that only touches the outline (a pour drawn to the edge) is
    // the writer's rounding, not copper outside the board.
    const PathsD reach = pcbclearance::inflated(board, kTouchMm);
    const pcbclearance::ClearanceBox edge = pcbclearance::boxOf(board);
    // The first layer found outside ends the search, so a later one is reported after the earlier
    // one has been dealt with.
    for (const QString& sourceId : process.sourceIds) {
        const PCBSourceRecord* source =
            PCBToolpathBuilderShared::findSource(project.SchemeInfoPCB, sourceId);
        if (!source || source->layerType != PCBLayerType::Copper || source->executionSide != side ||
            !PCBSourceService::isMachiningEligible(*source))
            continue;
        PathsD copper;
        if (!extractClearanceContours(
                scene, collectSourceMeshIds(scene, project, *source, PCBExecutionSide::Unassigned),
                copper, unread, QStringLiteral("copper")))
            continue;
        // A track 1 mm wide that runs 0.5 mm past a straight edge leaves about 0.48 mm² here,
        // because the first 0.02 mm belongs to the widened board. One that runs 0.015 mm past
        // leaves nothing.
        const PathsD outside = pcbclearance::booleanOf(
            ClipType::Difference, pcbclearance::booleanOf(ClipType::Union, copper, {}), reach);
        const double area = pcbclearance::netArea(outside);
        // Written as a negated comparison so that an area that is not a number is skipped too.
        if (!(area > kOutsideAreaMm2))
            continue;
        // Copper wholly apart from the outline crosses none of its edges,
        // but the outline would cut the board free without it: no
        // isolation of it would be on the board.
        const double inside =
            pcbclearance::netArea(pcbclearance::booleanOf(ClipType::Intersection, copper, board));
        // The distance compares bounding boxes, so it is a figure for the message and not a test.
        // Copper in the notch of an L-shaped board is outside the board yet inside its box, and
        // the 0.0 in the list makes that read as 0.00 mm.
        const pcbclearance::ClearanceBox past = pcbclearance::boxOf(copper);
        const double beyond = std::max({edge.minX - past.minX, past.maxX - edge.maxX,
                                        edge.minY - past.minY, past.maxY - edge.maxY, 0.0});
        const QString said =
            inside > kOutsideAreaMm2
                ? QObject::tr("The %1 copper layer %2 lies partly outside %3: %4 mm² of its "
                              "copper, up to %5 mm past the outline's box, where no isolation "
                              "can be cut.")
                : QObject::tr("The %1 copper layer %2 lies wholly outside %3: all %4 mm² of its "
                              "copper, up to %5 mm past the outline's box, where no isolation "
                              "can be cut.");
        // One call fills all five places in a single pass, so a percent sign and digit in a
        // layer's name are not taken for a placeholder.
        return said.arg(PCBToolpathBuilderShared::sideName(side), nameOf(*source),
                        outlineShapeText(scene, project, side), millimetres(area),
                        millimetres(beyond)) +
               QObject::tr(" Choose an outline that holds the copper of every layer on the Board "
                           "Outline Setup card, or map the board's Outline file.");
    }
    return {};
}
