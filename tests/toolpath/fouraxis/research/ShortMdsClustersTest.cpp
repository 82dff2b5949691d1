// The research filter of short MDS segments: which clusters of short
// segments between long ones go, by the cluster limits, and which always
// stay; the atom flags it leaves; and segments it refuses.

#include "toolpath/fouraxis/research/ShortMdsClusters.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace brenwick::test::fouraxis::research;

// A straight contour of m atoms, each `length` long.
FourAxisContours::LayerAtoms lineContour(int m, float length)
{
    // Every atom starts with its flag raised, so a filter that left a flag untouched would show up
    // in the tests that expect false. Atom i runs from i * length to (i + 1) * length on the x
    // axis, so a segment's length is its atom count times `length`.
    FourAxisContours::LayerAtoms layer;
    layer.contours.resize(1);
    for (int i = 0; i < m; ++i) {
        FourAxisContours::ContourAtom atom;
        atom.startPoint = {float(i) * length, 0.0f, 0.0f};
        atom.endPoint = {float(i + 1) * length, 0.0f, 0.0f};
        atom.filteredShort = true; // the filter clears it first
        layer.contours[0].push_back(atom);
    }
    return layer;
}

// Segments as runs [first, first + count) of contour 0, wrapping at m.
std::vector<FourAxisContours::MdsSegment> runs(int m,
                                               const std::vector<std::pair<int, int>>& pieces)
{
    // A run that passes the last atom goes on at atom 0: with m = 12 the piece {11, 2} becomes
    // atoms 11 and 0. The pieces keep their order, which the cluster test relies on when it names
    // segments by index.
    std::vector<FourAxisContours::MdsSegment> segments;
    for (const auto& [first, count] : pieces) {
        FourAxisContours::MdsSegment s;
        for (int k = 0; k < count; ++k)
            s.atoms.push_back((first + k) % m);
        // One arc for each atom, so the two lists of a segment have equal length.
        s.arcs.assign(std::size_t(count), arcOf());
        segments.push_back(s);
    }
    return segments;
}

// One contour with its segments and limits. `kept` holds indices into `pieces` in rising order,
// and the indices it leaves out are the segments that must go.
struct ClusterCase
{
    const char* what;
    int atoms;
    float atomLength;
    std::vector<std::pair<int, int>> pieces;
    // Compared with the number of short segments in a cluster, not with their atoms: the cluster
    // across the start has 3 segments of 5 atoms in all, goes at 3 and stays at 4. A minimum of 0
    // lets a cluster of one go.
    std::uint64_t clusterMinimum; // research_min_atoms
    // An upper bound on the summed length of a cluster, with 0 for no bound. Three shorts of one
    // 0.3 mm atom each add up to 0.9 mm, which goes under 1.0 and stays under 0.5.
    float clusterMaximumLength;   // research_min_length_mm
    std::vector<std::size_t> kept;
};

