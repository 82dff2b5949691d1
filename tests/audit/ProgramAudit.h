#pragma once
// The audit of one exported program against a stock and the model's mesh
// (the stock its header names here; AuditSetup.h audits against the stock
// the job was asked for): the rules every program keeps, each breach with
// the first line that breaks it, and the figures of the closing table.
//
//  (a) Rapids: none inside the stock's envelope (below the block's top over
//      its footprint, or inside the bar's radius over its length); a lateral
//      or rotary rapid runs at the clearance above the top (block) or the
//      radius (bar) or higher.
//  (b) Lift first: a lateral or rotary rapid runs at the highest height of
//      its travel (no lift comes after it before the tool goes down again),
//      it changes no height itself, and the height is known (a Z word came
//      since the start or the last tool change).
//  (c) Cuts: none below the stock's bottom (less a breakthrough the
//      operation states), none past the rotary axis, and none into the
//      model deeper than the operation's stated allowance (one that
//      leaves stock keeps off the model by that, less a tolerance).
//  (d) A through-profile of a part that reaches the stock's bottom goes as
//      deep as the part's lowest point.
//  A laser's toolpath steers a beam whose Z is its focus, not a cutter's
//  tip: for it (a) asks that every rapid runs with the beam off, (b) and
//  the model's rules do not apply, and (c) keeps the focus above the stock
//  bottom.
//  (f) Reach: on a block, no cut goes deeper below the material standing
//      round the cutter than the flute of the cutter the header's TOOL
//      line names (its shank would go into the material). The material is
//      the stock as the run's earlier operations and this program's earlier
//      moves left it (StandingMaterial.h): a hole's rim once a pocket
//      cleared down to it, the stock's top where nothing did. A thread
//      mill's flute is its profile, which climbs a hole its reach is the
//      neck of: it is not judged.
//  (e) The header's time is within a share of the moves' time as the
//      audit sums it on its own (AuditTime.h): G0 at the header's feed
//      ceiling (3000 mm/min where it says none), G1 to G3 at the feed in
//      force, a turn of A followed along the part as it turns.
//
// Shares nothing with the writers: the words of the rules come through
// gcode::WordReader and the distances through the triangle BVH, all else
// (the time's words included) is the audit's own.

#include "tests/audit/AuditModel.h"
#include "tests/audit/AuditProgram.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace audit {

// What an operation states about itself, by toolpath number.
struct ToolpathLimits
{
    // How deep it may go into the model: the finishing tolerance less the
    // stock the operation leaves, below zero for one that must keep off.
    double allowance = 0.05;
    double breakthrough = 0.0; // how far a through cut may pass the stock bottom
    bool throughProfile = false;
    // A pocket inside the model's outline: the part is all of the stock
    // outside the model's solid, and the cutter must stay within it.
    bool insideTheSolid = false;
    // The toolpath steers a laser's beam (see above).
    bool beam = false;
};

struct AuditLimits
{
    // The lowest a lateral or rotary rapid may run above the stock top or
    // the bar's radius.
    double clearance = 1.0;
    // The default for toolpaths without an entry of their own.
    ToolpathLimits standard;
    std::map<int, ToolpathLimits> toolpaths;
    double timeShare = 0.05;
    double slack = 0.005; // mm of rounding the text may carry
    // The run's operations before this program, as one program of their
    // own (its frame this one's), or null: rule (f) judges this program's
    // cuts against the material their cuts left standing.
    const ProgramRecord* earlier = nullptr;
    // At most this many cutter positions are measured against the model,
    // evenly spread over the cutting moves; 0 measures every one.
    int modelSamples = 6000;

    const ToolpathLimits& of(int toolpath) const
    {
        const auto found = toolpaths.find(toolpath);
        return found == toolpaths.end() ? standard : found->second;
    }
};

struct Breach
{
    char rule = 0;    // 'a' to 'f'
    std::string what; // one sentence
    int line = 0;     // of the first offending line, 0 for the whole program
    std::string text; // that line
    double amount = 0.0;
};

// The figures of the closing table (mm and s); NaN where nothing applies.
struct AuditFigures
{
    double lowestLateralRapidAboveTop; // lowest lateral or rotary rapid, above top or radius
    double deepestCutAboveBottom;      // negative: below the stock bottom or the axis
    double largestGouge;               // deepest point of the cutter inside the model
                                       // (below zero: its nearest approach from outside)
    double profileDepthOverLowest;     // through-profile's lowest cut less the part's lowest point
    double headerSeconds;
    double movesSeconds;
    // The deepest cut below the stock's top less the flute of its cutter
    // (above zero: past the flute); NaN on a bar or without a known flute.
    double deepestCutPastFlute = std::numeric_limits<double>::quiet_NaN();
};

struct AuditReport
{
    std::vector<Breach> breaches; // at most one per rule: its first line
    AuditFigures figures;
    std::vector<std::string> problems;

    bool keeps(char rule) const;
    const Breach* breach(char rule) const;
    std::string summary() const;
};

// `model` may be null: the rules on the model (the gouge, the profile
// depth) are then left out.
AuditReport auditProgram(const std::string& program, const ModelSolid* model,
                         const AuditLimits& limits);
AuditReport auditProgram(const ProgramRecord& program, const ModelSolid* model,
                         const AuditLimits& limits);

// The moves' own time in seconds, as rule (e) counts it.
double movesSeconds(const ProgramRecord& program);

} // namespace audit
