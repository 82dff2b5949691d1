/*
 * Turns the route into program text, proves it against the model and saves it. The route is cut
 * into nominal blocks, which are checked as one batch; the writing loop then walks the same moves
 * again and takes one verdict per block in the same order. A block that is not proven is split in
 * halves, and the halves are swept from the last written position. The two passes must therefore
 * cut and drop blocks identically, and a mismatch ends the export. The text grows in memory and
 * reaches the file only after the last block has passed.
 */
#include "toolpath/fouraxis/finishing/FinishProgramWriter.h"
#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/FourAxisFiniteMoves.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/finishing/ExportSweepChecks.h"
#include "toolpath/fouraxis/finishing/FinishStageMessages.h"
#include "toolpath/gcode/GCodeNumbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace FourAxisFinishing {

namespace {

// The writer's memory of the last block it wrote.
struct WrittenBlock
{
    // False until the first block is written; that block gets all four axis words and has no start
    // to sweep from.
    bool any = false;
    // Repeats are detected on these integers, so differences too small to show in the five printed
    // decimals do not count as motion.
    std::array<long long, 4> units{};
    // The start point of the next sweep, and the start quoted in the failure message.
    glm::dvec4 position{0.0};
};

// Writes one modal line. The G word is always there, while an axis word appears only when its
// units changed: a cutting move from X10 Y5 to X10 Y6 with Z and A unchanged gives G1 and a Y word
// alone.
void writeBlock(std::string& text, const ToolCollision::FinishLayerPose& pose,
                const glm::dvec4& position, const std::array<long long, 4>& units,
                const WrittenBlock& last, bool withFeed, float feedRate)
{
    auto out = std::back_inserter(text);
    text += pose.rapid ? "G0" : "G1";
    static constexpr const char* words[4] = {" X", " Y", " Z", " A"};
    for (int c = 0; c < 4; ++c) {
        if (!last.any || units[c] != last.units[c])
            fmt::format_to(out, "{}{}", words[c], gcode::fixedText(position[c], 5));
    }
    if (withFeed)
        fmt::format_to(out, " F{}", gcode::fixedText(feedRate, 5));
    text += '\n';
}

// Runs over the whole route before any block is produced, so a bad pose is reported by its index
// and not as a strange coordinate.
void requireFiniteRoute(const std::vector<ToolCollision::FinishLayerPose>& route)
{
    for (std::size_t i = 0; i < route.size(); ++i)
        FourAxis::RequireFiniteMove("the finishing program", i, route[i].position,
                                    route[i].direction);
}

// With no block written yet, the message gives zeros as the start position. The two flags are
// printed as 1 or 0.
[[noreturn]] void throwMeshSweepFailed(const ToolCollision::FinishLayerPose& pose,
                                       std::uint64_t blocks, const glm::dvec4& target,
                                       const WrittenBlock& last, int depth, bool endCollides)
{
    const glm::dvec4 start = last.any ? last.position : glm::dvec4(0.0);
    throw std::runtime_error(fmt::format(FinishStageMessages::MeshSweepFailed, pose.layer, blocks,
                                         pose.rapid ? "G0" : "G1", target.x, target.y, target.z,
                                         target.w, start.x, start.y, start.z, start.w, depth,
                                         pose.continuousCheck ? 1 : 0, endCollides ? 1 : 0));
}

// The depth-0 block consumes the next verdict: it must be the nominal block
// and follow the one before it.
bool consumeVerdict(const FinishProgramProof& proof, FinishBlockTally& tally,
                    const std::array<long long, 4>& units, const WrittenBlock& last)
{
    // The counter is also the index of the verdict. It rises once per depth-0 block, so halves
    // made by splitting never use up a verdict.
    const std::uint64_t k = tally.verdicts++;
    const std::vector<glm::dvec4>& targets = proof.nominal.targets;
    if (k >= targets.size() || k >= proof.verdicts.size() || FinishBlockUnits(targets[k]) != units)
        throw std::runtime_error(FinishStageMessages::MotionMismatch);
    // A verdict covers the move from nominal block k - 1 to k, so it holds only if the last
    // written position is that earlier target. This stays true after a split, because the second
    // half ends on the target of the block that was split.
    if (last.any && (k == 0 || FinishBlockUnits(targets[k - 1]) != last.units))
        throw std::runtime_error(FinishStageMessages::MotionMismatch);
    // Every verdict other than kNotProven lets the block through, including those sampled or taken
    // from the slice.
    return proof.verdicts[k] != kNotProven;
}

} // namespace