// A cluster goes only when a long segment closes it on both sides. With short segments alone there
// is no such neighbour, and in the last case atoms 6 to 11 belong to no segment, so the short one
// at atom 5 is open on one side and stays. On a contour with a single long segment, that one
// closes the cluster at both ends.
TEST(ShortMdsClusters, ClustersBetweenLongSegmentsGoWithinTheLimits)
{
    // Short: fewer than 3 atoms.
    const std::vector<ClusterCase> cases = {
        {"one short between longs, minimum 0", 11, 1.0f, {{0, 5}, {5, 1}, {6, 5}}, 0, 0.0f, {0, 2}},
        {"one short between longs, minimum 1", 11, 1.0f, {{0, 5}, {5, 1}, {6, 5}}, 1, 0.0f, {0, 2}},
        {"one short between longs, minimum 2",
         11,
         1.0f,
         {{0, 5}, {5, 1}, {6, 5}},
         2,
         0.0f,
         {0, 1, 2}},
        {"a contour of short segments only", 6, 1.0f, {{0, 2}, {2, 2}, {4, 2}}, 0, 0.0f, {0, 1, 2}},
        {"a cluster across the contour's start is one cluster",
         12,
         1.0f,
         {{2, 7}, {9, 2}, {11, 2}, {1, 1}},
         3,
         0.0f,
         {0}},
        {"the same cluster under a minimum of 4",
         12,
         1.0f,
         {{2, 7}, {9, 2}, {11, 2}, {1, 1}},
         4,
         0.0f,
         {0, 1, 2, 3}},
        {"three shorts of 0.9 mm under a 1 mm limit",
         13,
         0.3f,
         {{0, 5}, {5, 1}, {6, 1}, {7, 1}, {8, 5}},
         3,
         1.0f,
         {0, 4}},
        {"the same under a 0.5 mm limit",
         13,
         0.3f,
         {{0, 5}, {5, 1}, {6, 1}, {7, 1}, {8, 5}},
         3,
         0.5f,
         {0, 1, 2, 3, 4}},
        {"the same without a length limit",
         13,
         0.3f,
         {{0, 5}, {5, 1}, {6, 1}, {7, 1}, {8, 5}},
         3,
         0.0f,
         {0, 4}},
        {"bounded by atoms without a segment", 12, 1.0f, {{0, 5}, {5, 1}}, 0, 0.0f, {0, 1}},
    };
    for (const ClusterCase& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::LayerAtoms layer = lineContour(c.atoms, c.atomLength);
        const std::vector<FourAxisContours::MdsSegment> segments = runs(c.atoms, c.pieces);
        FourAxisContours::PlannerParameters p = researchParameters();
        // The length limit of 0 switches that test off, so here the atom count alone makes a
        // segment short and the two cluster limits are all that varies between the cases.
        p.min_mds_segment_atoms = 3;
        p.min_mds_segment_length_mm = 0.0f;
        p.research_min_atoms = c.clusterMinimum;
        p.research_min_length_mm = c.clusterMaximumLength;
        FourAxisContours::MdsFilterResult result;
        FourAxisResearch::FilterShortMdsSegments(result, layer, segments,
                                                 FourAxisContours::MiddlePlanner(p));

        std::vector<std::size_t> kept;
        float removedLength = 0.0f;
        std::vector<bool> removedAtom(std::size_t(c.atoms), false);
        // Walks the input and the kept list side by side and matches them by their atoms, which
        // differ between the segments of a case. For kept {0, 2}, segment 1 does not match the
        // second kept entry and counts as removed, then segment 2 does. A kept list in another
        // order would leave segments unmatched and fail the comparison below.
        for (std::size_t s = 0, k = 0; s < segments.size(); ++s) {
            if (k < result.kept.size() && result.kept[k].atoms == segments[s].atoms) {
                kept.push_back(s);
                ++k;
                continue;
            }
            // The expected length comes from the atom count, as 3 * 0.3 for the three shorts,
            // while the filter may add it up in another way; hence the small tolerance on the
            // comparison.
            removedLength += float(segments[s].atoms.size()) * c.atomLength;
            for (const std::int32_t a : segments[s].atoms)
                removedAtom[std::size_t(a)] = true;
        }
        EXPECT_EQ(kept, c.kept);
        // Counts segments, not atoms: 3 for the cluster across the start, though it covers 5
        // atoms.
        EXPECT_EQ(result.droppedCount, segments.size() - kept.size());
        EXPECT_NEAR(result.droppedLength, removedLength, 1e-5f);
        // Checks both directions: atoms of removed segments are marked, and the others are
        // cleared, including those that no segment covers.
        for (int a = 0; a < c.atoms; ++a)
            EXPECT_EQ(layer.contours[0][std::size_t(a)].filteredShort, removedAtom[std::size_t(a)])
                << a;
    }
}

