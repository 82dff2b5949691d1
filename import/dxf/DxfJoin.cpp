#include "import/dxf/DxfJoin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace dxfwrap {

namespace {

// Cells at least as wide as the join distance: ends closer than it fall
// into the same or a neighbouring cell.
double endCell(float joinDistance)
{
    return std::max(1e-3, static_cast<double>(joinDistance));
}

struct CellKey
{
    std::uint32_t layer;
    std::int64_t x, y;
    bool operator==(const CellKey& o) const { return layer == o.layer && x == o.x && y == o.y; }
};

struct CellKeyHash
{
    std::size_t operator()(const CellKey& k) const
    {
        std::uint64_t h = k.layer;
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.y);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

std::int64_t cellOf(float v, double cell)
{
    // Far coordinates share the outermost cells: more candidates, never
    // fewer.
    const double c = std::floor(double(v) / cell);
    const double limit = 4.0e18;
    return static_cast<std::int64_t>(std::clamp(c, -limit, limit));
}

// The ends of every live line list and arc of one pass, by layer and cell.
// Each cell lists record indices in increasing order.
class EndIndex
{
public:
    EndIndex(const std::vector<std::unique_ptr<Geometry2D>>& records, float joinDistance)
        : cell_(endCell(joinDistance))
    {
        layerOf_.resize(records.size(), 0);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::vector<glm::vec2>* points = outlinePoints(*records[i]);
            if (!points || points->empty())
                continue;
            const auto layer =
                layers_.emplace(records[i]->layerName, std::uint32_t(layers_.size())).first->second;
            layerOf_[i] = layer;
            add(layer, points->front(), std::uint32_t(i));
            if (points->back() != points->front())
                add(layer, points->back(), std::uint32_t(i));
        }
    }

    // The first record after `after` that has an end in a cell around `p`
    // on `layer` and is still live, or `none`.
    std::size_t firstAfter(std::uint32_t layer, const glm::vec2& p, std::size_t after,
                           const std::vector<std::unique_ptr<Geometry2D>>& records) const
    {
        std::size_t best = none;
        const std::int64_t cx = cellOf(p.x, cell_), cy = cellOf(p.y, cell_);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find({layer, cx + dx, cy + dy});
                if (found == cells_.end())
                    continue;
                const std::vector<std::uint32_t>& list = found->second;
                auto it = std::upper_bound(list.begin(), list.end(), after);
                for (; it != list.end() && *it < best; ++it)
                    if (records[*it]->type != MergedType) {
                        best = *it;
                        break;
                    }
            }
        return best;
    }

    std::uint32_t layerOf(std::size_t i) const { return layerOf_[i]; }

    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

private:
    void add(std::uint32_t layer, const glm::vec2& p, std::uint32_t index)
    {
        std::vector<std::uint32_t>& list = cells_[{layer, cellOf(p.x, cell_), cellOf(p.y, cell_)}];
        if (list.empty() || list.back() != index)
            list.push_back(index);
    }

    double cell_;
    std::unordered_map<std::string, std::uint32_t> layers_;
    std::vector<std::uint32_t> layerOf_;
    std::unordered_map<CellKey, std::vector<std::uint32_t>, CellKeyHash> cells_;
};

// One record absorbs the later records that meet its ends, in index order:
// the same calls, in the same order, that trying every later record makes
// with effect.
void absorbLater(std::size_t i, std::vector<std::unique_ptr<Geometry2D>>& records,
                 const EndIndex& index, float joinDistance)
{
    const std::vector<glm::vec2>* points = outlinePoints(*records[i]);
    if (!points || points->empty())
        return;
    const std::uint32_t layer = index.layerOf(i);
    std::size_t after = i;
    bool grown = false;
    while (true) {
        const glm::vec2 a0 = points->front(), a1 = points->back();
        const std::size_t j = std::min(index.firstAfter(layer, a0, after, records),
                                       index.firstAfter(layer, a1, after, records));
        if (j == EndIndex::none)
            break;
        // Looked up first: a record merged away no longer says its kind.
        std::vector<glm::vec2>* absorbed = outlinePoints(*records[j]);
        if (records[i]->mergeWithin(*records[j], joinDistance)) {
            // Ignored from then on: its points, copied into this record,
            // are given back at once, so a drawing of long arcs does not
            // hold every outline once for each join it went through.
            if (absorbed)
                std::vector<glm::vec2>().swap(*absorbed);
            grown = true;
        }
        after = j;
    }
    // Appending doubled the capacity as it went: up to twice the outline.
    if (grown)
        outlinePoints(*records[i])->shrink_to_fit();
}