// Both functions keep references to the mesh and the tool, so these must outlive the returned
// checks.
FinishBlockChecks MeshBlockChecks(const ToolCollision::Mesh& mesh, const ToolGeometry& tool)
{
    FinishBlockChecks checks;
    checks.poseCollides = [&mesh, &tool](const glm::dvec4& target) {
        return mesh.Collides(tool, ToolCollision::Mesh::MachinePose(target), 0.0, 0.0001);
    };
    // Status 3 is the only sampled result that counts as clear; any other answer sends the block
    // to splitting.
    checks.moveClear = [&mesh, &tool](const glm::dvec4& from, const glm::dvec4& to, bool sampled) {
        if (sampled)
            return mesh.SampleMachineSweep(tool, from, to).status == 3;
        return mesh.MachineSweepClear(tool, from, to, 1024);
    };
    return checks;
}

// The moves list must run parallel to the route, since both are read with the same index. Text is
// appended as the loop goes, so after an exception it holds a partial program that the caller has
// to discard.
FinishBlockTally WriteFinishBlocks(std::string& text,
                                   const std::vector<ToolCollision::FinishLayerPose>& route,
                                   const std::vector<FinishBlockMove>& moves,
                                   const ToolGeometry& tool, float feedRate,
                                   const FinishExportSettings& settings,
                                   const FinishProgramProof* proof)
{
    requireFiniteRoute(route);
    FinishBlockTally tally;
    WrittenBlock last;
    // The feed is modal and is written once, on the first cutting block; rapids in between do not
    // cause it to be repeated.
    bool feedWritten = false;
    // Starts at the lowest integer so that the first pose, whatever ordinary layer number it has,
    // prints its layer line.
    std::int32_t lastLayer = std::numeric_limits<std::int32_t>::min();
    std::vector<std::pair<double, int>> stack; // (t, refinement depth)
    for (std::size_t i = 0; i < route.size(); ++i) {
        const ToolCollision::FinishLayerPose& pose = route[i];
        const FinishBlockMove& move = moves[i];
        // Compares with the previous pose only, so a layer that the route comes back to gets a
        // second line.
        if (pose.layer != lastLayer) {
            fmt::format_to(std::back_inserter(text), ";@KSW|LAYER|index={}\n", pose.layer);
            lastLayer = pose.layer;
        }
        const double n = double(move.blocks);
        // Pushed from last to first because the stack hands back the newest entry: with 4 blocks
        // the pushes are 1, 0.75, 0.5, 0.25, and 0.25 comes out first.
        for (std::int64_t k = move.blocks; k >= 1; --k)
            stack.emplace_back(double(k) / n, 0);
        // The t reached so far within this move; a split halves the stretch between it and the
        // failing t.
        double tPrev = 0.0;
        while (!stack.empty()) {
            const auto [t, depth] = stack.back();
            stack.pop_back();
            const glm::dvec4 position = FinishBlockPosition(tool, move, t);
            const std::array<long long, 4> units = FinishBlockUnits(position);
            // A repeat is dropped before a verdict is taken, just as the nominal list leaves it
            // out; taking one here would shift every later verdict. The reached t still moves on.
            if (last.any && units == last.units) {
                tPrev = t;
                continue;
            }
            // Stays true without a proof, so every block is then written unchecked. With one, a
            // nominal block is decided by its verdict and a half by its own sweep, which is
            // sampled only under FAST and only for poses not marked continuousCheck.
            bool clear = true;
            if (proof) {
                if (depth == 0)
                    clear = consumeVerdict(*proof, tally, units, last);
                else if (!last.any)
                    clear = !proof->checks.poseCollides(position);
                else
                    clear = proof->checks.moveClear(
                        last.position, position, settings.fastValidation && !pose.continuousCheck);
            }
            if (clear) {
                const bool withFeed = !pose.rapid && !feedWritten;
                writeBlock(text, pose, position, units, last, withFeed, feedRate);
                feedWritten = feedWritten || withFeed;
                // Updated only after writeBlock, which compares against the previous block to
                // leave out unchanged words.
                last = {true, units, position};
                tPrev = t;
                ++tally.blocks;
                continue;
            }
            // Reached only with a proof, since nothing else can clear the flag; that is why the
            // pointer is used without a test.
            const bool endCollides = proof->checks.poseCollides(position);
            // Splitting is given up when there is no earlier position, at depth 16, when the
            // stretch is no longer than 1e-8 in t, or when the end position itself touches the
            // part. In the last case no split could help, because the second half still ends
            // there.
            if (!last.any || depth > 15 || !(t - tPrev > 1e-8) || endCollides)
                throwMeshSweepFailed(pose, tally.blocks, position, last, depth, endCollides);
            // The end goes on first and the midpoint second, so the midpoint is handled first. For
            // a block from 0.25 to 0.5 the loop next tries 0.375, then 0.5 swept from there, both
            // one level deeper.
            stack.emplace_back(t, depth + 1);
            stack.emplace_back((tPrev + t) / 2.0, depth + 1);
            ++tally.refinements;
        }
    }
    text += "M30\n";
    // Leftover verdicts mean that the loop produced fewer blocks than the pre-check looked at, so
    // the proof does not belong to this text.
    if (proof && tally.verdicts != proof->nominal.targets.size())
        throw std::runtime_error(FinishStageMessages::VerdictsUnconsumed);
    return tally;
}

