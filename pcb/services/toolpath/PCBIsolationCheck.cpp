/*
 * Judges a copper pocket by the program it exports. finding() first turns away paths it has no
 * verdict on, then brings the side's copper and outline contours into the program's frame, parses
 * the job, sweeps its moves and lets copperJoins compare the two; sentence() puts the joins into
 * words. Each stage needs the one before it, and a stage that fails ends the check with an empty
 * string. Nothing is kept between calls.
 */
#include "pcb/services/toolpath/PCBIsolationCheck.h"

#include "model/Paths.h"
#include "model/Tool.h"
#include "pcb/services/toolpath/PCBClearanceContours.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "project/ProjectInfo.h"
#include "simulation/LoadOptions.h"
#include "simulation/ProgramParser.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <glm/vec4.hpp>

#include <algorithm>
#include <exception>

namespace PCBIsolationCheck {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

namespace {

// Joins named one by one; the rest are counted.
constexpr std::size_t kNamedJoins = 5;

// Pads leave the switch for the shared return, so a value outside the enum reads as "pad" too.
QString kindName(pcbisolation::ItemKind kind)
{
    switch (kind) {
    case pcbisolation::ItemKind::Track:
        return QObject::tr("track");
    case pcbisolation::ItemKind::Area:
        return QObject::tr("copper area");
    case pcbisolation::ItemKind::Pad:
        break;
    }
    return QObject::tr("pad");
}

QString millimetres(double value)
{
    return QString::number(value, 'f', 2);
}

// Appends to `out` without clearing it, and only once the extraction has succeeded. The
// extraction's error text is dropped here: the caller learns no more than true or false.
bool readContours(Scene* scene, const QStringList& ids, const glm::dmat4& worldToFrame,
                  const QString& kind, PathsD& out)
{
    QString error;
    PathsD world;
    if (ids.isEmpty() || !extractClearanceContours(scene, ids, world, error, kind))
        return false;
    // The board lies in the frame's XY plane: its points keep their place
    // whatever height the scene holds them at.
    for (const PathD& ring : world) {
        PathD framed;
        framed.reserve(ring.size());
        for (const PointD& p : ring) {
            // The fourth component of 1 makes the matrix's translation count; with 0 the rings
            // would be turned but not moved to the program's origin.
            const glm::dvec4 q = worldToFrame * glm::dvec4(p.x, p.y, 0.0, 1.0);
            framed.emplace_back(q.x, q.y);
        }
        out.push_back(std::move(framed));
    }
    return true;
}

// One selected mesh in common with the side's copper is enough; the pocket need not select all of
// it.
bool isCopperPocketOf(const ::Paths& path, const QStringList& copperIds)
{
    if (path.getType() != PathType::Pocket2D)
        return false;
    const QSet<QString> copper(copperIds.begin(), copperIds.end());
    for (const std::string& id : path.getSelectedMeshesUuid())
        if (copper.contains(QString::fromStdString(id)))
            return true;
    return false;
}

} // namespace

QString sentence(const pcbisolation::CopperJoins& joins,
                 const std::vector<pcbisolation::ToolCut>& tools,
                 const std::function<QString(std::int32_t)>& toolName)
{
    if (joins.joins.empty())
        return QString();
    // This return must stay ahead of the search below: min_element gives the end iterator for an
    // empty list, and that cannot be dereferenced.
    if (tools.empty())
        return QObject::tr("The program cuts nothing below the copper face: its %1 copper items "
                           "all stay joined.")
            .arg(joins.items.size());
    // Widths are those at each tool's deepest cut. Of two tools equally narrow, the one met first
    // in the program is named.
    const pcbisolation::ToolCut finest = *std::min_element(
        tools.begin(), tools.end(), [](const auto& a, const auto& b) { return a.width < b.width; });
    const QString cutter = QObject::tr("\"%1\" cuts %2 mm wide at %3 mm deep")
                               .arg(toolName ? toolName(finest.toolNumber) : QString(),
                                    millimetres(finest.width), millimetres(finest.depth));
    QStringList lines;
    for (std::size_t k = 0; k < joins.joins.size() && k < kNamedJoins; ++k) {
        const pcbisolation::CopperJoin& join = joins.joins[k];
        QString pair = kindName(joins.items[join.first].kind) + QObject::tr(" and ") +
                       kindName(joins.items[join.second].kind);
        // Raised after joining, so a track and a pad read "Track and pad".
        pair[0] = pair[0].toUpper();
        lines << QObject::tr("%1 at X %2 Y %3 stay joined: gap %4 mm, %5.")
                     .arg(pair, millimetres(join.at.x), millimetres(join.at.y),
                          millimetres(join.gap), cutter);
    }
    // With 7 joins the loop names five and this line counts the other 2; with exactly 5 it is left
    // out.
    if (joins.joins.size() > kNamedJoins)
        lines << QObject::tr("%1 more pairs of copper items stay joined.")
                     .arg(joins.joins.size() - kNamedJoins);
    lines << QObject::tr("The cut does not isolate them: choose a finer cutter or a shallower "
                         "cut, or widen the gaps.");
    return lines.join(QLatin1Char('\n'));
}

QString finding(Scene* scene, const ProjectInfo& project, PCBExecutionSide side,
                const ::Paths& path, const std::string& job, const glm::dmat4& worldToFrame)
{
    // The cheap tests come first, so a path of another kind costs no mesh extraction and no
    // parsing.
    if (!scene || job.empty() || path.getType() != PathType::Pocket2D ||
        (side != PCBExecutionSide::Top && side != PCBExecutionSide::Bottom))
        return QString();
    const QStringList copperIds = collectCopperMeshIds(scene, project, side);
    if (!isCopperPocketOf(path, copperIds))
        return QString();
    PathsD copper;
    PathsD outline;
    // Both sets of contours are needed: without the outline there is no finding either, even where
    // the copper was read.
    if (!readContours(scene, copperIds, worldToFrame, QStringLiteral("copper"), copper) ||
        !readContours(scene, collectOutlineMeshIds(scene, project, side), worldToFrame,
                      QStringLiteral("outline"), outline))
        return QString();
    tridexel::ParsedProgram program;
    try {
        program = tridexel::parseProgram(job, tridexel::LoadOptions());
    } catch (const std::exception&) {
        return QString();
    }
    const pcbisolation::Sweep sweep = pcbisolation::sweepOf(program);
    const pcbisolation::CopperJoins joins =
        pcbisolation::copperJoins(copper, outline, sweep.pieces);
    // The lambda holds `path` by reference, which is fine as sentence() calls it before returning.
    // Null tools are skipped, and a number that none of the path's tools has, say 3, is named
    // "T3".
    return sentence(joins, sweep.tools, [&path](std::int32_t number) {
        for (const Tool* tool : path.getTools())
            if (tool && tool->getToolNumber() == number)
                return tool->getToolName();
        return QObject::tr("T%1").arg(number);
    });
}

} // namespace PCBIsolationCheck
