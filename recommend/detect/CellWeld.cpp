#include "recommend/detect/CellWeld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The tolerance and the differences exactly as WeldLess computes them, so
// that "closer than the tolerance" means here what it means there.
constexpr double kWeldTolerance = 0.001;
// Beyond this a cell index would lose its meaning; such points go to the map.
constexpr double kLargestCellCoordinate = 1.0e9;

bool closeFrom(float low, float high)
{
    return static_cast<double>(high) - low < kWeldTolerance;
}

int64_t cellOf(float v)
{
    return static_cast<int64_t>(std::floor(static_cast<double>(v) * 1000.0));
}

// A cell of one axis: for y, within the run of x its points lie in.
struct CellKey
{
    int64_t cell;
    int32_t within; // the rank of the x run (0 for x cells)
    bool operator==(const CellKey& o) const { return cell == o.cell && within == o.within; }
    size_t hash() const
    {
        uint64_t h = static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull ^
                     static_cast<uint64_t>(static_cast<uint32_t>(within)) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

struct Cell
{
    CellKey key;
    float low = 0.0f, high = 0.0f; // the values the cell holds
    int32_t next = -1;             // the next cell, where their values join
    int32_t head = -1;             // the record of the first cell of its run
};

// Records by key in a flat table that holds each key beside its record's
// index, at most half full; the records themselves never move, so an index
// stays valid while the table grows.
class CellTable
{
public:
    explicit CellTable(size_t expected)
    {
        records_.reserve(expected);
        rehash(std::max<size_t>(64, 2 * expected));
    }
    // The record of `key`, made on first sight (`made` set).
    int32_t place(const CellKey& key, bool& made)
    {
        const size_t hash = key.hash();
        const auto tag = static_cast<uint32_t>(hash >> 32);
        size_t at = hash & mask_;
        for (; slots_[at].index >= 0; at = (at + 1) & mask_)
            if (slots_[at].tag == tag &&
                records_[static_cast<size_t>(slots_[at].index)].key == key) {
                made = false;
                return slots_[at].index;
            }
        const auto index = static_cast<int32_t>(records_.size());
        slots_[at] = {tag, index};
        records_.push_back(Cell{key});
        made = true;
        if (2 * records_.size() > slots_.size())
            rehash(2 * slots_.size());
        return index;
    }
    const Cell* find(const CellKey& key) const
    {
        const size_t hash = key.hash();
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (size_t at = hash & mask_; slots_[at].index >= 0; at = (at + 1) & mask_)
            if (slots_[at].tag == tag && records_[static_cast<size_t>(slots_[at].index)].key == key)
                return &records_[static_cast<size_t>(slots_[at].index)];
        return nullptr;
    }
    std::vector<Cell>& records() { return records_; }

private:
    struct Slot
    {
        uint32_t tag; // the high half of the key's hash
        int32_t index;
    };

    void rehash(size_t capacity)
    {
        size_t size = 64;
        while (size < capacity)
            size <<= 1;
        slots_.assign(size, Slot{0, -1});
        mask_ = size - 1;
        for (size_t k = 0; k < records_.size(); ++k) {
            const size_t hash = records_[k].key.hash();
            size_t at = hash & mask_;
            while (slots_[at].index >= 0)
                at = (at + 1) & mask_;
            slots_[at] = {static_cast<uint32_t>(hash >> 32), static_cast<int32_t>(k)};
        }
    }

    std::vector<Cell> records_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

void widen(Cell& cell, float v, bool made)
{
    if (made) {
        cell.low = v;
        cell.high = v;
    } else {
        cell.low = std::min(cell.low, v);
        cell.high = std::max(cell.high, v);
    }
}

// Sorts the cells of one axis into runs: true when every run of close values
// is narrower than the tolerance and no values of two runs are close.
bool formRuns(CellTable& table)
{
    std::vector<Cell>& cells = table.records();
    for (Cell& cell : cells) {
        if (!closeFrom(cell.low, cell.high))
            return false;
        const CellKey key = cell.key;
        // Two cells apart, values are close only at a cell's rounded border.
        const Cell* after = table.find({key.cell + 2, key.within});
        if (after && closeFrom(cell.high, after->low))
            return false;
        const Cell* next = table.find({key.cell + 1, key.within});
        if (next && closeFrom(cell.high, next->low)) {
            if (!closeFrom(cell.low, next->high))
                return false;
            cell.next = static_cast<int32_t>(next - cells.data());
        }
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k].head = static_cast<int32_t>(k);
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        const Cell& cell = cells[k];
        if (cell.next >= 0) {
            Cell& next = cells[static_cast<size_t>(cell.next)];
            // A run of three cells.
            if (next.next >= 0 || cell.head != static_cast<int32_t>(k))
                return false;
            next.head = static_cast<int32_t>(k);
        }
    }
    return true;
}

// A finite z as a key whose unsigned order is the order of the values, with
// -0 and 0 as one.
uint32_t zOrder(float z)
{
    const float v = z == 0.0f ? 0.0f : z;
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// A candidate by its key of (x run, y cell), with its point carried along:
// what follows the sort reads the points in its order, not all over the
// list.
struct Keyed
{
    uint64_t first;
    int32_t second; // the candidate's place in the list
    glm::vec3 point;
};

// Sorts by key, stably, by radix in digits of 11 bits: a digit's counts
// stay in the first-level cache and its scatter writes to few places at
// once. Digits above the largest key are all zero and cost no pass.
void radixSort(std::vector<Keyed>& keyed, std::vector<Keyed>& spare)
{
    if (keyed.empty())
        return;
    constexpr int kDigitBits = 11;
    constexpr size_t kDigits = size_t(1) << kDigitBits;
    uint64_t largest = 0;
    for (const auto& e : keyed)
        largest = std::max(largest, e.first);
    spare.resize(keyed.size());
    size_t count[kDigits];
    for (int shift = 0; shift < 64 && (largest >> shift) != 0; shift += kDigitBits) {
        std::fill(count, count + kDigits, 0);
        for (const auto& e : keyed)
            ++count[(e.first >> shift) & (kDigits - 1)];
        if (count[(keyed.front().first >> shift) & (kDigits - 1)] == keyed.size())
            continue; // one digit for all: nothing to move
        size_t sum = 0;
        for (size_t& c : count)
            sum += std::exchange(c, sum);
        for (const auto& e : keyed)
            spare[count[(e.first >> shift) & (kDigits - 1)]++] = e;
        keyed.swap(spare);
    }
}

// formRuns over cells in the order of their keys, where a cell's
// neighbours follow it.
bool formRunsInOrder(std::vector<Cell>& cells)
{
    for (size_t q = 0; q < cells.size(); ++q) {
        Cell& cell = cells[q];
        if (!closeFrom(cell.low, cell.high))
            return false;
        cell.head = static_cast<int32_t>(q);
        for (size_t r = q + 1; r < cells.size() && r <= q + 2; ++r) {
            const Cell& later = cells[r];
            if (later.key.within != cell.key.within || later.key.cell > cell.key.cell + 2)
                break;
            if (!closeFrom(cell.high, later.low))
                continue;
            // Two cells apart, values are close only at a cell's rounded
            // border; one apart, the two must stay narrower than the
            // tolerance.
            if (later.key.cell == cell.key.cell + 2 || !closeFrom(cell.low, later.high))
                return false;
            cell.next = static_cast<int32_t>(r);
        }
    }
    for (size_t q = 0; q < cells.size(); ++q) {
        const Cell& cell = cells[q];
        if (cell.next >= 0) {
            Cell& next = cells[static_cast<size_t>(cell.next)];
            // A run of three cells.
            if (next.next >= 0 || cell.head != static_cast<int32_t>(q))
                return false;
            next.head = static_cast<int32_t>(q);
        }
    }
    return true;
}

// The weld's large arrays, kept on each thread from one weld to the next:
// a weld of a million-triangle corner list otherwise maps some 50 MB of
// fresh pages, and on a virtual machine a fresh page has cost 1.5 us, a
// third of the whole weld.
struct Room
{
    std::vector<Keyed> keyed, spare;
    std::vector<Cell> ys;
    std::vector<size_t> starts;
};

// Within a run of x and one of y (one cell or two in a row), points join
// by equal z, each to the first the map saw; the map orders the run's
// points by z. A run of one point needs no z. `keyed` is sorted by (x run,
// y cell), `ys` holds its y cells and `starts` where each begins.
void joinRunsByZ(const std::vector<int32_t>& candidates, const std::vector<Keyed>& keyed,
                 const std::vector<Cell>& ys, const std::vector<size_t>& starts, CellWeld& out)
{
    struct Member
    {
        uint32_t z; // in the order of the values
        int32_t q;  // its place in the sorted list
    };
    std::vector<Member> members;
    const size_t n = keyed.size();
    out.joined.resize(n);
    out.ordered.clear();
    out.ordered.reserve(n);
    out.positions.clear();
    out.positions.reserve(n);
    for (size_t c = 0; c < ys.size(); ++c) {
        if (ys[c].head != static_cast<int32_t>(c))
            continue;
        const size_t begin = starts[c];
        const size_t end =
            ys[c].next >= 0 ? starts[static_cast<size_t>(ys[c].next) + 1] : starts[c + 1];
        if (end - begin == 1) {
            const auto k = static_cast<size_t>(keyed[begin].second);
            out.ordered.push_back(candidates[k]);
            out.positions.push_back(keyed[begin].point);
            out.joined[k] = candidates[k];
            continue;
        }
        members.clear();
        for (size_t q = begin; q < end; ++q)
            members.push_back({zOrder(keyed[q].point.z), static_cast<int32_t>(q)});
        std::sort(members.begin(), members.end(), [&](const Member& a, const Member& b) {
            return a.z != b.z ? a.z < b.z
                              : keyed[static_cast<size_t>(a.q)].second <
                                    keyed[static_cast<size_t>(b.q)].second;
        });
        for (size_t m = 0; m < members.size(); ++m) {
            const Keyed& e = keyed[static_cast<size_t>(members[m].q)];
            if (m == 0 || members[m].z != members[m - 1].z) {
                out.ordered.push_back(candidates[static_cast<size_t>(e.second)]);
                out.positions.push_back(e.point);
            }
            out.joined[static_cast<size_t>(e.second)] = out.ordered.back();
        }
    }
}

} // namespace

bool weldByCells(const std::vector<glm::vec3>& points, const std::vector<int32_t>& candidates,
                 CellWeld& out)
{
    const size_t n = candidates.size();
    thread_local Room room;
    // Until the x runs are ranked, a key holds the candidate's x cell.
    std::vector<Keyed>& keyed = room.keyed;
    keyed.resize(n);
    CellTable xCells(64);
    int64_t lowest = 0, highest = 0; // of the y cells
    for (size_t k = 0; k < n; ++k) {
        const glm::vec3& p = points[static_cast<size_t>(candidates[k])];
        if (!(std::abs(p.x) <= kLargestCellCoordinate && std::abs(p.y) <= kLargestCellCoordinate &&
              std::isfinite(p.z)))
            return false;
        bool made = false;
        const int32_t xCell = xCells.place({cellOf(p.x), 0}, made);
        widen(xCells.records()[static_cast<size_t>(xCell)], p.x, made);
        keyed[k] = {static_cast<uint64_t>(xCell), static_cast<int32_t>(k), p};
        const int64_t y = cellOf(p.y);
        lowest = k == 0 ? y : std::min(lowest, y);
        highest = k == 0 ? y : std::max(highest, y);
    }
    if (!formRuns(xCells))
        return false;

    // The x runs ranked in order: a y cell's key holds the rank of its x
    // run, so that the runs of one x run meet in the table and in order.
    std::vector<Cell>& xs = xCells.records();
    std::vector<int32_t> xHeads;
    for (size_t k = 0; k < xs.size(); ++k)
        if (xs[k].head == static_cast<int32_t>(k))
            xHeads.push_back(static_cast<int32_t>(k));
    std::sort(xHeads.begin(), xHeads.end(), [&](int32_t a, int32_t b) {
        return xs[static_cast<size_t>(a)].key.cell < xs[static_cast<size_t>(b)].key.cell;
    });
    std::vector<int32_t> xRank(xs.size());
    for (size_t r = 0; r < xHeads.size(); ++r)
        xRank[static_cast<size_t>(xHeads[r])] = static_cast<int32_t>(r);

    // The candidates sorted by (x run, y cell), stably: a y cell's points
    // lie together, in the order the map would see them, beside the cells
    // they may join. The y cell takes the key's low bits, only as many as
    // its range needs, so that the sort makes as few passes as it can.
    if (static_cast<uint64_t>(highest - lowest) > 0xFFFFFFFFull || xHeads.size() > 0x7FFFFFFFu)
        return false;
    int yBits = 0;
    while (yBits < 32 && (static_cast<uint64_t>(highest - lowest) >> yBits) != 0)
        ++yBits;
    const uint64_t yMask = (uint64_t(1) << yBits) - 1;
    for (Keyed& e : keyed) {
        const auto xHead = static_cast<size_t>(xs[static_cast<size_t>(e.first)].head);
        e.first = static_cast<uint64_t>(xRank[xHead]) << yBits |
                  static_cast<uint64_t>(cellOf(e.point.y) - lowest);
    }
    radixSort(keyed, room.spare);

    // The y cells in that order, each over a stretch of the sorted list.
    std::vector<Cell>& ys = room.ys;
    std::vector<size_t>& starts = room.starts;
    ys.clear();
    starts.clear();
    for (size_t q = 0; q < n; ++q) {
        const float y = keyed[q].point.y;
        if (q == 0 || keyed[q].first != keyed[q - 1].first) {
            Cell cell;
            cell.key = {static_cast<int64_t>(keyed[q].first & yMask),
                        static_cast<int32_t>(keyed[q].first >> yBits)};
            cell.low = cell.high = y;
            ys.push_back(cell);
            starts.push_back(q);
        } else {
            widen(ys.back(), y, false);
        }
    }
    starts.push_back(n);
    if (!formRunsInOrder(ys))
        return false;

    joinRunsByZ(candidates, keyed, ys, starts, out);
    return true;
}