// Whether two point lists are the same path, run either way, within the
// join distance point by point.
bool samePath(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b, float joinDistance)
{
    if (a.size() != b.size() || a.empty())
        return false;
    const auto near = [joinDistance](const glm::vec2& p, const glm::vec2& q) {
        return std::hypot(p.x - q.x, p.y - q.y) < joinDistance;
    };
    if (std::equal(a.begin(), a.end(), b.begin(), near))
        return true;
    return std::equal(a.begin(), a.end(), b.rbegin(), near);
}

} // namespace

void dropRepeatedRecords(std::vector<std::unique_ptr<Geometry2D>>& records, float joinDistance)
{
    const double cell = endCell(joinDistance);
    std::unordered_map<CellKey, std::vector<std::size_t>, CellKeyHash> seen;
    std::unordered_map<std::string, std::uint32_t> layers;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Geometry2D& record = *records[i];
        const std::vector<glm::vec2>* points = outlinePoints(record);
        glm::vec2 key;
        if (points && !points->empty())
            // Either end, whichever is lower: the same for a reversed copy.
            key = std::min(points->front(), points->back(),
                           [](const glm::vec2& p, const glm::vec2& q) {
                               return p.x < q.x || (p.x == q.x && p.y < q.y);
                           });
        else if (record.type == CircleType)
            key = static_cast<const Circle&>(record).center;
        else
            continue;
        const auto layer =
            layers.emplace(record.layerName, std::uint32_t(layers.size())).first->second;
        const std::int64_t cx = cellOf(key.x, cell), cy = cellOf(key.y, cell);
        const auto same = [&](std::size_t j) {
            const Geometry2D& first = *records[j];
            if (first.type != record.type)
                return false;
            if (record.type == CircleType) {
                const auto& a = static_cast<const Circle&>(first);
                const auto& b = static_cast<const Circle&>(record);
                return std::hypot(a.center.x - b.center.x, a.center.y - b.center.y) <
                           joinDistance &&
                       std::abs(a.radius - b.radius) < joinDistance;
            }
            return samePath(*outlinePoints(first), *points, joinDistance);
        };
        bool repeated = false;
        for (std::int64_t dx = -1; dx <= 1 && !repeated; ++dx)
            for (std::int64_t dy = -1; dy <= 1 && !repeated; ++dy) {
                const auto found = seen.find({layer, cx + dx, cy + dy});
                repeated = found != seen.end() &&
                           std::any_of(found->second.begin(), found->second.end(), same);
            }
        if (repeated) {
            record.type = MergedType;
            if (std::vector<glm::vec2>* own = outlinePoints(record))
                std::vector<glm::vec2>().swap(*own);
        } else
            seen[{layer, cx, cy}].push_back(i);
    }
}

void joinRecords(std::vector<std::unique_ptr<Geometry2D>>& records, float joinDistance)
{
    // The reader refuses drawings of more than kMaxDxfRecords records, far
    // below what the 32-bit indices of the end index hold.
    if (records.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("DXF drawing is too large");
    // An outline drawn as one record whose ends meet takes no other's.
    for (const std::unique_ptr<Geometry2D>& record : records)
        if (std::vector<glm::vec2>* points = outlinePoints(*record))
            closeWithin(*points, joinDistance);
    std::size_t previous = 0;
    while (true) {
        const EndIndex index(records, joinDistance);
        std::size_t merged = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i]->type == MergedType) {
                ++merged;
                continue;
            }
            absorbLater(i, records, index, joinDistance);
        }
        if (merged == 0 || merged == previous)
            break;
        previous = merged;
    }
}

double drawingExtent(const std::vector<std::unique_ptr<Geometry2D>>& records)
{
    double extent = 0.0;
    const auto reach = [&extent](const glm::vec2& p, float radius) {
        const double r = std::max(std::fabs(double(p.x)), std::fabs(double(p.y))) + radius;
        if (std::isfinite(r))
            extent = std::max(extent, r);
    };
    for (const std::unique_ptr<Geometry2D>& record : records) {
        if (const std::vector<glm::vec2>* points = outlinePoints(*record)) {
            for (const glm::vec2& p : *points)
                reach(p, 0.0f);
        } else if (record->type == CircleType) {
            const auto& circle = static_cast<const Circle&>(*record);
            reach(circle.center, std::fabs(circle.radius));
        }
    }
    return extent;
}

} // namespace dxfwrap