// The cluster limits stay at 0 in each case, so whatever is short and lies between long segments
// goes, and the dropped count shows how many segments were judged short.
TEST(ShortMdsClusters, LengthAndCountDecideWhatIsShort)
{
    // One layer serves all the cases, so flags raised by an earlier case are still there when the
    // next one starts and must not change its count.
    FourAxisContours::LayerAtoms layer = lineContour(11, 1.0f);
    // A middle segment of 2 atoms (2 mm) between two of 4 atoms (4 mm).
    const std::vector<FourAxisContours::MdsSegment> segments = runs(11, {{0, 4}, {4, 2}, {6, 5}});
    // A limit of 0 switches that criterion off. `removed` counts segments: at 4.5 mm the first
    // two, 4 and 2 mm long, are short and form one cluster, and the 5 mm segment closes it from
    // both sides round the contour.
    struct Limits
    {
        const char* what;
        std::uint64_t atoms;
        float length;
        std::size_t removed;
    };
    const Limits cases[] = {
        {"no limits: nothing is short", 0, 0.0f, 0},
        {"2.1 mm: the middle one is short", 0, 2.1f, 1},
        {"2 mm + 1e-7: within the slack, long", 0, 2.0000001f, 0},
        {"4.5 mm: two shorts, the long one on both sides round the contour", 0, 4.5f, 2},
        {"3 atoms: the middle one is short", 3, 0.0f, 1},
    };
    for (const Limits& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::PlannerParameters p = researchParameters();
        p.min_mds_segment_atoms = c.atoms;
        p.min_mds_segment_length_mm = c.length;
        p.research_min_atoms = 0;
        p.research_min_length_mm = 0.0f;
        FourAxisContours::MdsFilterResult result;
        FourAxisResearch::FilterShortMdsSegments(result, layer, segments,
                                                 FourAxisContours::MiddlePlanner(p));
        EXPECT_EQ(result.droppedCount, c.removed);
    }
}

// Both planner overloads must refuse the same bad segment with the same message, so each case runs
// through the middle planner first and then the finishing one.
TEST(ShortMdsClusters, SegmentsOutsideTheLayerAreRefused)
{
    const std::pair<FourAxisContours::MdsSegment, std::string> cases[] = {
        {[] {
             auto s = runs(4, {{0, 2}}).front();
             // The layer made below has contour 0 alone, so 1 is the first index past the end.
             s.contour = 1;
             return s;
         }(),
         "MDS segment references an invalid contour"},
        {[] {
             auto s = runs(4, {{0, 2}}).front();
             // A contour of 4 atoms ends at index 3, so 4 is the first invalid one.
             s.atoms.back() = 4;
             return s;
         }(),
         "MDS segment references an invalid atom"},
    };
    for (const auto& [segment, message] : cases) {
        SCOPED_TRACE(message);
        FourAxisContours::LayerAtoms layer = lineContour(4, 1.0f);
        FourAxisContours::MdsSegment finishSegment;
        finishSegment.contour = segment.contour;
        finishSegment.atoms = segment.atoms;
        finishSegment.arcs = segment.arcs;
        try {
            FourAxisContours::MdsFilterResult result;
            // A valid segment comes before the bad one, so the refusal has to hold for later
            // entries of the list too.
            FourAxisResearch::FilterShortMdsSegments(
                result, layer, {runs(4, {{2, 2}}).front(), segment},
                FourAxisContours::MiddlePlanner(researchParameters()));
            // Reached only when nothing was thrown. It records the failure and lets the test go
            // on, so the second overload is still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // The flags were all raised by lineContour, so finding them false after the throw shows
        // that clearing comes before the refusal.
        for (const auto& atom : layer.contours[0])
            EXPECT_FALSE(atom.filteredShort); // cleared, none marked
        try {
            FourAxisContours::MdsFilterResult result;
            FourAxisResearch::FilterShortMdsSegments(
                result, layer, {finishSegment},
                FourAxisContours::FinishPlanner(finishResearchParameters()));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
