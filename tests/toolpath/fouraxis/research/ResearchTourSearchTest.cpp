// The endpoint tour searches over graphs made in code: the exact search
// against a brute force that tries every tour in the search's own order,
// the greedy search's start draw, and graphs without a tour.

#include "toolpath/fouraxis/research/EndpointTour.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

namespace research = FourAxisResearch;

// A graph of n components whose join lengths are small integers (so that
// ties are common and sums exact); about one join in `missingEvery` absent.
research::EndpointGraph randomGraph(int n, unsigned seed, int missingEvery)
{
    // The standard fixes this generator's sequence for a given seed. Taking remainders of its raw
    // output, not a library distribution, keeps the graphs the same on every platform.
    std::mt19937 random(seed);
    research::EndpointGraph graph;
    graph.component_count = std::uint64_t(n);
    graph.component_poses.resize(std::size_t(n));
    // Each component has two nodes, one per direction, so node / 2 is the component. The join
    // between two nodes is at from * nodes + to.
    const std::size_t nodes = 2 * std::size_t(n);
    graph.edges.resize(nodes * nodes);
    for (std::size_t from = 0; from < nodes; ++from)
        for (std::size_t to = 0; to < nodes; ++to) {
            // A tour never goes from a component to itself, except when there is only one and the
            // tour closes on it.
            if (n > 1 && from / 2 == to / 2)
                continue;
            if (missingEvery > 0 && random() % unsigned(missingEvery) == 0)
                continue;
            research::PoseJoin join;
            join.ok = true;
            join.length_mm = float(random() % 4);
            graph.edges[from * nodes + to] = join;
        }
    return graph;
}

// Returns a reference into the graph's own edge table, so the graph must outlive it. An empty
// optional means there is no such join.
const std::optional<research::PoseJoin>&
edge(const research::EndpointGraph& g, const research::TourStep& a, const research::TourStep& b)
{
    const std::size_t nodes = 2 * g.component_count;
    return g.edges[CoarsePath4d::NodeNumber(a) * nodes + CoarsePath4d::NodeNumber(b)];
}

// Every tour from component 0, the steps in the search's order (components
// ascending, forward first), the first of the cheapest kept.
struct BruteForce
{
    explicit BruteForce(const research::EndpointGraph& g) : graph(g) {}

    const research::EndpointGraph& graph;
    std::vector<research::TourStep> tour;
    std::vector<bool> used;
    float best = std::numeric_limits<float>::infinity();
    std::vector<research::TourStep> bestTour;

    // Extends the tour depth first and undoes each step on return. The caller must first put
    // component 0 in `tour` and mark it used, as the loop starts at 1; a closed tour can begin
    // anywhere, so fixing its start loses nothing.
    void extend()
    {
        const std::size_t n = graph.component_count;
        if (tour.size() == n) {
            float cost = 0.0f;
            for (std::size_t k = 0; k < n; ++k) {
                // The modulo adds the closing join: with n = 3 the pairs are 0-1, 1-2 and 2-0.
                // With n = 1 the only pair is the step with itself.
                const auto& e = edge(graph, tour[k], tour[(k + 1) % n]);
                if (!e)
                    return;
                cost += e->length_mm;
            }
            // Strictly less, so among equally cheap tours the first one met stays.
            if (cost < best) {
                best = cost;
                bestTour = tour;
            }
            return;
        }
        for (std::int32_t c = 1; c < std::int32_t(n); ++c) {
            if (used[std::size_t(c)])
                continue;
            for (std::int32_t d = 0; d < 2; ++d) {
                used[std::size_t(c)] = true;
                tour.push_back({c, d});
                extend();
                tour.pop_back();
                used[std::size_t(c)] = false;
            }
        }
    }
};

bool sameSteps(const std::vector<research::TourStep>& a, const std::vector<research::TourStep>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].Segment != b[k].Segment || a[k].Direction != b[k].Direction)
            return false;
    return true;
}

