#include "import/loader/MeshShells.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Corners are the same point when their coordinates are the same floats
// (a writer repeats a shared corner's digits); -0 and +0 are one.
std::uint32_t bits(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    std::uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

// Each position's point id. Sorting keeps the memory to a few words a
// vertex on meshes of millions of triangles.
std::vector<std::uint32_t> pointIds(const std::vector<glm::vec3>& positions)
{
    struct Entry
    {
        std::uint32_t x, y, z, index;
    };
    std::vector<Entry> entries(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        entries[i] = {bits(positions[i].x), bits(positions[i].y), bits(positions[i].z),
                      static_cast<std::uint32_t>(i)};
    const auto samePoint = [](const Entry& a, const Entry& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    std::vector<std::uint32_t> ids(positions.size());
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && !samePoint(entries[i], entries[i - 1]))
            ++id;
        ids[entries[i].index] = id;
    }
    return ids;
}

// The part's triangles as point ids, without those that add no surface.
struct Corners
{
    std::vector<std::array<std::uint32_t, 3>> points; // by point id
    std::vector<std::size_t> first;                   // each kept triangle's first index
};

Corners keptCorners(const MeshFilePart& part, std::size_t& dropped)
{
    const std::vector<std::uint32_t> pointOf = pointIds(part.positions);
    // Each triangle's corners in order, to find copies next to each other.
    std::vector<std::pair<std::array<std::uint32_t, 3>, std::size_t>> sorted;
    sorted.reserve(part.indices.size() / 3);
    for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        std::array<std::uint32_t, 3> c = {pointOf[part.indices[t]], pointOf[part.indices[t + 1]],
                                          pointOf[part.indices[t + 2]]};
        std::sort(c.begin(), c.end());
        if (c[0] == c[1] || c[1] == c[2]) {
            ++dropped;
            continue;
        }
        sorted.emplace_back(c, t);
    }
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> kept;
    kept.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].first == sorted[i - 1].first) {
            ++dropped; // the first written is kept
            continue;
        }
        kept.push_back(sorted[i].second);
    }
    std::sort(kept.begin(), kept.end());
    Corners out;
    out.first = std::move(kept);
    out.points.reserve(out.first.size());
    for (const std::size_t t : out.first)
        out.points.push_back(
            {pointOf[part.indices[t]], pointOf[part.indices[t + 1]], pointOf[part.indices[t + 2]]});
    return out;
}

