/*
 * Places tab points along an outline given as a line list, two points per segment. tabPoints cuts
 * the segments into short pieces, marks the junctions that bend and groups the pieces into runs;
 * straight runs get the points if they cover over 70 % of the length, otherwise the points follow
 * the whole outline by arc length. olderTabPoints shares only the Piece type with it: it walks the
 * segments from the middle of the longest one, then evens out the points on each straight stretch.
 * Layout 0 spaces by distance, layout 1 by count, and other values give no points.
 */
#include "toolpath/engine/AutoTabPlacement.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace AutoTabPlacement {
namespace {

// Below this length a vector has no usable direction; splitRuns also skips pieces this short after
// the first.
constexpr float kShortPiece = 0.0001f;
// Angles are in radians. A junction that bends more than this is a corner.
constexpr float kCornerAngle = 0.08726646f;   // 5 degrees
// The first run starts as straight only up to this bend around its first piece.
constexpr float kStraightStart = 0.04363323f; // 2.5 degrees
constexpr float kRunDeviation = 0.08726647f;  // 5 degrees, as the runs were tuned
constexpr float kClosedGap = 0.01f;

struct Piece
{
    glm::vec3 a;
    glm::vec3 b;
    float length() const { return glm::length(b - a); }
};

// Pieces first to last, both included. The length is summed along the pieces, while start and end
// give the chord; classifyRuns compares the two.
struct TabRun
{
    int32_t first = 0;
    int32_t last = 0;
    float length = 0.0f;
    float deviation = 0.0f;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    bool straight = false;
};

glm::vec3 unitOrZero(const glm::vec3& v)
{
    const float length = glm::length(v);
    return length < kShortPiece ? glm::vec3(0.0f) : v / length;
}

// The angle between two directions; 0 when either is too short to have one.
float angleBetween(const glm::vec3& u, const glm::vec3& v)
{
    const glm::vec3 a = unitOrZero(u);
    const glm::vec3 b = unitOrZero(v);
    if (glm::length(a) < kShortPiece || glm::length(b) < kShortPiece)
        return 0.0f;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    return std::isnan(angle) ? 0.0f : angle;
}

// Reads the points in pairs and ignores an odd last one. The piece count is rounded down, so
// pieces can exceed the step: length 1 at step 0.3 gives 3 pieces of 0.333.
std::vector<Piece> splitPieces(const std::vector<glm::vec3>& lineList, float step)
{
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i + 1 < lineList.size(); i += 2) {
        const glm::vec3 a = lineList[i];
        const glm::vec3 b = lineList[i + 1];
        const float length = glm::length(b - a);
        if (length <= step) {
            pieces.push_back({a, b});
            continue;
        }
        const int n = std::max(1, static_cast<int>(length / step));
        for (int k = 0; k < n; ++k) {
            // The end fraction of one piece equals the start fraction of the next, so neighbours
            // meet in exactly the same point.
            const float s = static_cast<float>(k) / static_cast<float>(n);
            const float e = static_cast<float>(k + 1) / static_cast<float>(n);
            pieces.push_back({a + s * (b - a), a + e * (b - a)});
        }
    }
    return pieces;
}

// Needs at least one piece and one corner flag per piece. A straight run grows until a corner or
// too much deviation; a corner run grows while corners follow one another. The piece before a
// corner leaves the straight run: with ten pieces of an open L and corner[4] set, the runs are 0-3
// straight, 4 not, 5-9 straight.
std::vector<TabRun> splitRuns(const std::vector<Piece>& pieces, bool closed,
                              const std::vector<bool>& corner, float startAngle)
{
    const int n = static_cast<int>(pieces.size());
    std::vector<TabRun> runs;
    TabRun run;
    glm::vec3 direction(0.0f);
    auto start = [&](int i, bool straight) {
        run = TabRun{};
        run.first = run.last = i;
        run.length = pieces[i].length();
        run.straight = straight;
        if (straight)
            direction = unitOrZero(pieces[i].b - pieces[i].a);
    };
    // The end points are filled in only here, so a run must be closed before its chord can be
    // used.
    auto close = [&](int last) {
        run.last = last;
        run.start = pieces[run.first].a;
        run.end = pieces[run.last].b;
        runs.push_back(run);
    };
    start(0, startAngle <= kStraightStart);
    for (int i = 1; i < n; ++i) {
        const float length = pieces[i].length();
        if (length < kShortPiece)
            continue;
        // The junction after piece i; the closing one only bends a closed
        // outline.
        const bool c = i < n - 1 ? corner[i] : (closed && corner[n - 1]);
        if (run.straight) {
            // Measured against the run's first piece, not the previous one, so a gentle curve adds
            // up: with 2 degrees per junction the fourth piece deviates by 6 and ends the run,
            // though no junction is a corner.
            const float deviation = glm::length(direction) < kShortPiece
                                        ? 0.0f
                                        : angleBetween(direction, pieces[i].b - pieces[i].a);
            if (c || deviation > kRunDeviation) {
                close(i - 1);
                start(i, false);
            } else {
                run.deviation = deviation;
                run.length += length;
                run.last = i;
            }
        } else if (c) {
            run.length += length;
            run.last = i;
        } else {
            close(i - 1);
            start(i, true);
        }
    }
    // No later piece ends the last run, so it is closed here. Its last index leaves out trailing
    // pieces that were skipped as too short.
    close(run.last);
    return runs;
}

