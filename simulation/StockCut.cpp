// Cutting a batch of moves into the stock: moves become samples on the
// worker, samples are bucketed into blocks of rows per grid (16 rows for a
// team of threads, a whole grid for one), and each block is one OpenMP task
// that alone writes its rows. A block's cuts depend only on its samples in
// sample order, so the stock never depends on the thread count.
#include "simulation/CollisionCheck.h"
#include "simulation/CutterSolid.h"
#include "simulation/DexelBlockCut.h"
#include "simulation/TriDexelStock.h"

#include "geometry/LoadSizedTeam.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace tridexel {

namespace {

// A team of threads shares each grid in blocks of this many rows.
constexpr std::uint64_t kRowsPerTask = kRowsPerResult;
constexpr int kMaxCutThreads = 24;
constexpr std::size_t kSamplesPerRun = std::size_t{1} << 16;
// One thread cuts its samples in runs this short, while the samples and
// their solids are still in the core's cache (measured faster than longer
// runs); a team of threads shares a run's blocks, so its runs stay long.
constexpr std::size_t kSamplesPerRunOnOneThread = 1024;
// On one thread the chords across gridX and gridY are listed once per
// sample in one tight loop, at most this many at a time: at 16 bytes each
// the list stays within the core's cache while the tasks read it (measured
// faster than finding the chords in the tasks, and than larger lists). The parts this cuts a run
// into would each cost a team of threads two more barriers, so a run that
// may wake several threads finds the chords in each task instead.
constexpr std::size_t kChordsPerRun = std::size_t{1} << 16;
// Dexels under the run's samples (summed over samples and grids) that make
// one more thread worth waking: a small run on many threads spends its time
// at the barrier, waiting for threads a busy machine has not run yet. About
// a millisecond of cutting: below that, a thread costs more than it saves.
constexpr double kDexelsPerThread = 1048576.0;
// A run under this many dexels is cut the one-thread way even where a
// team is free: the team's ways (row blocks, chords found in each task,
// the samples' cuts found before any task) cost it so much more work that
// on a plate job's runs of 4 M and 12 M dexels fifteen threads took as
// long as one thread alone, and only from about 16 M did they gain.
constexpr double kDexelsForATeam = 16777216.0;

// Rows [rowBegin, rowEnd) of one grid; its results, one per
// kRowsPerResult rows, start at firstResult.
struct CutTask
{
    int axis = 0;
    std::uint64_t rowBegin = 0;
    std::uint64_t rowEnd = 0;
    std::size_t firstResult = 0;
    const std::vector<std::uint32_t>* samples = nullptr;
};

// What every task a sample reaches needs of it, found once per sample;
// the small fields first, so that a task meets few of its cache lines.
struct SampleCut
{
    // The cylinder piece whose chords across gridX and gridY are listed
    // (-1: none), and where in the run's chord list they start.
    int chordPiece = -1;
    std::size_t chordFirst[2] = {0, 0};
    CutterReach reach[3]; // of its cutterBounds, per grid
    DilatedCutter cutter;
};

void runTask(TriDexelStock& stock, const CutTask& task, const std::vector<CutSample>& samples,
             const std::vector<SampleCut>& cuts, const std::vector<Chord>& chords,
             BlockCutResult* results)
{
    const std::uint64_t rowBegin = task.rowBegin;
    const std::uint64_t rowEnd = task.rowEnd;
    DexelBlockCut block(stock.grid(task.axis), rowBegin, rowEnd, !stock.brickDirty.empty(),
                        results);
    const bool checkParts = task.axis == 2 && stock.columnsX != 0;
    for (const std::uint32_t index : *task.samples) {
        const CutSample& sample = samples[index];
        if (checkParts && (sample.hasPart[0] || sample.hasPart[1] || sample.hasPart[2])) {
            // The parts meet the material the earlier samples left: cuts
            // held back for joining are applied first.
            block.finish();
            if (markSampleCollisions(stock, sample, rowBegin, rowEnd)) {
                results->collided = true;
            }
        }
        if (sample.cuts) {
            const SampleCut& cut = cuts[index];
            CutterChords listed;
            if (task.axis != 2 && cut.chordPiece >= 0) {
                listed = {cut.chordPiece, chords.data() + cut.chordFirst[task.axis]};
            }
            block.cut(sample, cut.cutter, cut.reach[task.axis], listed);
        }
    }
    block.finish();
}

// Marks every brick the box reaches, widened by 4 cells on each side.
void markBricks(TriDexelStock& stock, const glm::dvec3& low, const glm::dvec3& high)
{
    const std::uint64_t counts[3] = {stock.gridZ.count1, stock.gridZ.count2, stock.gridX.count2};
    std::uint64_t first[3];
    std::uint64_t last[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double min = stock.boundsMin[axis] - stock.cell / 2.0;
        const double n = static_cast<double>(counts[axis]);
        const double a = std::clamp(std::floor((low[axis] - min) / stock.cell) - 4.0, 0.0, n);
        const double b = std::clamp(std::floor((high[axis] - min) / stock.cell) + 4.0, 0.0, n);
        first[axis] = static_cast<std::uint64_t>(a) / kBrickCells;
        last[axis] = static_cast<std::uint64_t>(b) / kBrickCells;
    }
    for (std::uint64_t z = first[2]; z <= last[2] && z < stock.bricksZ; ++z) {
        for (std::uint64_t y = first[1]; y <= last[1] && y < stock.bricksY; ++y) {
            for (std::uint64_t x = first[0]; x <= last[0] && x < stock.bricksX; ++x) {
                stock.brickDirty[x + (y + z * stock.bricksY) * stock.bricksX] = 1;
            }
        }
    }
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the grids share each transverse axis with one origin, cell and
// count, as the stock's constructor makes them: then a box's dexel range on
// an axis is one dexelRange call whichever grid asks.
bool gridsShareAxes(const TriDexelStock& stock)
{
    const DexelGrid& x = stock.gridX;
    const DexelGrid& y = stock.gridY;
    const DexelGrid& z = stock.gridZ;
    return sameBits(x.cell, z.cell) && sameBits(y.cell, z.cell) && sameBits(y.min1, z.min1) &&
           y.count1 == z.count1 && sameBits(x.min1, z.min2) && x.count1 == z.count2 &&
           sameBits(x.min2, y.min2) && x.count2 == y.count2;
}

// cutterReach of the box on each grid; with shared axes each axis's range
// is found once, from the same operands.
void reachOnGrids(const TriDexelStock& stock, bool sharedAxes, const Box3& box,
                  CutterReach reach[3])
{
    if (!sharedAxes) {
        for (int axis = 0; axis < 3; ++axis) {
            reach[axis] = cutterReach(stock.grid(axis), box);
        }
        return;
    }
    const DexelGrid& z = stock.gridZ;
    const IndexRange alongX = dexelRange(box.min.x, box.max.x, z.min1, z.cell, z.count1);
    const IndexRange alongY = dexelRange(box.min.y, box.max.y, z.min2, z.cell, z.count2);
    const DexelGrid& x = stock.gridX;
    const IndexRange alongZ = dexelRange(box.min.z, box.max.z, x.min2, x.cell, x.count2);
    reach[0] = {alongZ, alongY};
    reach[1] = {alongZ, alongX};
    reach[2] = {alongY, alongX};
}

std::uint64_t countOf(const IndexRange& range)
{
    return range.first <= range.last ? range.last - range.first + 1 : 0;
}

// The rows of a grid one task cuts. A team shares a grid's blocks; one
// thread takes a whole grid as one task, so a sample meets each grid once
// and a held cut spans every row it reaches. gridZ keeps its blocks when
// collisions are marked: each sample with a part first applies every cut
// its task holds.
std::uint64_t rowsPerTask(const TriDexelStock& stock, int axis, bool oneThread)
{
    const std::uint64_t rows = stock.grid(axis).count2;
    return !oneThread || (axis == 2 && stock.columnsX != 0) ? kRowsPerTask : rows;
}

// The dexels the samples of the batch being cut reach, and the samples:
// the caller's, which cuts its batch's runs one after another.
struct BatchWork
{
    double reached = 0.0;
    std::size_t samples = 0;
};
thread_local BatchWork batchWork;

// The rows and columns of a grid whose blocks list the sample, of its
// reach on each grid: its cut reaches the cutterBounds; gridZ's blocks
// also list the samples whose tool assembly reaches further (collision
// parts).
CutterReach listedReach(const TriDexelStock& stock, const CutSample& sample,
                        const CutterReach reach[3], int axis)
{
    const bool wider = axis == 2 && stock.columnsX != 0;
    return wider ? cutterReach(stock.grid(axis), sample.bounds) : reach[axis];
}

// The dexels the grids' blocks list the sample for, its reach on each grid
// found on the way.
double sampleDexels(const TriDexelStock& stock, bool sharedAxes, const CutSample& sample,
                    CutterReach reach[3])
{
    reachOnGrids(stock, sharedAxes, sample.cutterBounds, reach);
    double dexels = 0.0;
    for (int axis = sample.cuts ? 0 : 2; axis < 3; ++axis) {
        const CutterReach listed = listedReach(stock, sample, reach, axis);
        dexels += static_cast<double>(countOf(listed.rows)) *
                  static_cast<double>(countOf(listed.columns));
    }
    return dexels;
}

// Cuts samples [begin, end) of a run, their cuts found, their chords (in
// all `chordCount`) to be listed.
void cutRange(TriDexelStock& stock, const std::vector<CutSample>& samples,
              const std::vector<SampleCut>& cuts, std::size_t begin, std::size_t end,
              std::size_t chordCount, bool oneThread)
{
    // Blocks of rows per grid, each listing the samples that reach it.
    // The lists are the worker's own and keep their capacity from run to run.
    thread_local std::vector<std::vector<std::uint32_t>> workerBlocks[3];
    std::vector<std::vector<std::uint32_t>>* blocks = workerBlocks;
    std::uint64_t blockRows[3];
    for (int axis = 0; axis < 3; ++axis) {
        const DexelGrid& grid = stock.grid(axis);
        blockRows[axis] = rowsPerTask(stock, axis, oneThread);
        blocks[axis].resize((grid.count2 + blockRows[axis] - 1) / blockRows[axis]);
        for (auto& list : blocks[axis]) {
            list.clear();
        }
    }
    double reached = 0.0;
    for (std::size_t s = begin; s < end; ++s) {
        const CutSample& sample = samples[s];
        for (int axis = 0; axis < 3; ++axis) {
            if (axis != 2 && !sample.cuts) {
                continue;
            }
            const CutterReach listed = listedReach(stock, sample, cuts[s].reach, axis);
            const IndexRange& rows = listed.rows;
            reached +=
                static_cast<double>(countOf(rows)) * static_cast<double>(countOf(listed.columns));
            for (std::uint64_t b = rows.first / blockRows[axis];
                 rows.first <= rows.last && b <= rows.last / blockRows[axis]; ++b) {
                blocks[axis][b].push_back(static_cast<std::uint32_t>(s));
            }
        }
    }
    // The results by grid and row, whatever the blocks.
    std::vector<CutTask> tasks;
    std::size_t resultCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::uint64_t rows = stock.grid(axis).count2;
        for (std::uint64_t b = 0; b < blocks[axis].size(); ++b) {
            const std::uint64_t rowBegin = b * blockRows[axis];
            if (!blocks[axis][b].empty()) {
                tasks.push_back({axis, rowBegin, std::min(rowBegin + blockRows[axis], rows),
                                 resultCount + rowBegin / kRowsPerResult, &blocks[axis][b]});
            }
        }
        resultCount += (rows + kRowsPerResult - 1) / kRowsPerResult;
    }
    std::vector<BlockCutResult> results(resultCount);
    // Any count gives the same stock.
    batchWork.reached += reached;
    batchWork.samples += end - begin;
    const int threads =
        oneThread
            ? 1
            : Utility::teamForWork(reached / kDexelsPerThread + 1.0,
                                   std::min({omp_get_max_threads(), static_cast<int>(tasks.size()),
                                             kMaxCutThreads}));
    // The chords a sample's tasks on gridX and gridY meet, listed before
    // the tasks.
    thread_local std::vector<Chord> workerChords;
    std::vector<Chord>& chords = workerChords;
    chords.resize(chordCount);
    const long first = static_cast<long>(begin);
    const long last = static_cast<long>(end);
#pragma omp parallel for schedule(dynamic, 256) num_threads(threads)
    for (long s = first; s < last; ++s) {
        const CutSample& sample = samples[static_cast<std::size_t>(s)];
        const SampleCut& cut = cuts[static_cast<std::size_t>(s)];
        if (cut.chordPiece < 0) {
            continue;
        }
        const double radius = cut.cutter.pieces[cut.chordPiece].radius;
        for (int axis = 0; axis < 2; ++axis) {
            listUprightChords(stock.grid(axis), sample.tip, radius, cut.reach[axis].columns,
                              chords.data() + cut.chordFirst[axis]);
        }
    }
    const long taskCount = static_cast<long>(tasks.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (long t = 0; t < taskCount; ++t) {
        const CutTask& task = tasks[static_cast<std::size_t>(t)];
        try {
            runTask(stock, task, samples, cuts, chords, results.data() + task.firstResult);
        } catch (...) {
            results[task.firstResult].error = std::current_exception();
        }
    }
    // The error of the first task in grid and row order, whatever the schedule.
    for (const BlockCutResult& result : results) {
        if (result.error) {
            std::rethrow_exception(result.error);
        }
    }
    for (const BlockCutResult& result : results) {
        if (result.collided) {
            stock.collisionFrameDirty = true;
            stock.hasCollisions = true;
            stock.regionMeshDirty = true;
        }
    }
    for (const BlockCutResult& result : results) {
        if (!result.removed) {
            continue;
        }
        if (!stock.brickDirty.empty()) {
            markBricks(stock, result.removedMin, result.removedMax);
        }
        if (stock.hasCollisions) {
            stock.regionMeshDirty = true;
        }
    }
}

// Cuts one run of consecutive samples into the stock, in parts whose
// chord lists stay within kChordsPerRun; every dexel still meets the
// samples in order. A run too small to pay for a second thread is cut the
// way one thread cuts fastest (chords listed, whole grids, short parts),
// whatever team the batch may have: a team's ways cost one thread more
// work than they save it. Returns the dexels the run's samples reach.
double cutSamples(TriDexelStock& stock, const std::vector<CutSample>& samples)
{
    // The solids once per sample: every task the sample reaches meets the same one.
    thread_local std::vector<SampleCut> workerCuts;
    std::vector<SampleCut>& cuts = workerCuts;
    cuts.resize(samples.size());
    const bool sharedAxes = gridsShareAxes(stock);
    double reached = 0.0;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        reached += sampleDexels(stock, sharedAxes, samples[s], cuts[s].reach);
    }
    const bool oneThread =
        reached < kDexelsForATeam ||
        Utility::teamForWork(reached / kDexelsPerThread + 1.0,
                             std::min(omp_get_max_threads(), kMaxCutThreads)) == 1;
    std::size_t begin = 0;
    std::size_t chordCount = 0;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        if (oneThread && s - begin >= kSamplesPerRunOnOneThread) {
            cutRange(stock, samples, cuts, begin, s, chordCount, oneThread);
            begin = s;
            chordCount = 0;
        }
        const CutSample& sample = samples[s];
        SampleCut& cut = cuts[s];
        cut.chordPiece = -1;
        if (!sample.cuts) {
            continue;
        }
        cut.cutter = dilatedCutter(sample);
        if (!oneThread || !uprightChordsApply(sample)) {
            continue;
        }
        for (int p = 0; p < cut.cutter.count && cut.chordPiece < 0; ++p) {
            if (cut.cutter.pieces[p].kind == CutterPiece::Kind::Cylinder) {
                cut.chordPiece = p;
            }
        }
        if (cut.chordPiece < 0) {
            continue;
        }
        const std::size_t alongY = countOf(cut.reach[0].columns);
        const std::size_t needed = alongY + countOf(cut.reach[1].columns);
        if (chordCount + needed > kChordsPerRun && s > begin) {
            cutRange(stock, samples, cuts, begin, s, chordCount, oneThread);
            begin = s;
            chordCount = 0;
        }
        cut.chordFirst[0] = chordCount;
        cut.chordFirst[1] = chordCount + alongY;
        chordCount += needed;
    }
    if (begin < samples.size()) {
        cutRange(stock, samples, cuts, begin, samples.size(), chordCount, oneThread);
    }
    return reached;
}

