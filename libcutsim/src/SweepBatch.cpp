/*
 * Advances a run by one batch of moves. A first pass turns the moves into footprints and collects
 * the rows they touch and an estimate of the work. From these it decides between milling move
 * after move on the calling thread and cutting the rows into chunks for an OpenMP team. Chunks
 * never overlap, which lets the threads write to the shared volume without locks. The stop flag is
 * polled in every phase, and currentMove passes the batch only when the milling has run through.
 */
#include "libcutsim/src/SweepBatch.h"

#include "cutsim/VolumeSlot.h"

#include <omp.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace cutsim {

namespace {

constexpr std::size_t kBatchStopPoll = 32;
constexpr std::size_t kParallelWorkMinimum = 2048;

using RowSpan = std::pair<std::int64_t, std::int64_t>;

bool stopSet(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

// Joins half-open spans that overlap or touch: [5,9), [2,5) and [12,14) become [2,9) and [12,14).
// Sorting first means a span need only be compared with the last merged one. The disjoint result
// keeps a row from landing in two chunks.
std::vector<RowSpan> mergeSpans(std::vector<RowSpan> spans)
{
    std::sort(spans.begin(), spans.end());
    std::vector<RowSpan> merged;
    for (const RowSpan& span : spans) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

// With height 8, the span [0,20) gives [0,8), [8,16) and [16,20). The height must be positive or
// the loop would not advance, and a chunk never bridges the gap between two spans.
std::vector<RowSpan> cutIntoChunks(const std::vector<RowSpan>& spans, std::int64_t height)
{
    std::vector<RowSpan> chunks;
    for (const RowSpan& span : spans) {
        for (std::int64_t r = span.first; r < span.second; r += height)
            chunks.emplace_back(r, std::min(r + height, span.second));
    }
    return chunks;
}

// A stop seen here still reports false and leaves currentMove alone, even though the batch has
// been milled.
bool finish(CompressData& data, std::int32_t end, const std::atomic<bool>* stop)
{
    if (stopSet(stop))
        return false;
    data.currentMove = end;
    return true;
}

// Every chunk applies all footprints that reach it, in program order, and
// writes only its own rows: each dexel sees the batch as the serial road
// would show it. The first error (by time) is kept and rethrown.
bool millChunks(CompressData& data, const std::vector<MoveFootprint>& footprints,
                const std::vector<RowSpan>& chunks, int threads, const std::atomic<bool>* stop)
{
    std::atomic<bool> cancelled{false};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    const auto count = static_cast<std::int64_t>(chunks.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (std::int64_t c = 0; c < count; ++c) {
        // An OpenMP loop cannot be left with break, so the remaining chunks are skipped one by
        // one.
        if (cancelled.load() || failed.load())
            continue;
        const std::int64_t r0 = chunks[static_cast<std::size_t>(c)].first;
        const std::int64_t r1 = chunks[static_cast<std::size_t>(c)].second;
        try {
            for (std::size_t f = 0; f < footprints.size(); ++f) {
                // Index 0 also passes this test, so a chunk looks at the flags before its first
                // footprint. A failure elsewhere sets cancelled too, but the stored error is
                // rethrown before that flag is read.
                if (f % kBatchStopPoll == 0 && (stopSet(stop) || failed.load())) {
                    cancelled.store(true);
                    break;
                }
                const MoveFootprint& fp = footprints[f];
                // Both ranges are half-open, so a footprint ending at row 8 has nothing to do in a
                // chunk that starts at 8.
                if (fp.endRow <= r0 || fp.firstRow >= r1)
                    continue;
                MillFootprintRows(data, fp, r0, r1);
            }
        } catch (...) {
            // An exception must not leave the parallel region, so it is stored under the critical
            // section and rethrown after the loop's closing barrier.
            failed.store(true);
#pragma omp critical(DexelBatchUpdateException)
            {
                if (!error)
                    error = std::current_exception();
            }
        }
    }
    if (error)
        std::rethrow_exception(error);
    return !cancelled.load();
}

} // namespace

bool MillMoveBatch(int batchMoves, CompressData* dataPointer, const std::atomic<bool>* stop,
                   int maxThreads, std::vector<DirtyRect>* dirty, BatchReport* report,
                   std::uint64_t footprintDexelsPerThread)
{
    CompressData& data = dataPointer != nullptr ? *dataPointer : *GetGlobalVolumeData();
    BatchReport local;
    BatchReport& out = report != nullptr ? *report : local;
    out = BatchReport();
    const auto moveCount = static_cast<std::int64_t>(data.moves.size());
    // Move 0 has no predecessor to sweep from, so milling starts at 1. From currentMove 0 a batch
    // of 10 covers moves 1 to 9 and leaves currentMove at 10; a batch of 1 mills nothing but still
    // steps to 1.
    const std::int64_t first = std::max<std::int64_t>(data.currentMove, 1);
    const std::int64_t end = std::min<std::int64_t>(
        static_cast<std::int64_t>(data.currentMove) + std::max(batchMoves, 0), moveCount);
    if (end <= first) {
        data.currentMove = static_cast<std::int32_t>(std::max<std::int64_t>(end, 0));
        return true;
    }

    std::vector<MoveFootprint> footprints;
    std::vector<RowSpan> spans;
    std::uint64_t footprintDexels = 0;
    for (std::int64_t i = first; i < end; ++i) {
        if (static_cast<std::size_t>(i - first) % kBatchStopPoll == 0 && stopSet(stop))
            return false;
        MoveFootprint fp;
        if (!BuildMoveFootprint(data, static_cast<std::size_t>(i), fp))
            continue;
        spans.emplace_back(fp.firstRow, fp.endRow);
        // Counts rows times columns for each move, overlaps included, since overlapping moves are
        // milled separately. A footprint without columns counts as one column wide.
        footprintDexels += static_cast<std::uint64_t>(fp.endRow - fp.firstRow) *
                           static_cast<std::uint64_t>(std::max(fp.endColumn - fp.firstColumn, 1));
        footprints.push_back(fp);
        // Rectangles are appended without clearing the list, and before milling, so a batch
        // stopped later leaves its entries there.
        if (dirty != nullptr && fp.firstColumn < fp.endColumn)
            dirty->push_back({fp.firstColumn, fp.endColumn, fp.firstRow, fp.endRow});
    }
    out.footprints = footprints.size();
    if (footprints.empty())
        return finish(data, static_cast<std::int32_t>(end), stop);

    const std::vector<RowSpan> merged = mergeSpans(spans);
    std::int64_t rows = 0;
    for (const RowSpan& span : merged)
        rows += span.second - span.first;
    const int ompMax = std::max(omp_get_max_threads(), 1);
    const int cap = maxThreads > 0 ? maxThreads : ompMax;
    int threads = 1;
    if (rows >= 2)
        threads = static_cast<int>(std::min<std::int64_t>({ompMax, rows, cap}));

    // Any count gives the same stock: each chunk applies its moves in order.
    const std::int64_t worthWaking =
        footprintDexelsPerThread == 0
            ? std::int64_t{cap}
            : static_cast<std::int64_t>(footprintDexels / footprintDexelsPerThread);
    // A batch worth one thread is not cut into chunks only to be milled
    // whole.
    if (threads >= 2 && std::min<std::int64_t>({ompMax, cap, worthWaking}) >= 2 &&
        static_cast<std::uint64_t>(footprints.size()) * static_cast<std::uint64_t>(rows) >=
            kParallelWorkMinimum) {
        // Aims at about four chunks per thread so that dynamic scheduling can even out unequal
        // work. With 400 rows and 8 threads, (400 + 31) / 32 gives 13 rows; the clamp keeps the
        // height from 8 to 64.
        const std::int64_t height =
            std::clamp<std::int64_t>((rows + 4 * threads - 1) / (4 * threads), 8, 64);
        const std::vector<RowSpan> chunks = cutIntoChunks(merged, height);
        // The team is limited by the work as well: 200000 footprint dexels at 65536 per thread are
        // worth 3 threads, whatever the cap allows.
        const int chunkThreads = static_cast<int>(std::min<std::int64_t>(
            {ompMax, static_cast<std::int64_t>(chunks.size()), cap, worthWaking}));
        if (chunks.size() >= 2 && chunkThreads >= 2) {
            out.parallel = true;
            out.threads = chunkThreads;
            out.chunks = chunks.size();
            if (!millChunks(data, footprints, chunks, chunkThreads, stop))
                return false;
            return finish(data, static_cast<std::int32_t>(end), stop);
        }
    }

    // The serial road works from the move indices and lets MillMove build each footprint again. It
    // is also the fallback when the rows give fewer than two chunks.
    for (std::int64_t i = first; i < end; ++i) {
        if (static_cast<std::size_t>(i - first) % kBatchStopPoll == 0 && stopSet(stop))
            return false;
        MillMove(data, static_cast<std::size_t>(i));
    }
    return finish(data, static_cast<std::int32_t>(end), stop);
}

} // namespace cutsim