// Takes the straight mark from runs that double back, and never grants it. A path of 10 with a
// chord of 3 loses it, since 9 < 10; with almost no chord, the path must be longer than two tab
// widths.
void classifyRuns(std::vector<TabRun>& runs, float width)
{
    for (TabRun& run : runs) {
        if (!run.straight)
            continue;
        const float chord = glm::length(run.end - run.start);
        if ((chord > 0.001f && 3.0f * chord < run.length) ||
            (chord <= 0.001f && run.length > 2.0f * width))
            run.straight = false;
    }
}

// Tab counts for the candidate runs in the number layout.
std::vector<int> countsByNumber(const std::vector<TabRun>& candidates, float count, float width)
{
    // The fraction is cut off, so a count of 3.9 asks for 3 tabs.
    const int total = static_cast<int>(count);
    const int runs = static_cast<int>(candidates.size());
    std::vector<int> counts(candidates.size(), 0);
    if (runs == 0 || total < 1)
        return counts;
    // Run indices, longest first; the stable sort keeps outline order among equal lengths, which
    // makes the result repeatable.
    std::vector<int> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return candidates[a].length > candidates[b].length; });
    if (total < runs) {
        for (int k = 0; k < total; ++k)
            counts[order[k]] = 1;
    } else {
        // One tab for each run, then the rest dealt out from the longest down. With 7 tabs on 3
        // runs the 4 extra give 3, 2 and 2.
        std::fill(counts.begin(), counts.end(), 1);
        for (int k = 0; k < total - runs; ++k)
            ++counts[order[k % runs]];
    }
    // No closer than a tab width where a run allows; what that takes away
    // goes back to the longest run, so the count asked for is kept.
    int removed = 0;
    for (int i = 0; i < runs; ++i) {
        const float length = candidates[i].length;
        if (counts[i] > 0 && length / static_cast<float>(counts[i]) < width) {
            // A run of 10 with 3 tabs of width 4 has only 3.33 for each, so it keeps 2 and gives 1
            // back.
            const int fit = std::max(1, static_cast<int>(length / width));
            if (fit < counts[i]) {
                removed += counts[i] - fit;
                counts[i] = fit;
            }
        }
    }
    int longest = 0;
    for (int i = 1; i < runs; ++i)
        if (candidates[i].length > candidates[longest].length)
            longest = i;
    counts[longest] += removed;
    return counts;
}

// Divides each run into equal parts and puts a point at the centre of each, measured on the chord.
// Three tabs on a chord of 30 sit at 5, 15 and 25, clear of the run's ends.
std::vector<glm::vec3> straightPlacement(const std::vector<TabRun>& candidates, int layout,
                                         float distance, float count, float width)
{
    std::vector<int> counts;
    if (layout == 0) {
        // The spacing is never below the tab width, and a run shorter than the spacing still gets
        // one tab.
        const float spacing = std::max(width, distance);
        for (const TabRun& run : candidates)
            counts.push_back(std::max(1, static_cast<int>(run.length / spacing)));
    } else if (layout == 1) {
        counts = countsByNumber(candidates, count, width);
    } else {
        return {};
    }
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const int n = counts[i];
        for (int k = 0; k < n; ++k) {
            const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
            points.push_back(candidates[i].start + f * (candidates[i].end - candidates[i].start));
        }
    }
    return points;
}

