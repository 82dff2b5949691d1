/*
 * Filters library tools by role, then picks one by size. The recommend functions settle the size
 * wanted and pass the library's groups to toolForRole, which searches the candidates in library
 * order. An empty id means "no tool" throughout, so absence travels as a value rather than an
 * error.
 */
#include "pcb/services/toolpath/PCBToolRecommendationService.h"

#include "geometry/MathConstants.h"
#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "model/Tools.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

constexpr int kFlatEnd = 1;
constexpr int kEngraving = 3;
constexpr int kDrill = 5;

bool nameIsOneOf(const QString& name, const QStringList& names)
{
    for (const QString& entry : names)
        if (name.compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool nameContainsOneOf(const QString& name, const QStringList& names)
{
    for (const QString& entry : names)
        if (name.contains(entry, Qt::CaseInsensitive))
            return true;
    return false;
}

// The group name must match entirely, the tool name only in part. A tool in group "Corn Bits"
// counts whatever it is called, and "Long Corn Mill 1.0" counts in any group, but a group called
// "My Corn Bits" marks nothing.
bool markedByName(const Tools& group, const Tool& tool, const QStringList& names)
{
    return nameIsOneOf(group.getName(), names) || nameContainsOneOf(tool.getToolName(), names);
}

bool servesRole(const Tools& group, const Tool& tool, PCBToolRole role)
{
    using Service = PCBToolRecommendationService;
    // Isolation and mask removal both use engraving tools and are split by the same names with
    // opposite tests, so an engraving tool serves exactly one of them. Change both cases together.
    switch (role) {
    case PCBToolRole::CopperIsolation:
        return tool.getToolType() == kEngraving &&
               !nameIsOneOf(group.getName(), Service::solderMaskRemoverNames()) &&
               !nameContainsOneOf(tool.getToolName(), Service::solderMaskRemoverNames());
    case PCBToolRole::SlotMilling:
    case PCBToolRole::OutlineCutting:
        return tool.getToolType() == kFlatEnd && markedByName(group, tool, Service::cornBitNames());
    case PCBToolRole::SoldermaskRemoval:
        return tool.getToolType() == kEngraving &&
               markedByName(group, tool, Service::solderMaskRemoverNames());
    case PCBToolRole::HoleDrilling:
    case PCBToolRole::RegistrationPinDrilling:
        return tool.getToolType() == kDrill;
    }
    return false;
}

// Drills are sized by their drill diameter when they carry one.
double roleSize(const Tool& tool, PCBToolRole role)
{
    // Other roles, and drills without a usable drill diameter, go by the plain diameter.
    const bool drilling =
        role == PCBToolRole::HoleDrilling || role == PCBToolRole::RegistrationPinDrilling;
    const double drill = tool.getDrillDiameter();
    if (drilling && std::isfinite(drill) && drill > 0.0)
        return drill;
    return tool.getDiameter();
}

Tool noTool()
{
    Tool none;
    // Cleared explicitly, because callers recognise the absence of a tool by its empty id.
    none.setId(QString());
    return none;
}

} // namespace

const QStringList& PCBToolRecommendationService::cornBitNames()
{
    static const QStringList names{QStringLiteral("Corn Bits"), QStringLiteral("Corn Mill"),
                                   QString::fromUtf8("玉米铣刀"), QString::fromUtf8("玉米銑刀")};
    return names;
}

const QStringList& PCBToolRecommendationService::solderMaskRemoverNames()
{
    static const QStringList names{
        QStringLiteral("Solder Mask Remover"), QStringLiteral("Solder Mask Removal"),
        QString::fromUtf8("阻焊层去除刀"), QString::fromUtf8("阻焊層去除刀")};
    return names;
}

QList<Tool> PCBToolRecommendationService::candidateToolsForRole(const QList<Tools>& groups,
                                                                PCBToolRole role)
{
    QList<Tool> candidates;
    for (const Tools& group : groups) {
        const QList<Tool> tools = group.getTools();
        // A tool without an id is left out, as returning it would look like finding nothing.
        for (const Tool& tool : tools)
            if (!tool.getId().isEmpty() && servesRole(group, tool, role))
                candidates.append(tool);
    }
    return candidates;
}

Tool PCBToolRecommendationService::toolForRole(const QList<Tools>& groups, PCBToolRole role,
                                               double sizeMm)
{
    const QList<Tool> candidates = candidateToolsForRole(groups, role);
    if (candidates.isEmpty())
        return noTool();
    // NaN is not caught here; it then matches no candidate and yields no tool.
    if (sizeMm <= 0.0)
        return candidates.first();
    for (const Tool& tool : candidates) {
        const double size = roleSize(tool, role);
        // The tolerance absorbs floating-point noise only: 1.00005 matches 1.0, 1.001 does not.
        // There is no nearest-size fallback.
        if (std::isfinite(size) && std::abs(size - sizeMm) <= 1e-4)
            return tool;
    }
    return noTool();
}

QString PCBToolRecommendationService::recommendToolId(PCBToolRole role, double sizeMm)
{
    // Sizes are filled in before the search, since toolForRole would take the first candidate of
    // any size. Roles without a default here do get that first candidate.
    if (sizeMm <= 0.0) {
        if (role == PCBToolRole::RegistrationPinDrilling)
            sizeMm = 2.0;
        else if (role == PCBToolRole::SlotMilling || role == PCBToolRole::OutlineCutting)
            sizeMm = 1.0;
    }
    return toolForRole(CutterLibraryStore::instance().getToolGroupList(), role, sizeMm).getId();
}

double PCBToolRecommendationService::roundedHoleSizeMm(double sizeMm)
{
    if (!std::isfinite(sizeMm) || sizeMm <= 0.0)
        return 0.0;
    // The nudge lifts sizes stored just below a half (1.005 as 1.00499...).
    return std::round(sizeMm * 100.0 + 1e-9) / 100.0;
}

QString PCBToolRecommendationService::recommendSlotToolId(double slotWidthMm)
{
    if (!std::isfinite(slotWidthMm) || slotWidthMm <= 0.0)
        return QString();
    const double rounded = roundedHoleSizeMm(slotWidthMm);
    // A positive width can still round to nothing: 0.004 becomes 0.
    if (rounded <= 0.0)
        return QString();
    // Widest first, so the first fit wins. The rounded width is what counts: a 1.02 slot allows up
    // to 1.008 and gets the 1.0 bit, while 1.012 rounds to 1.01, allows 0.998 and gets 0.6. The
    // tiny addend keeps an exact fit from failing on rounding.
    for (double cutter : {1.5, 1.0, 0.6})
        if (cutter <= rounded - kMillingMarginMm + 1e-9)
            return recommendToolId(PCBToolRole::SlotMilling, cutter);
    return QString();
}

double PCBToolRecommendationService::engravingWidthAtDepth(const Tool& tool, double depthMm)
{
    constexpr double infinite = std::numeric_limits<double>::infinity();
    double angle = 0.0;
    const double full = tool.getAngle();
    const double half = tool.getHalfAngle();
    // The full angle is preferred and the half angle doubled only when it is unusable. Limits
    // below 180 and 90 degrees keep the tangent finite and positive.
    if (std::isfinite(full) && full > 0.0 && full < 180.0)
        angle = full;
    else if (half > 0.0 && half < 90.0)
        angle = 2.0 * half;
    else
        return infinite;
    const double tip = tool.getTipDiameter();
    // Infinity makes an unusable tool compare as wider than any finite limit.
    if (!std::isfinite(tip) || tip <= 0.0 || !std::isfinite(depthMm) || depthMm <= 0.0)
        return infinite;
    // Dividing by 360 halves the angle while converting it to radians. A 0.1 tip at 60 degrees and
    // depth 0.1 cuts 0.1 + 0.2 * tan(30°), about 0.215.
    double width = tip + 2.0 * depthMm * std::tan(angle * Math::kPi / 360.0);
    const double diameter = tool.getDiameter();
    // The flank ends at the body diameter, so deeper cuts grow no wider. A diameter not above the
    // tip is ignored as a cap.
    if (std::isfinite(diameter) && diameter > tip && width > diameter)
        width = diameter;
    return width;
}
