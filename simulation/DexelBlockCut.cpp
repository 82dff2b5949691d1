#include "simulation/DexelBlockCut.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tridexel {

namespace {

// The tool frame is the stock frame: the fast paths below rely on the
// dexel directions being exact axis vectors in the tool frame.
bool upright(const CutSample& sample)
{
    const glm::dquat& q = sample.orientation;
    return q.w == 1.0 && q.x == 0.0 && q.y == 0.0 && q.z == 0.0;
}

bool usableCut(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) && a < b;
}

IndexRange clampRows(const IndexRange& rows, std::uint64_t begin, std::uint64_t end)
{
    return {std::max(rows.first, begin), std::min(rows.last, end - 1)};
}

// Whether a rotation by q leaves every finite vector bit for bit as it is:
// its vector part is zero, so the terms it adds are zeros.
bool identityRotation(const glm::dquat& q)
{
    return q.w == 1.0 && q.x == 0.0 && q.y == 0.0 && q.z == 0.0;
}

// Far enough from overflow that a dexel centre minus the tip stays finite.
bool moderate(const glm::dvec3& p)
{
    constexpr double kLimit = 1e300;
    return std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit && std::fabs(p.z) < kLimit;
}

} // namespace

CutterReach cutterReach(const DexelGrid& grid, const Box3& box)
{
    const int u = firstTransverse(grid.axis);
    const int v = secondTransverse(grid.axis);
    return {dexelRange(box.min[v], box.max[v], grid.min2, grid.cell, grid.count2),
            dexelRange(box.min[u], box.max[u], grid.min1, grid.cell, grid.count1)};
}

IndexRange dexelRange(double lo, double hi, double min, double cell, std::uint64_t count)
{
    const double top = static_cast<double>(count - 1);
    const double a = std::clamp(std::floor((lo - min) / cell - 0.5), 0.0, top);
    const double b = std::clamp(std::ceil((hi - min) / cell - 0.5), 0.0, top);
    if (std::isnan(a) || std::isnan(b)) {
        return {1, 0};
    }
    return {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b)};
}

DexelBlockCut::DexelBlockCut(DexelGrid& grid, std::uint64_t rowBegin, std::uint64_t rowEnd,
                             bool trackRemoved, BlockCutResult* results)
    : m_grid(grid), m_rowBegin(rowBegin), m_rowEnd(rowEnd), m_trackRemoved(trackRemoved),
      m_results(results), m_u(firstTransverse(grid.axis)), m_v(secondTransverse(grid.axis))
{
    m_axis[grid.axis] = 1.0;
    if (grid.axis == 2) {
        m_rowCuts.resize(static_cast<std::size_t>(rowEnd - rowBegin));
    } else {
        m_heldRows.assign(static_cast<std::size_t>(grid.count1), kNoRows);
        m_heldLow.resize(static_cast<std::size_t>(grid.count1));
        m_heldHigh.resize(static_cast<std::size_t>(grid.count1));
    }
}

glm::dvec3 DexelBlockCut::centre(std::uint64_t column, std::uint64_t row) const
{
    glm::dvec3 c(0.0);
    c[m_u] = columnCoordinate(column);
    c[m_v] = rowCoordinate(row);
    return c;
}

void DexelBlockCut::take(std::uint64_t column, std::uint64_t row, double a, double b)
{
    const RemovedSpan span = subtractInterval(m_grid.dexels[column + row * m_grid.count1], a, b);
    if (!span.removed || !m_trackRemoved) {
        return;
    }
    BlockCutResult& result = m_results[(row - m_rowBegin) / kRowsPerResult];
    result.removed = true;
    for (const double t : {span.low, span.high}) {
        glm::dvec3 p = centre(column, row);
        p[m_grid.axis] = t;
        result.removedMin = glm::min(result.removedMin, p);
        result.removedMax = glm::max(result.removedMax, p);
    }
}