// Thins the piece ends to points at least half a tab width apart, measures the path through them
// and interpolates the tabs at equal arc lengths.
std::vector<glm::vec3> curvePlacement(const std::vector<Piece>& pieces, int layout, float distance,
                                      float count, float width)
{
    const float half = 0.5f * width;
    std::vector<glm::vec3> all;
    for (const Piece& piece : pieces) {
        all.push_back(piece.a);
        all.push_back(piece.b);
    }
    std::vector<glm::vec3> kept;
    for (const glm::vec3& p : all) {
        const bool near = std::any_of(kept.begin(), kept.end(), [&](const glm::vec3& q) {
            return glm::length(p - q) < half;
        });
        if (!near)
            kept.push_back(p);
    }
    // An outline that lies within half a tab width can thin to a single point; the unthinned list
    // then stands in for it.
    const std::vector<glm::vec3>& u = kept.size() < 2 ? all : kept;
    const std::size_t pointCount = u.size();
    std::vector<float> along(pointCount, 0.0f);
    // along[j] is the path length from the first point to point j, so it never decreases, which
    // the search below relies on.
    for (std::size_t j = 1; j < pointCount; ++j)
        along[j] = along[j - 1] + glm::length(u[j] - u[j - 1]);
    const float total = pointCount > 0 ? along.back() : 0.0f;

    std::vector<glm::vec3> points;
    auto at = [&](float a) {
        for (std::size_t j = 1; j < pointCount; ++j) {
            if (along[j - 1] <= a && a <= along[j]) {
                // The small addend avoids a division by zero where two neighbouring points
                // coincide.
                const float t = std::clamp((a - along[j - 1]) / (along[j] - along[j - 1] + 0.0001f),
                                           0.0f, 1.0f);
                points.push_back(u[j - 1] + t * (u[j] - u[j - 1]));
                return;
            }
        }
    };
    // Interpolation needs two points and some length between them.
    const bool spread = pointCount >= 2 && total > 0.0f;
    if (layout == 0) {
        if (!spread)
            return {};
        const int n = std::max(1, static_cast<int>(total / std::max(width, distance)));
        for (int k = 0; k < n; ++k)
            at((static_cast<float>(k) + 0.5f) * total / static_cast<float>(n));
    } else if (layout == 1) {
        const int n = static_cast<int>(count);
        if (n < 1)
            return {};
        if (spread)
            for (int k = 0; k < n; ++k)
                at((static_cast<float>(k) + 0.5f) * total / static_cast<float>(n));
        // Without any length to divide, points are picked by index instead: 2 out of 4 takes
        // indices 0 and 2.
        if (points.empty() && !spread) {
            const int taken = std::min<int>(n, static_cast<int>(pointCount));
            for (int k = 0; k < taken; ++k)
                points.push_back(u[static_cast<std::size_t>(pointCount * k / n)]);
        }
    }
    return points;
}

} // namespace

std::vector<glm::vec3> tabPoints(const std::vector<glm::vec3>& lineList, int layout, float distance,
                                 float count, float width)
{
    // A tenth of the tab width; the lower bound keeps the step above zero for a zero width, as
    // splitPieces divides by it.
    const float step = std::max(0.1f * width, 0.01f);
    const std::vector<Piece> pieces = splitPieces(lineList, step);
    const int n = static_cast<int>(pieces.size());
    if (n < 2)
        return {};

    float totalLength = 0.0f;
    for (const Piece& piece : pieces)
        totalLength += piece.length();
    const bool closed = glm::length(pieces.front().a - pieces.back().b) < kClosedGap;

    // corner[k]: the junction after piece k; the last is the closing one.
    std::vector<bool> corner(pieces.size(), false);
    std::vector<float> angle(pieces.size(), 0.0f);
    for (int k = 0; k < n; ++k) {
        if (k == n - 1 && !closed)
            break;
        // The index wraps, so the last piece of a closed outline is compared with the first.
        const Piece& next = pieces[(k + 1) % n];
        angle[k] = angleBetween(pieces[k].b - pieces[k].a, next.b - next.a);
        corner[k] = angle[k] > kCornerAngle;
    }
    // A closed outline also bends where its first piece begins. A square closing corner with no
    // bend after piece 0 averages to 45 degrees, so the first run does not start as straight.
    const float startAngle = closed ? 0.5f * (angle[0] + angle[n - 1]) : angle[0];

    std::vector<TabRun> runs = splitRuns(pieces, closed, corner, startAngle);
    classifyRuns(runs, width);
    std::vector<TabRun> candidates;
    float straightLength = 0.0f;
    // A run shorter than a tab cannot hold one, so it adds nothing to the straight share. A circle
    // of radius 20 in 1 degree segments breaks into runs of about 2.1; at width 6 none counts, and
    // the curve placement takes over.
    for (const TabRun& run : runs)
        if (run.straight && run.length >= width) {
            candidates.push_back(run);
            straightLength += run.length;
        }
    const float share = totalLength > 0.0f ? straightLength / totalLength : 0.0f;
    if (share > 0.7f)
        return straightPlacement(candidates, layout, distance, count, width);
    return curvePlacement(pieces, layout, distance, count, width);
}