TEST(ResearchTourSearch, TheExactSearchFindsTheBruteForceTour)
{
    // At n = 7 the brute force tries 2 * 6! * 2^6 = 92160 tours for each seed; each further
    // component multiplies this by twice the old count.
    for (int n = 1; n <= 7; ++n)
        for (unsigned seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
            // Seeds 0 and 3 give graphs with every join present, the others lose about one in
            // five.
            const research::EndpointGraph graph = randomGraph(n, seed, seed % 3 == 0 ? 0 : 5);
            BruteForce oracle{graph};
            oracle.used.assign(std::size_t(n), false);
            oracle.used[0] = true;
            // Both directions of component 0 share one `best`, so a reversed start wins only if it
            // is strictly cheaper.
            for (std::int32_t d = 0; d < 2; ++d) {
                oracle.tour = {{0, d}};
                oracle.extend();
            }
            const auto found = research::SolveEndpointTspExhaustive(graph);
            ASSERT_EQ(found.has_value(), !oracle.bestTour.empty());
            if (found) {
                // Compares the steps, not just the cost: ties are common here, and the search must
                // settle them in the same order.
                EXPECT_TRUE(sameSteps(*found, oracle.bestTour));
            }
        }
}

TEST(ResearchTourSearch, OneComponentPrefersForwardOnATie)
{
    const auto single = [](std::optional<float> forward, std::optional<float> reversed) {
        research::EndpointGraph g;
        g.component_count = 1;
        g.component_poses.resize(1);
        g.edges.resize(4);
        // In the 2 x 2 table, entry 0 joins forward to forward and entry 3 reversed to reversed.
        // Entries 1 and 2 would change direction and stay empty.
        if (forward)
            g.edges[0] = research::PoseJoin{{}, 1, *forward, true};
        if (reversed)
            g.edges[3] = research::PoseJoin{{}, 1, *reversed, true};
        return research::SolveEndpointTspExhaustive(g);
    };
    struct Case
    {
        std::optional<float> forward, reversed;
        int direction; // -1: no tour
    };
    const Case cases[] = {{2.0f, 2.0f, 0},
                          {3.0f, 2.0f, 1},
                          {std::nullopt, 2.0f, 1},
                          {std::nullopt, std::nullopt, -1}};
    for (const Case& c : cases) {
        const auto tour = single(c.forward, c.reversed);
        if (c.direction < 0) {
            EXPECT_FALSE(tour);
            continue;
        }
        ASSERT_TRUE(tour);
        EXPECT_EQ(tour->front().Direction, c.direction);
    }
}

TEST(ResearchTourSearch, GreedyStartsDependOnlyOnTheCount)
{
    // Pins the start drawn for each count. A change to the draw would move where greedy tours
    // begin, even on an unchanged graph.
    const std::pair<int, int> starts[] = {{31, 12}, {33, 0}, {64, 44}, {1, 0}};
    for (const auto& [n, start] : starts)
        EXPECT_EQ(research::MaskedTourStart(n), start) << n;
}

// A closed tour has to enter each component, including the one it starts from, so no choice of
// start can get round the missing joins.
TEST(ResearchTourSearch, NoTourWhenAComponentCannotBeReached)
{
    for (const int n : {3, 31}) {
        research::EndpointGraph graph = randomGraph(n, 7, 0);
        const std::size_t nodes = 2 * std::size_t(n);
        // Nodes 2 and 3 are the two directions of component 1.
        for (std::size_t from = 0; from < nodes; ++from)
            for (const std::size_t to : {std::size_t(2), std::size_t(3)})
                graph.edges[from * nodes + to].reset(); // nothing enters component 1
        EXPECT_FALSE(research::SolveEndpointTspExhaustive(graph)) << n;
        EXPECT_FALSE(research::SolveEndpointTourGreedy(graph)) << n;
    }
}

TEST(ResearchTourSearch, GreedyToursVisitEveryComponentOnce)
{
    const research::EndpointGraph graph = randomGraph(40, 3, 0);
    const auto tour = research::SolveEndpointTourGreedy(graph);
    ASSERT_TRUE(tour);
    std::vector<int> seen(40, 0);
    for (const auto& step : *tour)
        ++seen[std::size_t(step.Segment)];
    // Forty ones mean that no component is missed or repeated, and so that the tour has exactly 40
    // steps.
    EXPECT_EQ(seen, std::vector<int>(40, 1));
    // A second search of the same graph must begin at the same component.
    EXPECT_EQ(research::SolveEndpointTourGreedy(graph)->front().Segment, tour->front().Segment);
}

} // namespace