std::uint64_t WriteFinishProgram(const std::vector<ToolCollision::FinishLayerPose>& route,
                                 const std::filesystem::path& path, const ToolGeometry& tool,
                                 float feedRate, const FinishExportSettings& settings,
                                 const FinishProgramReport& report)
{
    requireFiniteRoute(route);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // Opened before the costly checks so that an unwritable path is reported at once; the content
    // follows only at the end.
    Utility::SafeFileWrite file(path.string());
    if (!file.open())
        throw std::runtime_error(fmt::format(FinishStageMessages::CannotWrite, path.string()));
    // A route made of rapids alone needs no feed rate, so zero or NaN is accepted there.
    const bool cuts =
        std::any_of(route.begin(), route.end(),
                    [](const ToolCollision::FinishLayerPose& pose) { return !pose.rapid; });
    if (cuts && !(std::isfinite(feedRate) && feedRate > 0.0f))
        throw std::runtime_error(FinishStageMessages::FeedRate);

    std::string text = FinishProgramHeader(settings, tool, report);
    const double routeSeconds = FourAxisContours::SecondsSince(report.routeStart);
    // One list of moves serves both the nominal build and the writing loop, which keeps the two
    // subdivisions the same.
    const std::vector<FinishBlockMove> moves = FinishBlockMoves(route, settings);

    // Null means that no pre-check runs, the validation header says so, and the blocks are written
    // without a proof.
    const ToolCollision::Mesh* mesh = ProgramValidationMesh(settings);
    double nominalSeconds = 0.0, checkSeconds = 0.0;
    FinishNominalBlocks nominal;
    std::vector<std::uint8_t> verdicts;
    if (mesh) {
        const FourAxisContours::SteadyClock::time_point nominalStart =
            FourAxisContours::SteadyClock::now();
        nominal = BuildFinishNominalBlocks(route, moves, tool);
        nominalSeconds = FourAxisContours::SecondsSince(nominalStart);
        const FourAxisContours::SteadyClock::time_point checkStart =
            FourAxisContours::SteadyClock::now();
        // The result is indexed like the nominal targets: entry k belongs to block k.
        verdicts = CheckExportSweeps(
            nominal.targets, {nominal.continuousCheck, nominal.checkRequired, settings, tool},
            nominal.layers);
        checkSeconds = FourAxisContours::SecondsSince(checkStart);
        if (settings.fastValidation) {
            auto count = [&verdicts](std::uint8_t v) {
                return std::count(verdicts.begin(), verdicts.end(), v);
            };
            FourAxis::Report(FourAxis::ReportStream::Error,
                             fmt::format("Finish FAST coverage: sampled={}; slice-reused={}; "
                                         "continuous={}\n",
                                         count(kProvenSampled), count(kTakenFromSlice),
                                         count(kProvenContinuous)));
        }
    }

    // This time also includes the sweeps made for split blocks while writing, not just the
    // formatting of text.
    const FourAxisContours::SteadyClock::time_point serializeStart =
        FourAxisContours::SteadyClock::now();
    text += FinishValidationHeader(settings, mesh != nullptr);
    FinishBlockTally tally;
    if (mesh) {
        const FinishBlockChecks checks = MeshBlockChecks(*mesh, tool);
        // Holds references only, so the nominal blocks, the verdicts and the checks must stay
        // alive until the call below returns.
        const FinishProgramProof proof{nominal, verdicts, checks};
        tally = WriteFinishBlocks(text, route, moves, tool, feedRate, settings, &proof);
        FourAxis::Report(
            FourAxis::ReportStream::Error,
            fmt::format("{}{} exported poses (including rapids), refined {} rotary blocks; {}\n",
                        settings.fastValidation ? "Finish FAST validation (continuous shortened "
                                                  "transfers, sampled body): processed "
                                                : "Finish mesh sweep validation: checked ",
                        tally.blocks, tally.refinements,
                        settings.fastValidation ? "no sampled collision detected"
                                                : "no detected mesh collision"));
    } else {
        tally = WriteFinishBlocks(text, route, moves, tool, feedRate, settings, nullptr);
    }
    // A failed write skips the commit, so incomplete text is not committed to the target.
    if (!file.write(text.data(), text.size()) || !file.commit())
        throw std::runtime_error(fmt::format(FinishStageMessages::WriteFailed, path.string()));
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish export timing: simplify={:g}s, routes={:g}s, "
                                 "nominal_build={:g}s, mesh_checks={:g}s, serialize={:g}s\n",
                                 report.simplifySeconds, routeSeconds, nominalSeconds, checkSeconds,
                                 FourAxisContours::SecondsSince(serializeStart)));
    // Counts written lines, halves included: 100 nominal blocks with 3 splits give 103, or fewer
    // if a half rounds onto its neighbour and is dropped.
    return tally.blocks;
}

} // namespace FourAxisFinishing