// Whether a whole run of samples as dense in dexels as `count` samples
// reaching `dexels` would be worth a team.
bool fullRunWorthATeam(double dexels, std::size_t count)
{
    return dexels / static_cast<double>(count) * static_cast<double>(kSamplesPerRun) >=
           kDexelsForATeam;
}

} // namespace

void cutStockMoves(TriDexelStock& stock, const ParsedProgram& program, std::size_t firstMove,
                   std::size_t endMove)
{
    endMove = std::min(endMove, program.moves.size());
    // One team for the whole batch, from the work of the batch before and
    // the processors free: the one-thread choices below (runs, chord
    // lists, whole-grid blocks) follow it.
    // Unknown before the first: as many as asked within the processors free.
    const Utility::LoadSizedTeam team(stock.lastCutWorth > 0.0 ? stock.lastCutWorth
                                                               : double{kMaxCutThreads});
    batchWork = BatchWork{};
    // Worker-owned buffers that keep their capacity from batch to batch.
    thread_local std::vector<CutSample> workerSamples;
    thread_local std::vector<glm::dvec3> stack;
    // Named once here: inside the parallel loop a thread_local would be each
    // OpenMP thread's own, empty buffer.
    std::vector<CutSample>& samples = workerSamples;
    samples.clear();
    stack.reserve(18);
    const bool tracking = stock.columnsX != 0;
    const CollisionSampling sampling{stock.boundsMin, stock.boundsMax};
    std::size_t runLength = omp_get_max_threads() == 1 ? kSamplesPerRunOnOneThread : kSamplesPerRun;
    bool runLengthSettled = runLength == kSamplesPerRunOnOneThread;
    for (std::size_t m = firstMove; m < endMove; ++m) {
        const ProgramMove& move = program.moves[m];
        if (move.rapid && !tracking) {
            continue;
        }
        const auto tool = program.tools.find(move.toolNumber);
        const MillingTool& cutter = tool != program.tools.end() ? tool->second : program.activeTool;
        if (stock.pcbMap) {
            markPcbMove(*stock.pcbMap, move, cutter);
        }
        appendMoveSamples(move, cutter, stock.cell, samples, stack, tracking ? &sampling : nullptr);
        // The first samples are cut as one short run. Where even a whole
        // run as dense as theirs would be cut the one-thread way, the runs
        // stay that short, while their samples are in the core's cache.
        if (!runLengthSettled && samples.size() >= kSamplesPerRunOnOneThread) {
            runLengthSettled = true;
            if (!fullRunWorthATeam(cutSamples(stock, samples), samples.size())) {
                runLength = kSamplesPerRunOnOneThread;
            }
            samples.clear();
            continue;
        }
        // Long moves at a fine cell give up to 65 536 samples each, so a
        // whole batch at once could take gigabytes: the samples are cut in
        // runs. Every dexel still meets them in order.
        if (samples.size() >= runLength) {
            cutSamples(stock, samples);
            samples.clear();
        }
    }
    if (!samples.empty()) {
        cutSamples(stock, samples);
        samples.clear();
    }
    // What the batch's longest run would be worth on a team, whatever runs
    // it was cut in (one thread cuts short ones); a batch that cut nothing
    // says nothing of the next one's work.
    if (batchWork.samples != 0) {
        const double run = static_cast<double>(std::min(batchWork.samples, kSamplesPerRun));
        stock.lastCutWorth =
            batchWork.reached / static_cast<double>(batchWork.samples) * run / kDexelsPerThread +
            1.0;
    }
}

} // namespace tridexel