namespace {

// detail::cylinder's arithmetic for these lines, every step kept in its
// order, with what cannot change a bit left out: the rotation (the
// identity on finite vectors), the direction's 0 and 1 terms (the origin's
// axial coordinate is never -0, the difference of a +0 and the tip), the
// slab (the line runs at one height within it) and the clip below the tip
// (the rows cut lie above it).
struct UprightChordTerms
{
    double B = 0.0;
    double BB = 0.0;
    double onAxisSquared = 0.0;
    double rr = 0.0;
    double tipAcross = 0.0;
};

UprightChordTerms uprightChordTerms(const DexelGrid& grid, const glm::dvec3& tip, double radius)
{
    const double onAxis = 0.0 - tip[grid.axis];
    const double B = 2.0 * onAxis;
    return {B, B * B, onAxis * onAxis, radius * radius, tip[firstTransverse(grid.axis)]};
}

Chord uprightChord(const UprightChordTerms& terms, double across)
{
    constexpr double kMiss = std::numeric_limits<double>::quiet_NaN();
    const double C = terms.onAxisSquared + across * across - terms.rr;
    const double disc = terms.BB - 4.0 * C;
    if (disc < 0.0) {
        return {kMiss, kMiss};
    }
    // The stable form of the roots, with A = 1.
    const double q = -0.5 * (terms.B + std::copysign(std::sqrt(disc), terms.B));
    double t1 = q;
    double t2 = q != 0.0 ? C / q : t1;
    if (t1 > t2) {
        std::swap(t1, t2);
    }
    if (t1 <= t2) {
        return {t1, t2};
    }
    return {kMiss, kMiss};
}

// uprightChord for two columns, each packed operation rounding as its
// scalar form: a negative discriminant's root is NaN, so its roots fail
// t1 <= t2 and miss as the early return does. minpd(t2, t1) is
// (t1 > t2 ? t2 : t1) and maxpd(t1, t2) is (t1 > t2 ? t1 : t2), the swap.
void uprightChordPair(const UprightChordTerms& terms, __m128d across, Chord* out)
{
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d miss = _mm_set1_pd(std::numeric_limits<double>::quiet_NaN());
    const __m128d B = _mm_set1_pd(terms.B);
    const __m128d C =
        _mm_sub_pd(_mm_add_pd(_mm_set1_pd(terms.onAxisSquared), _mm_mul_pd(across, across)),
                   _mm_set1_pd(terms.rr));
    const __m128d disc = _mm_sub_pd(_mm_set1_pd(terms.BB), _mm_mul_pd(_mm_set1_pd(4.0), C));
    const __m128d root = _mm_sqrt_pd(disc);
    const __m128d signedRoot = _mm_or_pd(_mm_andnot_pd(sign, root), _mm_and_pd(sign, B));
    const __m128d q = _mm_mul_pd(_mm_set1_pd(-0.5), _mm_add_pd(B, signedRoot));
    const __m128d nonZero = _mm_cmpneq_pd(q, _mm_setzero_pd());
    const __m128d t2 = _mm_or_pd(_mm_and_pd(nonZero, _mm_div_pd(C, q)), _mm_andnot_pd(nonZero, q));
    const __m128d low = _mm_min_pd(t2, q);
    const __m128d high = _mm_max_pd(q, t2);
    const __m128d ordered = _mm_cmple_pd(low, high);
    const __m128d a = _mm_or_pd(_mm_and_pd(ordered, low), _mm_andnot_pd(ordered, miss));
    const __m128d b = _mm_or_pd(_mm_and_pd(ordered, high), _mm_andnot_pd(ordered, miss));
    _mm_storeu_pd(&out[0].low, _mm_unpacklo_pd(a, b));
    _mm_storeu_pd(&out[1].low, _mm_unpackhi_pd(a, b));
}

// uprightChordPair for four columns: the 256-bit operations round as the
// 128-bit ones.
__attribute__((target("avx"))) void uprightChordQuad(const UprightChordTerms& terms, __m256d across,
                                                     Chord* out)
{
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d miss = _mm256_set1_pd(std::numeric_limits<double>::quiet_NaN());
    const __m256d B = _mm256_set1_pd(terms.B);
    const __m256d C = _mm256_sub_pd(
        _mm256_add_pd(_mm256_set1_pd(terms.onAxisSquared), _mm256_mul_pd(across, across)),
        _mm256_set1_pd(terms.rr));
    const __m256d disc =
        _mm256_sub_pd(_mm256_set1_pd(terms.BB), _mm256_mul_pd(_mm256_set1_pd(4.0), C));
    const __m256d root = _mm256_sqrt_pd(disc);
    const __m256d signedRoot = _mm256_or_pd(_mm256_andnot_pd(sign, root), _mm256_and_pd(sign, B));
    const __m256d q = _mm256_mul_pd(_mm256_set1_pd(-0.5), _mm256_add_pd(B, signedRoot));
    const __m256d nonZero = _mm256_cmp_pd(q, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    const __m256d t2 =
        _mm256_or_pd(_mm256_and_pd(nonZero, _mm256_div_pd(C, q)), _mm256_andnot_pd(nonZero, q));
    const __m256d low = _mm256_min_pd(t2, q);
    const __m256d high = _mm256_max_pd(q, t2);
    const __m256d ordered = _mm256_cmp_pd(low, high, _CMP_LE_OQ);
    const __m256d a = _mm256_or_pd(_mm256_and_pd(ordered, low), _mm256_andnot_pd(ordered, miss));
    const __m256d b = _mm256_or_pd(_mm256_and_pd(ordered, high), _mm256_andnot_pd(ordered, miss));
    // (a0 b0 a2 b2) and (a1 b1 a3 b3), stored in column order.
    const __m256d even = _mm256_unpacklo_pd(a, b);
    const __m256d odd = _mm256_unpackhi_pd(a, b);
    _mm256_storeu_pd(&out[0].low, _mm256_permute2f128_pd(even, odd, 0x20));
    _mm256_storeu_pd(&out[2].low, _mm256_permute2f128_pd(even, odd, 0x31));
}

// The chords of columns [first, last] four at a time while four remain;
// returns the first column left.
__attribute__((target("avx"))) std::uint64_t listUprightChordQuads(const DexelGrid& grid,
                                                                   const UprightChordTerms& terms,
                                                                   std::uint64_t first,
                                                                   std::uint64_t last, Chord* out)
{
    const __m256d min = _mm256_set1_pd(grid.min1);
    const __m256d cell = _mm256_set1_pd(grid.cell);
    const __m256d tipAcross = _mm256_set1_pd(terms.tipAcross);
    const double start = static_cast<double>(first);
    __m256d index = _mm256_set_pd(start + 3.0, start + 2.0, start + 1.0, start);
    std::uint64_t j = first;
    for (; j + 3 <= last; j += 4, out += 4) {
        const __m256d centre =
            _mm256_add_pd(min, _mm256_mul_pd(_mm256_add_pd(index, _mm256_set1_pd(0.5)), cell));
        uprightChordQuad(terms, _mm256_sub_pd(centre, tipAcross), out);
        index = _mm256_add_pd(index, _mm256_set1_pd(4.0));
    }
    return j;
}

bool hasAvx()
{
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

} // namespace

bool uprightChordsApply(const CutSample& sample)
{
    return upright(sample) && identityRotation(sample.inverse) && moderate(sample.tip);
}

void listUprightChords(const DexelGrid& grid, const glm::dvec3& tip, double radius,
                       const IndexRange& columns, Chord* out)
{
    const UprightChordTerms terms = uprightChordTerms(grid, tip, radius);
    std::uint64_t j = columns.first;
    // Four columns at a time where the processor has 256-bit operations.
    if (hasAvx()) {
        const std::uint64_t next = listUprightChordQuads(grid, terms, j, columns.last, out);
        out += next - j;
        j = next;
    }
    // A column's index as a double is exact, and so is its step by two.
    const __m128d min = _mm_set1_pd(grid.min1);
    const __m128d cell = _mm_set1_pd(grid.cell);
    const __m128d tipAcross = _mm_set1_pd(terms.tipAcross);
    const double first = static_cast<double>(j);
    __m128d index = _mm_set_pd(first + 1.0, first);
    for (; j < columns.last; j += 2, out += 2) {
        const __m128d centre =
            _mm_add_pd(min, _mm_mul_pd(_mm_add_pd(index, _mm_set1_pd(0.5)), cell));
        uprightChordPair(terms, _mm_sub_pd(centre, tipAcross), out);
        index = _mm_add_pd(index, _mm_set1_pd(2.0));
    }
    if (j == columns.last) {
        *out = uprightChord(terms, (grid.min1 + (static_cast<double>(j) + 0.5) * grid.cell) -
                                       terms.tipAcross);
    }
}

void DexelBlockCut::cut(const CutSample& sample, const DilatedCutter& cutter,
                        const CutterReach& reach, const CutterChords& chords)
{
    const IndexRange rows = clampRows(reach.rows, m_rowBegin, m_rowEnd);
    const IndexRange& columns = reach.columns;
    if (rows.first > rows.last || columns.first > columns.last) {
        return;
    }
    if (!upright(sample)) {
        cutAnyPose(sample, cutter, rows, columns);
    } else if (m_grid.axis == 2) {
        cutUprightAlong(sample, cutter, rows, columns);
    } else {
        cutUprightAcross(sample, cutter, rows, columns, chords);
    }
}

void DexelBlockCut::cutAnyPose(const CutSample& sample, const DilatedCutter& cutter,
                               const IndexRange& rows, const IndexRange& columns)
{
    const glm::dvec3 direction = sample.inverse * m_axis;
    for (std::uint64_t i = rows.first; i <= rows.last; ++i) {
        for (std::uint64_t j = columns.first; j <= columns.last; ++j) {
            const glm::dvec3 origin = sample.inverse * (centre(j, i) - sample.tip);
            intersectDilatedCutter(cutter, origin, direction,
                                   [&](double a, double b) { take(j, i, a, b); });
        }
    }
}

void DexelBlockCut::cutPiece(const CutSample& sample, const DilatedCutter& cutter,
                             const CutterPiece& piece, const IndexRange& rows,
                             const IndexRange& columns)
{
    const glm::dvec3 direction = sample.inverse * m_axis;
    for (std::uint64_t i = rows.first; i <= rows.last; ++i) {
        for (std::uint64_t j = columns.first; j <= columns.last; ++j) {
            const glm::dvec3 origin = sample.inverse * (centre(j, i) - sample.tip);
            const detail::Span span = detail::clipBelowTip(intersectPiece(piece, origin, direction),
                                                           origin, direction, cutter.tipAllowance);
            if (span.hit) {
                take(j, i, span.a, span.b);
            }
        }
    }
}

void DexelBlockCut::holdColumnCut(std::uint64_t column, std::uint64_t rows, double a, double b)
{
    if (!usableCut(a, b)) {
        return;
    }
    const std::size_t j = static_cast<std::size_t>(column);
    const std::uint64_t held = m_heldRows[j];
    if (held != kNoRows && a <= m_heldHigh[j] && b >= m_heldLow[j]) {
        if (held == rows) {
            m_heldLow[j] = std::min(m_heldLow[j], a);
            m_heldHigh[j] = std::max(m_heldHigh[j], b);
            return;
        }
        // A plunging sample reaches more rows than the one before, mostly
        // with the same chord: a cut that holds the other takes its place.
        const bool moreRows =
            rows >> 32 <= held >> 32 && (rows & 0xffffffffu) >= (held & 0xffffffffu);
        const bool fewerRows =
            rows >> 32 >= held >> 32 && (rows & 0xffffffffu) <= (held & 0xffffffffu);
        if (moreRows && a <= m_heldLow[j] && b >= m_heldHigh[j]) {
            m_heldRows[j] = rows;
            m_heldLow[j] = a;
            m_heldHigh[j] = b;
            return;
        }
        if (fewerRows && a >= m_heldLow[j] && b <= m_heldHigh[j]) {
            return;
        }
    }
    applyColumn(column);
    m_heldRows[j] = rows;
    m_heldLow[j] = a;
    m_heldHigh[j] = b;
}

// One chord per column of `columns`, all for `rows`. Most chords meet the
// cut their column holds (a level move's next sample is half a cell on):
// those grow it in place, two columns at a time. The test is
// holdColumnCut's with usableCut weakened to finite ends, which changes
// nothing: a chord that meets the held cut but is empty or reversed lies
// within it, so the minimum and maximum leave the held cut as it is, as
// the refusal would. minpd(a, held) is (a < held ? a : held), which is
// std::min(held, a), and maxpd(b, held) is std::max(held, b), signed
// zeros included.
void DexelBlockCut::holdChords(const Chord* chords, const IndexRange& columns,
                               const IndexRange& rows)
{
    const std::uint64_t key = rowsKey(rows);
    const std::uint64_t* heldRows = m_heldRows.data();
    double* heldLow = m_heldLow.data();
    double* heldHigh = m_heldHigh.data();
    const __m128d lowest = _mm_set1_pd(std::numeric_limits<double>::lowest());
    const __m128d highest = _mm_set1_pd(std::numeric_limits<double>::max());
    std::uint64_t j = columns.first;
    for (; j < columns.last; j += 2, chords += 2) {
        const __m128d first = _mm_loadu_pd(&chords[0].low);
        const __m128d second = _mm_loadu_pd(&chords[1].low);
        const __m128d a = _mm_unpacklo_pd(first, second);
        const __m128d b = _mm_unpackhi_pd(first, second);
        const __m128d low = _mm_loadu_pd(heldLow + j);
        const __m128d high = _mm_loadu_pd(heldHigh + j);
        const __m128d meets =
            _mm_and_pd(_mm_and_pd(_mm_cmple_pd(a, high), _mm_cmpge_pd(b, low)),
                       _mm_and_pd(_mm_cmpge_pd(a, lowest), _mm_cmple_pd(b, highest)));
        if (heldRows[j] == key && heldRows[j + 1] == key && _mm_movemask_pd(meets) == 3) {
            _mm_storeu_pd(heldLow + j, _mm_min_pd(a, low));
            _mm_storeu_pd(heldHigh + j, _mm_max_pd(b, high));
            continue;
        }
        holdColumnCut(j, key, chords[0].low, chords[0].high);
        holdColumnCut(j + 1, key, chords[1].low, chords[1].high);
    }
    if (j == columns.last) {
        holdColumnCut(j, key, chords->low, chords->high);
    }
}

// Dexels along X or Y, the tool upright: a row lies at one height of the
// tool, so it is within a piece's height range (and above the tip
// allowance) as a whole, and a cylinder cuts every such row of a column in
// the same chord.
void DexelBlockCut::cutUprightAcross(const CutSample& sample, const DilatedCutter& cutter,
                                     const IndexRange& rows, const IndexRange& columns,
                                     const CutterChords& chords)
{
    const glm::dvec3 direction = sample.inverse * m_axis;
    for (int p = 0; p < cutter.count; ++p) {
        const CutterPiece& piece = cutter.pieces[p];
        // A row's height above the tip grows with the row, so the rows low
        // enough form a run from the top and those high enough one from the
        // bottom: both ends are found by walking in from the block's ends.
        const auto height = [&](std::uint64_t i) { return rowCoordinate(i) - sample.tip.z; };
        const auto highEnough = [&](std::uint64_t i) {
            const double z = height(i);
            return z >= piece.z0 && z >= -cutter.tipAllowance;
        };
        IndexRange within = rows;
        while (within.first <= rows.last && !highEnough(within.first)) {
            ++within.first;
        }
        if (within.first > rows.last) {
            continue;
        }
        while (within.last > within.first && !(height(within.last) <= piece.z1)) {
            --within.last;
        }
        if (!(height(within.last) <= piece.z1)) {
            continue;
        }
        if (piece.kind != CutterPiece::Kind::Cylinder) {
            cutPiece(sample, cutter, piece, within, columns);
            continue;
        }
        // A miss is NaN, which no held cut takes.
        if (p == chords.piece) {
            holdChords(chords.chords, columns, within);
            continue;
        }
        if (uprightChordsApply(sample)) {
            constexpr std::uint64_t kBatch = 32;
            Chord batch[kBatch];
            for (std::uint64_t first = columns.first; first <= columns.last; first += kBatch) {
                const std::uint64_t count = std::min(kBatch, columns.last - first + 1);
                listUprightChords(m_grid, sample.tip, piece.radius, {first, first + count - 1},
                                  batch);
                holdChords(batch, {first, first + count - 1}, within);
            }
            continue;
        }
        for (std::uint64_t j = columns.first; j <= columns.last; ++j) {
            const glm::dvec3 origin = sample.inverse * (centre(j, within.first) - sample.tip);
            const detail::Span span = detail::clipBelowTip(intersectPiece(piece, origin, direction),
                                                           origin, direction, cutter.tipAllowance);
            if (span.hit) {
                holdColumnCut(j, rowsKey(within), span.a, span.b);
            }
        }
    }
}

namespace {

// The cylinder piece's span on the tool axis. Where uprightChordsApply
// holds it is detail::cylinder's and clipBelowTip's arithmetic, every step
// kept in its order, with what cannot change a bit left out: the rotation
// (the identity, which leaves the axis at (+0, +0, 0 - tip.z)), the radial
// test (the axis lies within any radius), the division by the direction's
// 1, the slab's swap and the join with the whole line (z0 <= z1 keeps the
// ends in order, and the line's infinite bounds keep them).
detail::Span axialSpan(const CutSample& sample, const CutterPiece& piece,
                       const glm::dvec3& direction, double tipAllowance)
{
    if (!uprightChordsApply(sample)) {
        const glm::dvec3 onAxis =
            sample.inverse * (glm::dvec3(sample.tip.x, sample.tip.y, 0.0) - sample.tip);
        return detail::clipBelowTip(intersectPiece(piece, onAxis, direction), onAxis, direction,
                                    tipAllowance);
    }
    if (!(piece.z0 <= piece.z1)) {
        return {};
    }
    const double onAxis = 0.0 - sample.tip.z;
    const double a = std::max(piece.z0 - onAxis, -tipAllowance - onAxis);
    const double b = piece.z1 - onAxis;
    if (!(a < b)) {
        return {};
    }
    return {true, a, b};
}

} // namespace

// Dexels along Z, the tool upright: a cylinder cuts every dexel of its
// circular footprint in the same span, so each row gets one run of columns.
void DexelBlockCut::cutUprightAlong(const CutSample& sample, const DilatedCutter& cutter,
                                    const IndexRange& rows, const IndexRange& columns)
{
    const glm::dvec3 direction = sample.inverse * m_axis;
    const double cell = m_grid.cell;
    for (int p = 0; p < cutter.count; ++p) {
        const CutterPiece& piece = cutter.pieces[p];
        if (piece.kind != CutterPiece::Kind::Cylinder) {
            cutPiece(sample, cutter, piece, rows, columns);
            continue;
        }
        // The span on the tool axis, the same for every dexel that hits.
        const detail::Span span = axialSpan(sample, piece, direction, cutter.tipAllowance);
        if (!span.hit || !usableCut(span.a, span.b)) {
            continue;
        }
        // Material lies within the grid's axial range, so a cut reaching past
        // it takes the same: clamped, the spans of a level move whose tops
        // differ in the last bits above the stock compare equal and join.
        const double a = std::max(span.a, m_grid.axisMin);
        const double b = std::min(span.b, m_grid.axisMax);
        if (!(a < b)) {
            continue;
        }
        const double r = piece.radius;
        if (walkable(sample)) {
            holdCircleRuns(sample, r, rows, columns, a, b);
            continue;
        }
        const double middle = (sample.tip.x - m_grid.min1) / cell - 0.5;
        for (std::uint64_t i = rows.first; i <= rows.last; ++i) {
            const double oy = rowCoordinate(i) - sample.tip.y;
            // The same test as the general cylinder: a line along the axis
            // is inside when its distance from the axis is at most r.
            const auto hits = [&](std::uint64_t j) {
                const double ox = columnCoordinate(j) - sample.tip.x;
                return !(ox * ox + oy * oy - r * r > 0.0);
            };
            const double reach = std::sqrt(std::max(r * r - oy * oy, 0.0)) / cell;
            const double lo = std::floor(middle - reach) - 2.0;
            const double hi = std::ceil(middle + reach) + 2.0;
            if (!(hi >= static_cast<double>(columns.first)) ||
                !(lo <= static_cast<double>(columns.last))) {
                continue;
            }
            std::uint64_t first = lo <= static_cast<double>(columns.first)
                                      ? columns.first
                                      : static_cast<std::uint64_t>(lo);
            std::uint64_t last = hi >= static_cast<double>(columns.last)
                                     ? columns.last
                                     : static_cast<std::uint64_t>(hi);
            while (first <= last && !hits(first)) {
                ++first;
            }
            while (last > first && !hits(last)) {
                --last;
            }
            if (first <= last && hits(last)) {
                holdRowCut(i, {first, last}, a, b);
            }
        }
    }
}

bool DexelBlockCut::walkable(const CutSample& sample) const
{
    // Far below the cell, a coordinate's rounding keeps the dexel centres'
    // offsets from the tip strictly increasing along a row.
    const double extent = std::fabs(m_grid.min1) + std::fabs(m_grid.min2) +
                          static_cast<double>(m_grid.count1 + m_grid.count2) * m_grid.cell +
                          std::fabs(sample.tip.x) + std::fabs(sample.tip.y);
    return extent < m_grid.cell * 1e12;
}

// The runs of columns within radius r of the tool axis, row by row. The
// test is the general cylinder's (inside when the distance from the axis
// is at most r), which grows with the column's offset from the tip, and
// those offsets fall and then rise along a row: so a row's run, if any,
// holds the column nearest the axis, and each end is found by walking
// from the previous row's end, which lies near.
void DexelBlockCut::holdCircleRuns(const CutSample& sample, double r, const IndexRange& rows,
                                   const IndexRange& columns, double a, double b)
{
    const auto offset = [&](std::uint64_t j) {
        return std::fabs(columnCoordinate(j) - sample.tip.x);
    };
    const double middle = (sample.tip.x - m_grid.min1) / m_grid.cell;
    std::uint64_t nearest = columns.first;
    if (middle >= static_cast<double>(columns.last)) {
        nearest = columns.last;
    } else if (middle > static_cast<double>(columns.first)) {
        nearest = static_cast<std::uint64_t>(middle);
    }
    while (nearest > columns.first && offset(nearest - 1) < offset(nearest)) {
        --nearest;
    }
    while (nearest < columns.last && offset(nearest + 1) < offset(nearest)) {
        ++nearest;
    }
    // Each column's squared offset, found once for all rows: the test's
    // (ox * ox + oy * oy) - r * r keeps its operands and order.
    m_squares.resize(static_cast<std::size_t>(columns.last - columns.first + 1));
    for (std::uint64_t j = columns.first; j <= columns.last; ++j) {
        const double ox = columnCoordinate(j) - sample.tip.x;
        m_squares[static_cast<std::size_t>(j - columns.first)] = ox * ox;
    }
    const double* squares = m_squares.data() - columns.first;
    const double rr = r * r;
    std::uint64_t first = nearest;
    std::uint64_t last = nearest;
    for (std::uint64_t i = rows.first; i <= rows.last; ++i) {
        const double oy = rowCoordinate(i) - sample.tip.y;
        const double oyy = oy * oy;
        const auto hits = [&](std::uint64_t j) { return !(squares[j] + oyy - rr > 0.0); };
        if (!hits(nearest)) {
            continue;
        }
        if (hits(first)) {
            while (first > columns.first && hits(first - 1)) {
                --first;
            }
        } else {
            do {
                ++first;
            } while (!hits(first));
        }
        if (hits(last)) {
            while (last < columns.last && hits(last + 1)) {
                ++last;
            }
        } else {
            do {
                --last;
            } while (!hits(last));
        }
        holdRowCut(i, {first, last}, a, b);
    }
}

void DexelBlockCut::replaceRowCut(PendingCut& held, std::uint64_t row, const IndexRange& columns,
                                  double a, double b)
{
    // A plunging sample's footprint cuts deeper than the one before: one
    // cut that holds the other takes its place.
    if (held.active && columns.first <= held.first && columns.last >= held.last && a <= held.a &&
        b >= held.b) {
        held = {true, columns.first, columns.last, a, b};
        return;
    }
    if (held.active && columns.first >= held.first && columns.last <= held.last && a >= held.a &&
        b <= held.b) {
        return;
    }
    applyRow(row);
    held = {true, columns.first, columns.last, a, b};
}

void DexelBlockCut::applyColumn(std::uint64_t column)
{
    const std::size_t j = static_cast<std::size_t>(column);
    const std::uint64_t rows = m_heldRows[j];
    if (rows == kNoRows) {
        return;
    }
    m_heldRows[j] = kNoRows;
    const std::uint64_t last = rows & 0xffffffffu;
    const std::uint64_t stride = m_grid.count1;
    const DexelIntervalList* dexel = m_grid.dexels.data() + column;
    for (std::uint64_t i = rows >> 32; i <= last; ++i) {
        // The dexels of a column lie a row apart and their intervals
        // anywhere on the heap: both are fetched a few dexels ahead.
        if (i + 4 <= last) {
            __builtin_prefetch(dexel + (i + 4) * stride);
        }
        if (i + 2 <= last) {
            __builtin_prefetch(dexel[(i + 2) * stride].data());
        }
        take(column, i, m_heldLow[j], m_heldHigh[j]);
    }
}

void DexelBlockCut::applyRow(std::uint64_t row)
{
    PendingCut& held = m_rowCuts[static_cast<std::size_t>(row - m_rowBegin)];
    if (!held.active) {
        return;
    }
    held.active = false;
    const DexelIntervalList* dexel = m_grid.dexels.data() + row * m_grid.count1;
    for (std::uint64_t j = held.first; j <= held.last; ++j) {
        // The intervals lie anywhere on the heap: fetched a few dexels ahead.
        if (j + 3 <= held.last) {
            __builtin_prefetch(dexel[j + 3].data());
        }
        take(j, row, held.a, held.b);
    }
}

// Every cut held across the tool axis, row by row: a column's dexels lie a
// row apart and a row's side by side, as (in a fresh stock) their
// intervals do, so a row of held cuts meets them in the order they lie.
// Each dexel lies in one column and still meets its cuts in order.
void DexelBlockCut::applyHeldColumns()
{
    m_heldColumns.clear();
    std::uint64_t first = kNoRows;
    std::uint64_t last = 0;
    for (std::uint64_t j = 0; j < m_heldRows.size(); ++j) {
        const std::uint64_t rows = m_heldRows[j];
        if (rows != kNoRows) {
            m_heldColumns.push_back(j);
            first = std::min(first, rows >> 32);
            last = std::max(last, rows & 0xffffffffu);
        }
    }
    for (std::uint64_t i = first; i <= last && !m_heldColumns.empty(); ++i) {
        for (const std::uint64_t j : m_heldColumns) {
            const std::uint64_t rows = m_heldRows[j];
            if (i >= rows >> 32 && i <= (rows & 0xffffffffu)) {
                take(j, i, m_heldLow[j], m_heldHigh[j]);
            }
        }
    }
    for (const std::uint64_t j : m_heldColumns) {
        m_heldRows[j] = kNoRows;
    }
}

void DexelBlockCut::finish()
{
    applyHeldColumns();
    for (std::uint64_t i = 0; i < m_rowCuts.size(); ++i) {
        applyRow(m_rowBegin + i);
    }
}

} // namespace tridexel