// Whether each triangle is to be turned so that it agrees with its shell.
std::vector<bool> turnsAgainstShells(const std::vector<std::array<std::uint32_t, 3>>& tris)
{
    // Every edge of every triangle, with whether the triangle runs it from
    // the lower point id to the higher; an edge's uses lie together once
    // sorted.
    struct Use
    {
        std::uint64_t edge;
        std::uint32_t triangle;
        bool upward;
    };
    std::vector<Use> uses;
    uses.reserve(tris.size() * 3);
    for (std::uint32_t t = 0; t < tris.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = tris[t][k], b = tris[t][(k + 1) % 3];
            const std::uint64_t edge =
                a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
            uses.push_back({edge, t, a < b});
        }
    std::sort(uses.begin(), uses.end(), [](const Use& x, const Use& y) {
        return std::tie(x.edge, x.triangle) < std::tie(y.edge, y.triangle);
    });
    // Each triangle's neighbours across edges that exactly two share (an
    // open or a non-manifold edge joins nothing), and whether the pair runs
    // the edge the same way (then one of them is wound against the other).
    struct Link
    {
        std::uint32_t other = 0xffffffffu;
        bool sameWay = false;
    };
    std::vector<std::array<Link, 3>> links(tris.size());
    std::vector<std::uint8_t> linked(tris.size(), 0);
    for (std::size_t i = 0; i < uses.size();) {
        std::size_t end = i + 1;
        while (end < uses.size() && uses[end].edge == uses[i].edge)
            ++end;
        if (end - i == 2) {
            const Use& a = uses[i];
            const Use& b = uses[i + 1];
            const bool same = a.upward == b.upward;
            if (linked[a.triangle] < 3)
                links[a.triangle][linked[a.triangle]++] = {b.triangle, same};
            if (linked[b.triangle] < 3)
                links[b.triangle][linked[b.triangle]++] = {a.triangle, same};
        }
        i = end;
    }
    std::vector<Use>().swap(uses);
    std::vector<bool> turn(tris.size(), false);
    std::vector<bool> reached(tris.size(), false);
    std::vector<std::uint32_t> shell, stack;
    for (std::uint32_t start = 0; start < tris.size(); ++start) {
        if (reached[start])
            continue;
        shell.clear();
        stack.assign(1, start);
        reached[start] = true;
        while (!stack.empty()) {
            const std::uint32_t t = stack.back();
            stack.pop_back();
            shell.push_back(t);
            for (std::uint8_t k = 0; k < linked[t]; ++k) {
                const Link& link = links[t][k];
                if (reached[link.other])
                    continue;
                reached[link.other] = true;
                turn[link.other] = turn[t] != link.sameWay;
                stack.push_back(link.other);
            }
        }
        const std::size_t turned =
            std::count_if(shell.begin(), shell.end(), [&](std::uint32_t t) { return turn[t]; });
        if (2 * turned > shell.size())
            for (std::uint32_t t : shell)
                turn[t] = !turn[t];
    }
    return turn;
}

// Vertices no kept triangle uses are left out, so that the part's box is
// that of its surface.
void dropUnused(MeshFilePart& part)
{
    constexpr std::uint32_t kUnused = 0xffffffffu;
    std::vector<std::uint32_t> moved(part.positions.size(), kUnused);
    std::uint32_t next = 0;
    for (std::uint32_t& index : part.indices) {
        if (moved[index] == kUnused)
            moved[index] = next++;
        index = moved[index];
    }
    const auto keep = [&](auto& values) {
        if (values.empty())
            return;
        std::remove_reference_t<decltype(values)> kept(next);
        for (std::size_t i = 0; i < moved.size(); ++i)
            if (moved[i] != kUnused)
                kept[moved[i]] = values[i];
        values = std::move(kept);
    };
    keep(part.positions);
    keep(part.normals);
    keep(part.uvs);
}

} // namespace

MeshShellTidy tidyShells(MeshFilePart& part)
{
    MeshShellTidy tidy;
    const Corners corners = keptCorners(part, tidy.dropped);
    const std::vector<bool> turn = turnsAgainstShells(corners.points);
    tidy.turned = static_cast<std::size_t>(std::count(turn.begin(), turn.end(), true));
    if (tidy.dropped == 0 && tidy.turned == 0)
        return tidy;
    std::vector<std::uint32_t> indices;
    indices.reserve(corners.first.size() * 3);
    for (std::size_t k = 0; k < corners.first.size(); ++k) {
        const std::size_t t = corners.first[k];
        if (!turn[k]) {
            indices.insert(indices.end(), part.indices.begin() + t, part.indices.begin() + t + 3);
            continue;
        }
        // Corners of its own: a corner shared with a neighbour keeps the
        // neighbour's normal.
        for (const std::size_t at : {t, t + 2, t + 1}) {
            const std::uint32_t from = part.indices[at];
            indices.push_back(static_cast<std::uint32_t>(part.positions.size()));
            const glm::vec3 position = part.positions[from];
            part.positions.push_back(position);
            if (!part.normals.empty()) {
                const glm::vec3 normal = part.normals[from];
                part.normals.push_back(-normal);
            }
            if (!part.uvs.empty()) {
                const glm::vec2 uv = part.uvs[from];
                part.uvs.push_back(uv);
            }
        }
    }
    part.indices = std::move(indices);
    dropUnused(part);
    return tidy;
}
