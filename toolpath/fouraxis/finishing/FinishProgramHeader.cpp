/*
 * Builds the comment and setup lines that stand ahead of the first block, in two separate pieces.
 * The first gives the route figures, the tool and the modal setup; the second states how the
 * blocks are proven. The writer appends the second only after its pre-check has returned, directly
 * before the blocks. Both return plain text and touch no file, so the figures must already be
 * final in the report passed in.
 */
#include "toolpath/fouraxis/finishing/FinishProgramHeader.h"

#include "toolpath/fouraxis/FourAxisToolLine.h"

#include <fmt/format.h>

namespace FourAxisFinishing {

namespace {

const char* onOff(bool enabled)
{
    return enabled ? "enabled" : "disabled";
}

} // namespace

std::string FinishProgramHeader(const FinishExportSettings& settings, const ToolGeometry& tool,
                                const FinishProgramReport& report)
{
    fmt::memory_buffer out;
    // The first argument is a fmt format string, so a literal brace in a new line of text would
    // have to be doubled. The newline is added here and not in the texts.
    auto line = [&out](auto&&... args) {
        fmt::format_to(std::back_inserter(out), std::forward<decltype(args)>(args)...);
        out.push_back('\n');
    };
    line("; Closed-MDS simultaneous four-axis toolpath (X axis, Z up)");
    line("; Connection mode: safe_retract");
    // By this formula the planning Z axis lies along the rotary axis: planning (1, 2, 3) becomes
    // XYZ (3, 1, 2) at A = 0.
    line("; XYZ = Rx(A) * (planning Z, planning X, planning Y).");
    line("; A rotates the workpiece about +X; tool shank points +Z.");
    line("; XYZ are tool-center positions; rotary center is Y=Z=0.");
    line("; Safety-cylinder fallback radius mm: {:.3f}{}", report.fallbackRadius,
         settings.dynamicSafetyRadius ? " (automatic envelope)" : " (manual)");
    // The arguments follow the printed order min, avg, max, which differs from the member order in
    // FinishExportStats.
    line("; Dynamic safety radius: {}; clearance mm: {:.3f}; assembly min/avg/max mm (before "
         "shortening): {:.3f}/{:.3f}/{:.3f}",
         onOff(settings.dynamicSafetyRadius), settings.safetyClearance, report.retractRadiusMin,
         report.retractRadiusAvg, report.retractRadiusMax);
    line("; Adaptive adjacent-layer direct links: {}; maximum distance mm: {:.3f}; maximum angle "
         "deg: {:.3f}",
         onOff(settings.adaptiveLayerLinks), settings.adaptiveLinkMaxDistance,
         settings.adaptiveLinkMaxAngle);
    // Retained comes before source: 400 poses left out of 1000 print as 400/1000.
    line("; In-layer finish G1 simplification: {}; chord tolerance mm: {:.3f}; retained/source "
         "cutting poses: {}/{}",
         onOff(settings.g1Simplification), settings.g1ChordTolerance, report.retainedCuttingPoses,
         report.sourceCuttingPoses);
    // Shortening does not change these link counts; its own results are printed separately below.
    line("; Direct adjacent-layer links: {}; retract layer links before shortening: {}",
         report.directLayerLinks, report.retractLayerLinks);
    line("; Reselected closed-layer entries: {}", report.reselectedEntries);
    line("; Shortened retracts: direct={}; lowered={}; original fallback={}",
         report.shortenedRetracts.direct, report.shortenedRetracts.lowered,
         report.shortenedRetracts.originalFallback);
    line("; Conservative artificial-bridge cleanup: candidates {}; accepted {}; skipped short {}; "
         "skipped clearance {}; skipped direction {}",
         report.bridges.candidates, report.bridges.accepted, report.bridges.skippedShort,
         report.bridges.skippedClearance, report.bridges.skippedDirection);
    line("; Calibrate axis signs, rotary zero and fixture offsets before machining.");
    line("; Tool length mm: {:.3f}", tool.overallLength);
    // Appended as it comes, past the formatting helper: braces in it are not interpreted and no
    // newline is added here.
    const std::string toolLine =
        FourAxis::FourAxisToolLine("closed_mds_fine", "Closed MDS Fine", tool, tool.overallLength);
    out.append(toolLine.data(), toolLine.data() + toolLine.size());
    // G21 selects millimetres, G90 absolute coordinates and G94 feed per minute. The blocks depend
    // on G90, since they give absolute positions and leave out the words that did not change.
    line("G21");
    line("G90");
    line("G94");
    line("T1 M6");
    return fmt::to_string(out);
}

std::string FinishValidationHeader(const FinishExportSettings& settings, bool validated)
{
    std::string text;
    // The missing model is tested first, so a program without one says "none" even when FAST
    // validation is switched on.
    if (!validated)
        text = "; Finish validation: none (no collision model)\n";
    else if (settings.fastValidation)
        text = "; Finish validation: FAST; slice body, sampled links, continuous shortened "
               "transfers; whole-path clearance not proved\n";
    else
        text = "; Finish validation: FULL; continuous mesh sweeps\n";
    // Added in every case, whichever validation line was chosen above.
    text += "; Four-axis workpiece-line tolerance: 0.01 mm; maximum block turn: 2 deg\n";
    text += "; Modal output: unchanged X/Y/Z/A coordinates and repeated feed are omitted\n";
    return text;
}

} // namespace FourAxisFinishing
