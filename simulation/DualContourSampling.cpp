// The lattice's signs, sampled from the stock's three grids.
#include "simulation/DualContourLattice.h"

#include <omp.h>

#include <algorithm>

namespace tridexel::dualcontour {

// Works out which points of a cubic lattice lie inside the stock and packs the answers one bit a
// point, 64 to a word along x. A point counts as inside where at least two of the three dexel
// grids say so. The constructor fixes the index ranges and clears the bits, gatherYRuns then lists
// the Y dexels' runs, and sampleRows needs that list to fill the rows of a range of j. The closing
// functions count sign changes, with popcnt where the processor has it.
Lattice::Lattice(const TriDexelStock& stock, const BrickRange* brick) : m_stock(stock)
{
    n[0] = static_cast<std::int64_t>(stock.gridZ.count1);
    n[1] = static_cast<std::int64_t>(stock.gridZ.count2);
    n[2] = static_cast<std::int64_t>(stock.gridX.count2);
    w = stock.cell;
    // Half a cell below the bounds, so index 1 is the first cell's centre and index 0 lies outside
    // the stock. With w = 2 and a lower bound of 0, the origin is -1 and points 1 and 2 sit at 1
    // and 3.
    origin = stock.boundsMin - glm::dvec3(w / 2.0);
    tol = std::max(w * 1e-6, 1e-8);
    for (int a = 0; a < 3; ++a) {
        lastCentre[a] = n[a];
        // The last cell may overrun the bounds. With w = 1, bounds 0 to 2.3 and n = 3, centre 3
        // lies at 2.5, so the last centre is 2.
        while (lastCentre[a] > 1 &&
               origin[a] + static_cast<double>(lastCentre[a]) * w > stock.boundsMax[a] + tol) {
            --lastCentre[a];
        }
    }
    for (int a = 0; a < 3; ++a) {
        if (!brick) {
            cellLo[a] = 0;
            cellHi[a] = n[a] + 1;
            pointLo[a] = 0;
            pointHi[a] = n[a] + 2;
        } else {
            const std::int64_t a0 = static_cast<std::int64_t>(a == 0   ? brick->x0
                                                              : a == 1 ? brick->y0
                                                                       : brick->z0);
            const std::int64_t a1 = static_cast<std::int64_t>(a == 0   ? brick->x1
                                                              : a == 1 ? brick->y1
                                                                       : brick->z1);
            // A brick takes a margin of cells, and points one beyond those cells' corners, cut off
            // at the lattice's edge. The upper ends are exclusive: for 10 to 20 in a wide lattice,
            // cells 8 to 21 and points 7 to 23.
            cellLo[a] = std::max<std::int64_t>(a0 - 2, 0);
            cellHi[a] = std::min<std::int64_t>(a1 + 2, n[a] + 1);
            pointLo[a] = std::max<std::int64_t>(a0 - 3, 0);
            pointHi[a] = std::min<std::int64_t>(a1 + 4, n[a] + 2);
        }
        // A brick wholly past the lattice would leave the lower end above the upper; this makes
        // the range empty, so the sizes below can't go negative.
        cellLo[a] = std::min(cellLo[a], cellHi[a]);
        pointLo[a] = std::min(pointLo[a], pointHi[a]);
    }
    // Rounded up to whole words (65 points take 2), so no two rows share a word.
    rowWords = (pointHi[0] - pointLo[0] + 63) / 64;
    zeroRow.assign(static_cast<std::size_t>(std::max<std::int64_t>(rowWords, 1)), 0);
    bits.assign(
        static_cast<std::size_t>(rowWords * (pointHi[1] - pointLo[1]) * (pointHi[2] - pointLo[2])),
        0);
}

// Merges runs that overlap or touch before passing them on. The Z and Y votes are built by
// flipping bits, where overlaps would cancel: runs 3 to 5 and 5 to 8 would leave point 5 unset.
// Only the latest run is held back for merging, so the runs must come in ascending order.
template <class Emit>
inline void Lattice::forEachJoinedRun(const DexelIntervalList& dexel, double o, std::int64_t mLo,
                                      std::int64_t mHi, Emit&& emit) const
{
    std::int64_t runLo = 0;
    std::int64_t runHi = -2;
    forEachInsideRun(dexel, o, mLo, mHi, [&](std::int64_t m0, std::int64_t m1) {
        if (runHi >= runLo && m0 <= runHi + 1) {
            runHi = std::max(runHi, m1);
            return;
        }
        if (runHi >= runLo) {
            emit(runLo, runHi);
        }
        runLo = m0;
        runHi = m1;
    });
    if (runHi >= runLo) {
        emit(runLo, runHi);
    }
}

void Lattice::gatherYRuns(int team, bool parallel)
{
    const CentreRange c = centres();
    // Cleared before the resize, so that the lists of an earlier call don't stay in front of the
    // new runs.
    yRuns.clear();
    yRunEnd.clear();
    if (c.empty()) {
        return;
    }
    const std::int64_t width = c.iHi - c.iLo + 1;
    yRuns.resize(static_cast<std::size_t>(c.kHi - c.kLo + 1));
    yRunEnd.resize(static_cast<std::size_t>(width * (c.kHi - c.kLo + 1)));
    const DexelGrid& gy = m_stock.gridY;
#pragma omp parallel for schedule(dynamic, 1) num_threads(team) if (parallel)
    // A slab k writes only its own list and its own stretch of yRunEnd, so the threads need no
    // lock.
    for (std::int64_t k = c.kLo; k <= c.kHi; ++k) {
        std::vector<YRun>& runs = yRuns[static_cast<std::size_t>(k - c.kLo)];
        const std::size_t ku = static_cast<std::size_t>(k - 1);
        for (std::int64_t i = c.iLo; i <= c.iHi; ++i) {
            forEachJoinedRun(
                gy.dexels[static_cast<std::size_t>(i - 1) + ku * gy.count1], origin.y, c.jLo, c.jHi,
                [&](std::int64_t j0, std::int64_t j1) {
                    runs.push_back({static_cast<std::int32_t>(j0), static_cast<std::int32_t>(j1)});
                });
            // Where dexel i's runs end in the slab's list; they start where the dexel before
            // ended. Dexels with 2, 0 and 1 runs give 2, 2, 3.
            yRunEnd[static_cast<std::size_t>((i - c.iLo) + width * (k - c.kLo))] =
                static_cast<std::uint32_t>(runs.size());
        }
    }
}

void Lattice::sampleRows(std::int64_t jBegin, std::int64_t jEnd)
{
    const CentreRange c = centres();
    jBegin = std::max(jBegin, c.jLo);
    jEnd = std::min(jEnd, c.jHi + 1);
    const std::int64_t iLo = c.iLo;
    const std::int64_t iHi = c.iHi;
    const std::int64_t kLo = c.kLo;
    const std::int64_t kHi = c.kHi;
    // Must come before the sizes below: a negative row count would wrap to a huge allocation.
    if (jBegin >= jEnd || c.empty()) {
        return;
    }
    const DexelGrid& gx = m_stock.gridX;
    const DexelGrid& gz = m_stock.gridZ;
    const std::int64_t rowsJ = jEnd - jBegin;
    const std::size_t words = static_cast<std::size_t>(rowWords);
    const std::size_t votesSize = words * static_cast<std::size_t>(rowsJ * (kHi - kLo + 1));
    std::vector<std::uint64_t> yVotes(votesSize, 0);
    std::vector<std::uint64_t> zVotes(votesSize, 0);
    const auto voteRow = [&](std::vector<std::uint64_t>& votes, std::int64_t j, std::int64_t k) {
        return &votes[words * static_cast<std::size_t>((j - jBegin) + rowsJ * (k - kLo))];
    };
    const auto flipBit = [](std::uint64_t* bitsRow, std::int64_t x) {
        bitsRow[x / 64] ^= std::uint64_t{1} << (x % 64);
    };
    for (std::int64_t j = jBegin; j < jEnd; ++j) {
        const std::size_t ju = static_cast<std::size_t>(j - 1);
        for (std::int64_t i = iLo; i <= iHi; ++i) {
            const std::int64_t x = i - pointLo[0];
            forEachJoinedRun(gz.dexels[static_cast<std::size_t>(i - 1) + ju * gz.count1], origin.z,
                             kLo, kHi, [&](std::int64_t k0, std::int64_t k1) {
                                 // A run is marked only at its first point and just past its last;
                                 // the running XOR fills it in. A run of k from 3 to 5 flips 3 and
                                 // 6, which sets 3, 4 and 5. One that reaches kHi has no row after
                                 // it to mark.
                                 flipBit(voteRow(zVotes, j, k0), x);
                                 if (k1 < kHi) {
                                     flipBit(voteRow(zVotes, j, k1 + 1), x);
                                 }
                             });
        }
    }
    const std::int64_t width = iHi - iLo + 1;
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        const std::vector<YRun>& runs = yRuns[static_cast<std::size_t>(k - kLo)];
        std::size_t at = 0;
        for (std::int64_t i = iLo; i <= iHi; ++i) {
            const std::int64_t x = i - pointLo[0];
            const std::size_t end =
                yRunEnd[static_cast<std::size_t>((i - iLo) + width * (k - kLo))];
            for (; at < end; ++at) {
                // The runs were gathered over the full range of j, so they are cut to this call's
                // rows; one that began earlier is marked at jBegin.
                const std::int64_t j0 = std::max<std::int64_t>(runs[at].first, jBegin);
                const std::int64_t j1 = std::min<std::int64_t>(runs[at].last, jEnd - 1);
                if (j0 > j1) {
                    continue;
                }
                flipBit(voteRow(yVotes, j0, k), x);
                if (j1 < jEnd - 1) {
                    flipBit(voteRow(yVotes, j1 + 1, k), x);
                }
            }
        }
    }
    // The running XORs: along k for the Z votes, along j for the Y votes.
    const std::size_t rowStride = words * static_cast<std::size_t>(rowsJ);
    // Ascending order matters, as a slab takes in the already summed slab before it.
    for (std::size_t at = rowStride; at < votesSize; ++at) {
        zVotes[at] ^= zVotes[at - rowStride];
    }
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        // Starts one row late: the row stored before jBegin's belongs to slab k - 1, whose votes
        // must not carry over.
        for (std::int64_t j = jBegin + 1; j < jEnd; ++j) {
            std::uint64_t* y = voteRow(yVotes, j, k);
            const std::uint64_t* before = y - words;
            for (std::size_t w = 0; w < words; ++w) {
                y[w] ^= before[w];
            }
        }
    }
    std::vector<std::uint64_t> xVotes(words);
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        const std::size_t ku = static_cast<std::size_t>(k - 1);
        for (std::int64_t j = jBegin; j < jEnd; ++j) {
            std::fill(xVotes.begin(), xVotes.end(), 0);
            // Plain runs will do here, since setBitRange ORs and overlaps do no harm.
            forEachInsideRun(gx.dexels[static_cast<std::size_t>(j - 1) + ku * gx.count1], origin.x,
                             iLo, iHi, [&](std::int64_t i0, std::int64_t i1) {
                                 setBitRange(xVotes.data(), i0 - pointLo[0], i1 - pointLo[0]);
                             });
            const std::uint64_t* y = voteRow(yVotes, j, k);
            const std::uint64_t* z = voteRow(zVotes, j, k);
            std::uint64_t* bitsRow = &bits[static_cast<std::size_t>(
                rowWords * ((j - pointLo[1]) + (pointHi[1] - pointLo[1]) * (k - pointLo[2])))];
            for (std::size_t w = 0; w < words; ++w) {
                // The majority of three, 64 points at once: X and Z without Y set the bit, X alone
                // doesn't.
                bitsRow[w] = (xVotes[w] & y[w]) | (xVotes[w] & z[w]) | (y[w] & z[w]);
            }
        }
    }
}