std::vector<glm::vec3> olderTabPoints(const std::vector<glm::vec3>& lineList, int layout,
                                      float distance, float count)
{
    std::vector<Piece> segments;
    for (std::size_t i = 0; i + 1 < lineList.size(); i += 2)
        segments.push_back({lineList[i], lineList[i + 1]});
    if (segments.empty())
        return {};

    double total = 0.0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        total += segments[i].length();
        if (segments[i].length() > segments[longest].length())
            longest = i;
    }
    double pitch = 0.0;
    std::size_t limit = SIZE_MAX;
    if (layout == 0) {
        pitch = distance;
    } else if (layout == 1 && count > 0.0f) {
        // Rounded down so that the count fits into the total length: 3 tabs on 100 give a pitch of
        // 33, or 33.33 for lists of 1000 points and more. The limit below stops any surplus.
        pitch = lineList.size() >= 1000 ? std::floor(100.0 * total / count) / 100.0
                                        : std::floor(total / count);
        limit = static_cast<std::size_t>(count);
    } else {
        return {};
    }
    // A pitch of 0 (more tabs than millimetres) takes the start of every
    // walked segment up to the count.

    // The walk starts at the middle of the longest segment.
    const glm::vec3 middle = 0.5f * (segments[longest].a + segments[longest].b);
    // The longest segment is split in two halves that open and close the walk. With four segments
    // and the longest at index 1, the order is its second half, 2, 3, 0, its first half.
    std::vector<Piece> walk{{middle, segments[longest].b}};
    for (std::size_t i = longest + 1; i < segments.size(); ++i)
        walk.push_back(segments[i]);
    for (std::size_t i = 0; i < longest; ++i)
        walk.push_back(segments[i]);
    walk.push_back({segments[longest].a, middle});

    std::vector<glm::vec3> candidates;
    double sum = 0.0;
    for (const Piece& piece : walk) {
        // The remainder carries over: at pitch 10 and pieces of 6, the sum reaches 12 on the
        // second piece, which gives its start point and leaves 2. A piece gives at most one
        // candidate.
        sum += piece.length();
        if (candidates.size() < limit && sum >= pitch) {
            candidates.push_back(piece.a);
            sum -= pitch;
        }
    }

    // Zero for parallel vectors. The value grows with both lengths, so the 0.001 it is compared
    // with is not a distance.
    auto crossLength = [](const glm::vec3& u, const glm::vec3& v) {
        return glm::length(glm::cross(u, v));
    };
    // Straight stretches: the segments that follow one in the mesh's order
    // while they end on the line of its own vector.
    std::vector<Piece> straights;
    for (std::size_t i = 0; i < segments.size();) {
        const glm::vec3 line = segments[i].b - segments[i].a;
        std::size_t j = i + 1;
        while (j < segments.size() && crossLength(line, segments[j].b - segments[i].a) <= 0.001f)
            ++j;
        straights.push_back({segments[i].a, segments[j - 1].b});
        i = j;
    }

    // Marks candidates already claimed by a stretch, so a point on a corner shared by two
    // stretches counts once.
    std::vector<bool> used(candidates.size(), false);
    std::vector<glm::vec3> points;
    for (const Piece& stretch : straights) {
        const glm::vec3 u = stretch.b - stretch.a;
        const float uu = glm::dot(u, u);
        int onIt = 0;
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (used[c] || uu <= 0.0f)
                continue;
            const glm::vec3 v = candidates[c] - stretch.a;
            // Position along the stretch as a fraction, 0 at its start and 1 at its end.
            const float t = glm::dot(u, v) / uu;
            if (crossLength(u, v) <= 0.001f && t >= -0.001f && t <= 1.001f) {
                used[c] = true;
                ++onIt;
            }
        }
        // The claimed candidates only supply the number; the points are spaced anew between the
        // ends. Two on a stretch of 30 land at 10 and 20.
        for (int i = 1; i <= onIt; ++i)
            points.push_back(stretch.a +
                             (static_cast<float>(i) / static_cast<float>(onIt + 1)) * u);
    }
    // Candidates on no stretch keep their place and come last, so the number of points stays the
    // same but their order need not follow the outline.
    for (std::size_t c = 0; c < candidates.size(); ++c)
        if (!used[c])
            points.push_back(candidates[c]);
    return points;
}

} // namespace AutoTabPlacement