// Sets bits a to b, both included, for 0 <= a <= b. From 60 to 66 it sets bits 60 to 63 of word 0
// and 0 to 2 of word 1.
inline void Lattice::setBitRange(std::uint64_t* bitsRow, std::int64_t a, std::int64_t b)
{
    const std::int64_t wa = a / 64;
    const std::int64_t wb = b / 64;
    const std::uint64_t fromA = ~std::uint64_t{0} << (a % 64);
    // Counted down from 63 so the shift stays within 0 to 63; shifting a 64-bit word by 64 is
    // undefined.
    const std::uint64_t toB = ~std::uint64_t{0} >> (63 - b % 64);
    if (wa == wb) {
        bitsRow[wa] |= fromA & toB;
        return;
    }
    bitsRow[wa] |= fromA;
    for (std::int64_t w = wa + 1; w < wb; ++w) {
        bitsRow[w] = ~std::uint64_t{0};
    }
    bitsRow[wb] |= toB;
}

// Emits the first and last index of the points within an interval, estimated by division and then
// corrected against the points' own coordinates, so rounding can't move an end. The range mLo to
// mHi must not be empty, or the clamps have crossed bounds.
template <class Emit>
inline void Lattice::forEachInsideRun(const DexelIntervalList& dexel, double o, std::int64_t mLo,
                                      std::int64_t mHi, Emit&& emit) const
{
    const auto at = [&](std::int64_t m) { return o + static_cast<double>(m) * w; };
    const auto inside = [](double t, double lo, double hi) { return !(lo > t) && t <= hi; };
    for (const DexelInterval& interval : dexel) {
        // Widened a little, so a point exactly on an interval's end counts as inside.
        const double lo = interval.begin - 1e-8;
        const double hi = interval.end + 1e-8;
        // Infinite or NaN ends can't go through the division and the cast to an integer, so the
        // points are tested one by one.
        if (!std::isfinite(lo) || !std::isfinite(hi)) {
            std::int64_t run = -1;
            for (std::int64_t m = mLo; m <= mHi; ++m) {
                if (inside(at(m), lo, hi)) {
                    run = run < 0 ? m : run;
                } else if (run >= 0) {
                    emit(run, m - 1);
                    run = -1;
                }
            }
            if (run >= 0) {
                emit(run, mHi);
            }
            continue;
        }
        if (hi < at(mLo) || lo > at(mHi)) {
            continue;
        }
        const double low = static_cast<double>(mLo);
        const double high = static_cast<double>(mHi);
        // Clamped before the cast, which is undefined for a double beyond the integer's range.
        // With o = -0.5 and w = 1, an interval from 1 to 3 gives points 2 and 3, at 1.5 and 2.5.
        std::int64_t first =
            static_cast<std::int64_t>(std::clamp(std::ceil((lo - o) / w), low, high));
        while (first > mLo && !(lo > at(first - 1))) {
            --first;
        }
        while (first <= mHi && lo > at(first)) {
            ++first;
        }
        std::int64_t last =
            static_cast<std::int64_t>(std::clamp(std::floor((hi - o) / w), low, high));
        while (last < mHi && at(last + 1) <= hi) {
            ++last;
        }
        while (last >= mLo && !(at(last) <= hi)) {
            --last;
        }
        // An interval that falls between two neighbouring points ends with first above last and
        // emits nothing.
        if (first <= last) {
            emit(first, last);
        }
    }
}

// Whether the processor has the popcnt instruction (the counting passes'
// twins built for it).
bool hasPopcount()
{
#if defined(__x86_64__)
    // A static, so the processor is asked only on the first call.
    static const bool has = __builtin_cpu_supports("popcnt") != 0;
    return has;
#else
    return false;
#endif
}

#if defined(__x86_64__)
// Call it only once hasPopcount has said yes: its code may use an instruction that other
// processors fault on.
__attribute__((target("popcnt"))) std::uint64_t countSignChangesPopcount(const Lattice& lattice,
                                                                         int axis, std::int64_t k)
{
    return countSignChangesWith<true>(lattice, axis, k);
}
#endif

std::uint64_t countSignChanges(const Lattice& lattice, int axis, std::int64_t k)
{
#if defined(__x86_64__)
    if (hasPopcount()) {
        return countSignChangesPopcount(lattice, axis, k);
    }
#endif
    return countSignChangesWith<false>(lattice, axis, k);
}

} // namespace tridexel::dualcontour
