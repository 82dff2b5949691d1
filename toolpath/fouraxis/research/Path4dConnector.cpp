/*
 * Links the segments of one layer end to end into a single pose list. Segment i owns endpoints 2i
 * (its start) and 2i+1 (its end), so e / 2 gives the segment and e ^ 1 its other end, and a
 * symmetric partner table, -1 for a free end, says which ends are linked. Ends are paired first,
 * then linked ends get tool directions, then each segment's directions are solved between them.
 * The walk follows the partner table to form chains, and lifted transfers join the chains. Every
 * stage depends on the endpoint numbering and on the table staying symmetric.
 */
#include "toolpath/fouraxis/research/Path4dConnector.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace FourAxisResearch {
namespace {

constexpr float kConnectorDirectionStep = 0.0872664675f; // 5 degrees
// Marks a state that cannot be reached or a choice not yet made; any finite cost beats it.
constexpr float kNoCost = std::numeric_limits<float>::infinity();

// Negative indices are fine where the result is wrapped afterwards, as with the difference d - q
// in the direction search.
float directionAngle(int index)
{
    return float(index) * kConnectorDirectionStep;
}

float angularDistance(float a, float b)
{
    return std::fabs(WrapPi(a - b));
}

// Directions less than 90 degrees apart, by index so that a quarter turn
// is refused however the cosine rounds.
// Steps between two direction indices the short way round.
int indexDistance(int i, int j)
{
    // With 72 directions, indices 2 and 70 differ by 68 one way and by 4 the other, so the
    // distance is 4.
    const int d = std::abs(i - j) % FourAxisContours::kToolDirectionCount;
    return std::min(d, FourAxisContours::kToolDirectionCount - d);
}

bool lessThanQuarterApart(int i, int j)
{
    // With 72 directions the limit is 18 steps: 17 steps, or 85 degrees, pass and 18 do not.
    return indexDistance(i, j) < FourAxisContours::kToolDirectionCount / 4;
}

FourAxisContours::DirectionSet intersect(const FourAxisContours::DirectionSet& a,
                                         const FourAxisContours::DirectionSet& b)
{
    FourAxisContours::DirectionSet both;
    for (int j = 0; j < FourAxisContours::kToolDirectionCount; ++j)
        if (a.Test(j) && b.Test(j))
            both.Set(j);
    return both;
}

// The unit mean of the set's directions, or the own arc's centre when they
// cancel (a whole-circle arc: direction 0).
glm::vec2 meanDirection(const FourAxisContours::DirectionSet& reachable,
                        const FourAxisContours::DirectionArc& own)
{
    // Summed in double over exact angles so that an evenly spread set
    // cancels well below the threshold instead of leaving rounding noise to
    // normalise.
    constexpr double step = Math::kTwoPi / double(FourAxisContours::kToolDirectionCount);
    double x = 0.0, y = 0.0;
    for (int j = 0; j < FourAxisContours::kToolDirectionCount; ++j)
        if (reachable.Test(j)) {
            x += std::cos(double(j) * step);
            y += std::sin(double(j) * step);
        }
    const double squared = x * x + y * y;
    // Below this length the sum has no usable direction and dividing by it would only magnify
    // rounding, so the arc's centre takes over.
    if (squared > 1e-12)
        return {float(x / std::sqrt(squared)), float(y / std::sqrt(squared))};
    // An arc as wide as the circle has no meaningful centre, hence the fixed angle 0.
    const float angle =
        own.width < Math::kTwoPiF - 1e-5f ? Wrap0(own.start + 0.5f * own.width) : 0.0f;
    return {std::cos(angle), std::sin(angle)};
}

// Pushes the start and then the end of each segment, which creates the numbering that the rest of
// the code computes with. Segments must have at least one atom, as size() - 1 would wrap round
// otherwise, and the arcs are indexed in step with the atoms.
template <typename Segment>
std::vector<ComponentEndpoint> buildEndpoints(const FourAxisContours::LayerAtoms& layer,
                                              const std::vector<Segment>& segments)
{
    std::vector<ComponentEndpoint> endpoints;
    endpoints.reserve(2 * segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        const std::size_t last = segment.atoms.size() - 1;
        for (const bool atStart : {true, false}) {
            ComponentEndpoint end;
            end.component = std::int32_t(i);
            end.contour = segment.contour;
            end.at_start = atStart;
            end.atom = atStart ? segment.atoms.front() : segment.atoms.back();
            // The checked access throws std::out_of_range when a segment names a contour or atom
            // that the layer does not have.
            const FourAxisContours::ContourAtom& atom =
                layer.contours.at(std::size_t(segment.contour)).at(std::size_t(end.atom));
            end.point = {atom.contactPoint.x, atom.contactPoint.y};
            end.normal = {atom.normal.x, atom.normal.y};
            // A normal of almost no length is left as it is, since normalising it would divide by
            // nearly zero.
            if (glm::dot(end.normal, end.normal) > 1e-12f)
                end.normal = glm::normalize(end.normal);
            const FourAxisContours::DirectionArc& own = segment.arcs.at(atStart ? 0 : last);
            end.reachable = own.directions;
            // An end prefers directions that its neighbouring atom can take too, so that the tool
            // need not turn right beside the link. When the two sets share nothing, the end keeps
            // its own set.
            if (segment.arcs.size() >= 2) {
                const FourAxisContours::DirectionArc& inner =
                    segment.arcs.at(atStart ? 1 : last - 1);
                const FourAxisContours::DirectionSet both =
                    intersect(own.directions, inner.directions);
                if (!both.Empty())
                    end.reachable = both;
            }
            end.mean_direction = meanDirection(end.reachable, own);
            endpoints.push_back(end);
        }
    }
    return endpoints;
}

// Endpoint numbers per contour of the layer, in index order.
std::vector<std::vector<std::int32_t>>
endpointsByContour(const std::vector<ComponentEndpoint>& endpoints, std::size_t contourCount)
{
    std::vector<std::vector<std::int32_t>> byContour(contourCount);
    for (std::size_t e = 0; e < endpoints.size(); ++e) {
        const std::int32_t c = endpoints[e].contour;
        // An endpoint whose contour number lies outside the layer is left out rather than used as
        // an index.
        if (c >= 0 && std::size_t(c) < contourCount)
            byContour[std::size_t(c)].push_back(std::int32_t(e));
    }
    return byContour;
}

// The first pose starts from its wrapped angle and each later one adds the shortest turn from its
// predecessor. Wrapped angles of 350 and 10 degrees become 350 and 370.
void unwrapAlong(std::vector<FourAxisContours::MdsPose>& poses)
{
    for (std::size_t q = 0; q < poses.size(); ++q)
        poses[q].unwrappedAngle =
            q == 0 ? poses[q].angle
                   : poses[q - 1].unwrappedAngle + WrapPi(poses[q].angle - poses[q - 1].angle);
}

// The flag goes with cuts only, which is what marks a pose as a link and lets the medium fallback
// find the run later.
void label(FourAxisContours::MdsPose& pose, std::int32_t kind)
{
    pose.motion = kind;
    pose.flag = kind == kCut;
}

// Turns the partner table into chains, using every component once. Each round picks a starting
// end, lays down its piece, and crosses the link at the piece's other end, until it meets a free
// end, a link that cannot be made or a component already used.
template <typename StagePlanner>
std::vector<std::vector<FourAxisContours::MdsPose>>
walkPoseChains(const std::vector<ComponentEndpoint>& endpoints,
               const std::vector<std::int32_t>& partner, const std::vector<OrientedPoses>& poses,
               const ObstacleList& obstacles, const StagePlanner& planner)
{
    const auto& p = planner.Parameters();
    const bool cutLinks =
        p.connection_strategy == std::int32_t(ConnectionStrategy::PcPath4dClosedContours);
    const std::size_t n = poses.size();
    std::vector<bool> used(n, false);
    std::vector<std::vector<FourAxisContours::MdsPose>> chains;
    // Each round consumes at least the component it starts from, so the loop ends however the
    // links turn out.
    for (std::size_t remaining = n; remaining > 0;) {
        std::int32_t e = -1;
        // Starting at a free end walks an open chain from tip to tip. Starting in its middle would
        // split it into two chains and cost an extra transfer.
        for (std::size_t c = 0; c < n && e < 0; ++c) {
            if (used[c])
                continue;
            if (partner[2 * c] < 0)
                e = std::int32_t(2 * c);
            else if (partner[2 * c + 1] < 0)
                e = std::int32_t(2 * c + 1);
        }
        // No unused component has a free end here, so what remains consists of rings or of pieces
        // behind a link that was given up, and any start will do.
        for (std::size_t c = 0; c < n && e < 0; ++c)
            if (!used[c])
                e = std::int32_t(2 * c);

        std::vector<FourAxisContours::MdsPose> chain;
        bool entryLinked = false;
        while (true) {
            const std::size_t c = std::size_t(e / 2);
            if (used[c])
                break;
            // The end by which a component is entered decides its orientation: by its start it is
            // cut forward, by its end reversed.
            std::vector<FourAxisContours::MdsPose> piece =
                endpoints[std::size_t(e)].at_start ? poses[c].forward : poses[c].reversed;
            used[c] = true;
            --remaining;
            // A component without poses still counts as used, but it has no last pose to link
            // from, so the chain stops.
            if (piece.empty())
                break;
            if (!chain.empty())
                RebaseOnto(piece, chain.back().unwrappedAngle);
            // The first pose of a piece ends the move that leads to it, so it takes the link's
            // label when a cut link came in and counts as a transfer otherwise.
            piece.front().motion = entryLinked ? kCut : kTransfer;
            piece.front().flag = entryLinked;
            chain.insert(chain.end(), piece.begin(), piece.end());

            // A piece entered at endpoint 6 is left at endpoint 7, and the partner of 7 is the
            // next entry.
            const std::int32_t exit = e ^ 1;
            const std::int32_t next = partner[std::size_t(exit)];
            if (next < 0)
                break;
            const ComponentEndpoint& far = endpoints[std::size_t(next)];
            const std::int32_t kind = far.link_kind;
            const std::vector<FourAxisContours::MdsPose>& farPoses =
                poses[std::size_t(next / 2)].forward;
            if (farPoses.empty())
                break;
            // This is the pose the next piece will begin with: the front of its forward list, or
            // the back when it will be cut reversed. It is rebased first so that the link turns
            // the short way.
            std::vector<FourAxisContours::MdsPose> target{far.at_start ? farPoses.front()
                                                                       : farPoses.back()};
            RebaseOnto(target, chain.back().unwrappedAngle);

            std::vector<FourAxisContours::MdsPose> link;
            if (cutLinks) {
                AppendTransitionPoses(link, chain.back(), target.front(), kCut, false,
                                      p.atomic_spacing_mm, planner);
            } else {
                // The link is planned again from the chain's actual last pose. Unless it is direct
                // and the move is clear, the chain ends here, and the component beyond is left to
                // a later round and a lifted transfer.
                PoseJoin join = PlanPoseTransfer(chain.back(), target.front(), obstacles, planner);
                if (!join.ok || join.kind != kDirectJoin ||
                    !PoseMoveClear(chain.back(), target.front(), obstacles, planner,
                                   p.atomic_spacing_mm))
                    break;
                link = std::move(join.poses);
            }
            for (FourAxisContours::MdsPose& pose : link)
                label(pose, kind);
            chain.insert(chain.end(), link.begin(), link.end());
            // The target's component is already laid down, as when a ring comes round to its
            // start. With 1 paired to 2 and 3 to 0, the walk enters at 0, goes over 1, 2 and 3,
            // and returns to 0. Adding the target pose alone closes the ring without cutting the
            // component twice.
            if (used[std::size_t(next / 2)]) {
                label(target.front(), kind);
                chain.push_back(target.front());
                break;
            }
            entryLinked = kind == kCut;
            e = next;
        }
        if (!chain.empty())
            chains.push_back(std::move(chain));
    }
    return chains;
}

// A chain already rebased onto the list it would extend, kept with the lifted join that leads to
// it. The two belong together, since the join was planned to exactly these poses.
struct ChainCandidate
{
    std::vector<FourAxisContours::MdsPose> poses;
    PoseJoin join;
};

// Takes the poses by value because rebasing changes them, and rebases before planning so that the
// transfer sees the final unwrapped angles. Both `built` and `poses` must be non-empty. On failure
// `out` stays untouched.
template <typename StagePlanner>
bool joinCandidate(const FourAxisContours::LayerAtoms& layer,
                   const std::vector<FourAxisContours::MdsPose>& built,
                   std::vector<FourAxisContours::MdsPose> poses, const ObstacleList& obstacles,
                   const StagePlanner& planner, ChainCandidate& out)
{
    RebaseOnto(poses, built.back().unwrappedAngle);
    // Obstacles are collected separately around the pose being left and the pose being approached,
    // each for its own end of the lifted move.
    const ObstacleList retract = ObstacleAtomsNearPose(layer, built.back(), planner);
    const ObstacleList approach = ObstacleAtomsNearPose(layer, poses.front(), planner);
    PoseJoin join =
        PlanLiftedTransfer(built.back(), poses.front(), retract, approach, obstacles, planner);
    if (!join.ok)
        return false;
    out = {std::move(poses), std::move(join)};
    return true;
}

void appendCandidate(std::vector<FourAxisContours::MdsPose>& built, ChainCandidate candidate)
{
    built.insert(built.end(), candidate.join.poses.begin(), candidate.join.poses.end());
    // The front is relabelled before it is copied, because the chain is now reached by a transfer
    // whatever its first pose was marked as before.
    candidate.poses.front().motion = kTransfer;
    candidate.poses.front().flag = false;
    built.insert(built.end(), candidate.poses.begin(), candidate.poses.end());
}

// The cheaper acceptable of the chain as walked and reversed (as walked on
// equal costs); false when neither joins.
template <typename StagePlanner>
bool cheaperOrientation(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsPose>& built,
                        const std::vector<FourAxisContours::MdsPose>& chain,
                        const ObstacleList& obstacles, const StagePlanner& planner,
                        ChainCandidate& best)
{
    bool found = false;
    for (const bool reversed : {false, true}) {
        ChainCandidate candidate;
        if (!joinCandidate(layer, built, reversed ? ReversePoses(chain) : chain, obstacles, planner,
                           candidate))
            continue;
        if (!found || candidate.join.length_mm < best.join.length_mm) {
            best = std::move(candidate);
            found = true;
        }
    }
    return found;
}

template <typename StagePlanner>
std::vector<FourAxisContours::MdsPose>
joinPoseChains(const FourAxisContours::LayerAtoms& layer,
               const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
               const ObstacleList& obstacles, bool searchOrder, const StagePlanner& planner)
{
    if (chains.empty())
        return {};
    if (chains.size() == 1)
        return chains.front();

    // Without a search the chains keep their order and the first keeps its walked direction; only
    // the later ones may be turned round. One chain that cannot be reached fails the whole layer.
    if (!searchOrder) {
        std::vector<FourAxisContours::MdsPose> built = chains.front();
        for (std::size_t k = 1; k < chains.size(); ++k) {
            ChainCandidate kept;
            if (!cheaperOrientation(layer, built, chains[k], obstacles, planner, kept))
                throw std::runtime_error(
                    "Unable to safely transfer between intra-contour toolpath components in "
                    "layer " +
                    std::to_string(layer.layer));
            appendCandidate(built, std::move(kept));
        }
        return built;
    }

    // Every chain is tried as the start in both directions and extended greedily by the cheapest
    // next join, and the complete tour with the least summed join length wins. Four chains give 8
    // starts with up to 12 transfers planned in each, 96 in all, so the work grows with about the
    // cube of the chain count.
    float bestTotal = kNoCost;
    std::vector<FourAxisContours::MdsPose> result;
    bool haveResult = false;
    for (std::size_t s = 0; s < chains.size(); ++s) {
        for (const bool reversed : {false, true}) {
            std::vector<FourAxisContours::MdsPose> tour =
                reversed ? ReversePoses(chains[s]) : chains[s];
            std::vector<bool> used(chains.size(), false);
            used[s] = true;
            float total = 0.0f;
            bool complete = true;
            for (std::size_t placed = 1; placed < chains.size() && complete; ++placed) {
                ChainCandidate kept;
                // The chain count serves as the mark for nothing found yet, since it is no valid
                // index.
                std::size_t keptChain = chains.size();
                for (std::size_t c = 0; c < chains.size(); ++c) {
                    if (used[c])
                        continue;
                    ChainCandidate candidate;
                    if (!cheaperOrientation(layer, tour, chains[c], obstacles, planner, candidate))
                        continue;
                    if (keptChain == chains.size() ||
                        candidate.join.length_mm < kept.join.length_mm) {
                        kept = std::move(candidate);
                        keptChain = c;
                    }
                }
                // A dead end gives up this start only; the other starts may still reach every
                // chain.
                if (keptChain == chains.size()) {
                    complete = false;
                    break;
                }
                total += kept.join.length_mm;
                used[keptChain] = true;
                appendCandidate(tour, std::move(kept));
            }
            // The strict comparison keeps the earliest start among equal totals.
            if (complete && total < bestTotal) {
                bestTotal = total;
                result = std::move(tour);
                haveResult = true;
            }
        }
    }
    if (!haveResult)
        throw std::runtime_error("Unable to connect Path4d components safely in layer " +
                                 std::to_string(layer.layer));
    return result;
}

template <typename Segment, typename StagePlanner>
std::vector<FourAxisContours::MdsPose>
connectPath4dComponents(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<Segment>& segments, const StagePlanner& planner,
                        bool allowCrossContour)
{
    if (segments.empty())
        return {};
    // Checked before anything else because building the endpoints takes the first and last atom
    // and arc of every segment.
    for (const Segment& segment : segments)
        if (segment.atoms.empty() || segment.arcs.empty())
            throw std::runtime_error("Path4d connector received an empty path segment");
    const ObstacleList obstacles = FlattenLayerAtoms(layer);
    const std::size_t n = segments.size();
    std::vector<std::vector<FourAxisContours::MdsPose>> forward(n);
    // The poses in atom order come first, since both the matching and the direction search work
    // from them.
    for (std::size_t i = 0; i < n; ++i)
        CheckCuttingDirection(forward[i], layer, segments[i], false, planner, false);

    std::vector<ComponentEndpoint> endpoints = BuildComponentEndpoints(layer, segments);
    const bool pcStrategy = planner.Parameters().connection_strategy ==
                            std::int32_t(ConnectionStrategy::PcPath4dClosedContours);
    std::vector<std::int32_t> partner;
    if (pcStrategy) {
        partner = PairAlongContours(endpoints, layer.contours.size());
    } else {
        // The state holds plain pointers to the layer, `forward` and `obstacles`, so these must
        // stay in place until matching is over. The endpoints are moved in and taken back together
        // with the partner table.
        EndpointMatching state;
        state.layer = &layer;
        state.forward = &forward;
        state.obstacles = &obstacles;
        state.endpoints = std::move(endpoints);
        state.neighbours = ContourNeighbours(state.endpoints);
        state.partner.assign(state.endpoints.size(), -1);
        state.matched.assign(state.endpoints.size(), false);
        // Matching goes from near to far: first all ends of a contour, then the ends still free on
        // it, and last, if allowed, the free ends of the whole layer. An end matched in an earlier
        // pass is not offered again.
        const auto byContour = endpointsByContour(state.endpoints, layer.contours.size());
        for (const std::vector<std::int32_t>& ends : byContour)
            MatchEndpoints(state, ends, true, true, planner);
        for (const std::vector<std::int32_t>& ends : byContour) {
            std::vector<std::int32_t> free;
            for (std::int32_t e : ends)
                if (!state.matched[std::size_t(e)])
                    free.push_back(e);
            // A single free end has nothing on its contour to be matched with.
            if (free.size() >= 2)
                MatchEndpoints(state, free, true, false, planner);
        }
        if (allowCrossContour) {
            std::vector<std::int32_t> free;
            for (std::size_t e = 0; e < state.endpoints.size(); ++e)
                if (!state.matched[e])
                    free.push_back(std::int32_t(e));
            if (!free.empty())
                MatchEndpoints(state, free, false, false, planner);
        }
        endpoints = std::move(state.endpoints);
        partner = std::move(state.partner);
    }

    const std::vector<std::int32_t> endDirection = ChooseEndDirections(endpoints, partner);
    std::vector<OrientedPoses> oriented(n);
    for (std::size_t i = 0; i < n; ++i) {
        oriented[i] = ChooseSegmentDirections(segments[i].arcs, forward[i], endDirection[2 * i],
                                              endDirection[2 * i + 1]);
        // The poses with their final directions replace the first ones, so that the check below
        // tests the moves that will really be made.
        forward[i] = oriented[i].forward;
    }
    if (!pcStrategy) {
        for (std::size_t e = 0; e < endpoints.size(); ++e) {
            const std::int32_t p = partner[e];
            // Skips free ends, whose partner is -1, and the second visit to a pair, so each pair
            // is handled once from its lower endpoint.
            if (p <= std::int32_t(e))
                continue;
            const ComponentEndpoint& a = endpoints[e];
            const ComponentEndpoint& b = endpoints[std::size_t(p)];
            // Matching ran on the earlier tool directions, so a link may no longer be clear. Both
            // entries are reset together, as a one-sided partner would mislead the walk; the two
            // ends are then joined by a lifted transfer.
            if (!DirectJoinClear(std::size_t(a.component), a.at_start, std::size_t(b.component),
                                 b.at_start, forward, obstacles, planner)) {
                partner[std::size_t(p)] = -1;
                partner[e] = -1;
            }
        }
    }
    const std::vector<std::vector<FourAxisContours::MdsPose>> chains =
        walkPoseChains(endpoints, partner, oriented, obstacles, planner);
    return joinPoseChains(layer, chains, obstacles, allowCrossContour, planner);
}

} // namespace

std::vector<ComponentEndpoint>
BuildComponentEndpoints(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments)
{
    return buildEndpoints(layer, segments);
}

// Gives each endpoint the nearest end of another component in each direction round its contour.
// The lists are empty for a component that has the contour to itself.
std::vector<std::vector<std::int32_t>>
ContourNeighbours(const std::vector<ComponentEndpoint>& endpoints)
{
    std::map<std::int32_t, std::vector<std::int32_t>> byContour;
    for (std::size_t e = 0; e < endpoints.size(); ++e)
        byContour[endpoints[e].contour].push_back(std::int32_t(e));
    std::vector<std::vector<std::int32_t>> neighbours(endpoints.size());
    for (auto& [contour, ends] : byContour) {
        // The stable sort leaves the ends of a one-atom segment, which share an atom, with the
        // start before the end.
        std::stable_sort(ends.begin(), ends.end(), [&](std::int32_t a, std::int32_t b) {
            return endpoints[std::size_t(a)].atom < endpoints[std::size_t(b)].atom;
        });
        const int n = int(ends.size());
        if (n < 2)
            continue;
        for (int i = 0; i < n; ++i) {
            const std::int32_t own = endpoints[std::size_t(ends[std::size_t(i)])].component;
            for (const int step : {-1, +1})
                for (int k = 1; k < n; ++k) {
                    // The double remainder keeps the index in range when stepping backwards: i =
                    // 0, one step back and n = 4 give -1, then 3.
                    const std::int32_t other = ends[std::size_t(((i + step * k) % n + n) % n)];
                    if (endpoints[std::size_t(other)].component != own) {
                        neighbours[std::size_t(ends[std::size_t(i)])].push_back(other);
                        break;
                    }
                }
        }
    }
    return neighbours;
}

std::vector<std::int32_t> PairAlongContours(const std::vector<ComponentEndpoint>& endpoints,
                                            std::size_t contourCount)
{
    std::vector<std::int32_t> partner(endpoints.size(), -1);
    const std::size_t segmentCount = endpoints.size() / 2;
    for (std::size_t k = 0; k < contourCount; ++k) {
        std::vector<std::size_t> sorted;
        for (std::size_t i = 0; i < segmentCount; ++i)
            if (endpoints[2 * i].contour == std::int32_t(k))
                sorted.push_back(i);
        // Segments are ordered by the atom they start on, so neighbours in the list follow each
        // other along the contour.
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
            return endpoints[2 * a].atom < endpoints[2 * b].atom;
        });
        const std::size_t m = sorted.size();
        // The remainder closes the round: three segments give the pairs (0,1), (1,2) and (2,0),
        // each tying the end of the first to the start of the second.
        for (std::size_t r = 1; r <= m; ++r) {
            const std::size_t prev = sorted[r - 1], next = sorted[r % m];
            // A segment alone on its contour is not tied to itself, and two ends without a common
            // direction are not tied, because a link within a contour needs one direction for
            // both.
            if (prev == next ||
                endpoints[2 * prev + 1].reachable.Overlap(endpoints[2 * next].reachable) == 0)
                continue;
            partner[2 * prev + 1] = std::int32_t(2 * next);
            partner[2 * next] = std::int32_t(2 * prev + 1);
        }
    }
    // Ends still free look for the closest free end on another contour whose mean direction is
    // less than 90 degrees away. Endpoints choose in index order, so an earlier one can take the
    // end that a later one was closer to.
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        if (partner[i] >= 0)
            continue;
        std::int32_t best = -1;
        float bestDistance = kNoCost;
        for (std::size_t k = 0; k < endpoints.size(); ++k) {
            if (k == i || partner[k] >= 0 || endpoints[k].contour == endpoints[i].contour ||
                glm::dot(endpoints[k].mean_direction, endpoints[i].mean_direction) <= 0.0f)
                continue;
            const float distance = glm::length(endpoints[k].point - endpoints[i].point);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = std::int32_t(k);
            }
        }
        if (best >= 0) {
            partner[i] = best;
            partner[std::size_t(best)] = std::int32_t(i);
        }
    }
    return partner;
}

// Picks the reachable directions nearest to the two means for every linked pair. Ends without a
// partner keep -1, which leaves them open for the search inside the segment.
std::vector<std::int32_t> ChooseEndDirections(const std::vector<ComponentEndpoint>& endpoints,
                                              const std::vector<std::int32_t>& partner)
{
    std::vector<std::int32_t> direction(endpoints.size(), -1);
    for (std::size_t e = 0; e < endpoints.size(); ++e) {
        const std::int32_t p = partner[e];
        if (p <= std::int32_t(e))
            continue;
        const ComponentEndpoint& a = endpoints[e];
        const ComponentEndpoint& b = endpoints[std::size_t(p)];
        const float meanA = std::atan2(a.mean_direction.y, a.mean_direction.x);
        const float meanB = std::atan2(b.mean_direction.y, b.mean_direction.x);
        const bool sameContour = a.contour == b.contour;
        float bestCost = kNoCost;
        int bestI = -1, bestJ = -1;
        for (int i = 0; i < FourAxisContours::kToolDirectionCount; ++i) {
            if (!a.reachable.Test(i))
                continue;
            for (int j = 0; j < FourAxisContours::kToolDirectionCount; ++j) {
                if (!b.reachable.Test(j))
                    continue;
                // On one contour both ends must share an index, while across contours they may
                // differ by less than a quarter turn. With means at 10 and 30 degrees, different
                // contours can take indices 2 and 6 at about no cost, whereas each shared index
                // from 2 to 6 costs about 20 degrees in all.
                if (i != j && (sameContour || !lessThanQuarterApart(i, j)))
                    continue;
                const float cost = angularDistance(meanA, directionAngle(i)) +
                                   angularDistance(meanB, directionAngle(j));
                if (cost < bestCost) {
                    bestCost = cost;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        if (bestI < 0)
            throw std::runtime_error("Unable to choose Path4d connector directions");
        direction[e] = bestI;
        direction[std::size_t(p)] = bestJ;
    }
    return direction;
}

// Chooses one direction per atom by dynamic programming, with s and t fixing the first and last
// where they are not negative. It minimises the squared turns between atoms plus a small pull
// towards the poses' present angles, and throws when no sequence fits. There must be one pose for
// each arc.
OrientedPoses ChooseSegmentDirections(const std::vector<FourAxisContours::DirectionArc>& arcs,
                                      std::vector<FourAxisContours::MdsPose> forward,
                                      std::int32_t s, std::int32_t t)
{
    const std::size_t k = arcs.size();
    if (k == 0 || forward.size() != k)
        throw std::runtime_error("Unable to satisfy Path4d endpoint direction constraints");
    // One atom cannot take two different end directions, so both give way to the reachable
    // direction with the least total turn. For s = 2 and t = 8, every index from 2 to 8 totals 6,
    // and the lowest reachable of them is taken.
    if (k == 1 && s >= 0 && t >= 0 && s != t) {
        // Counted in whole steps, so that equal turns tie exactly.
        int best = 4 * FourAxisContours::kToolDirectionCount;
        int chosen = -1;
        for (int d = 0; d < FourAxisContours::kToolDirectionCount; ++d) {
            if (!arcs[0].directions.Test(d))
                continue;
            const int total = indexDistance(s, d) + indexDistance(t, d);
            if (total < best) {
                best = total;
                chosen = d;
            }
        }
        // Nothing is chosen only when the atom has no direction at all; the search below then
        // finds no end state and throws.
        if (chosen >= 0)
            s = t = chosen;
        else
            t = s;
    }

    const std::size_t D = std::size_t(FourAxisContours::kToolDirectionCount);
    // Entry a * D + d holds the least cost of standing at atom a in direction d, and `back` the
    // direction at the atom before that achieved it.
    std::vector<float> cost(k * D, kNoCost);
    std::vector<std::int32_t> back(k * D, -1);
    for (int d = 0; d < FourAxisContours::kToolDirectionCount; ++d) {
        // With a single atom the first is also the last, so both end conditions have to hold here.
        const bool allowed =
            arcs[0].directions.Test(d) && (s < 0 || d == s) && (k > 1 || t < 0 || d == t);
        if (!allowed)
            continue;
        const float delta = angularDistance(forward[0].angle, directionAngle(d));
        cost[std::size_t(d)] = 0.001f * delta * delta;
    }
    for (std::size_t a = 1; a < k; ++a) {
        const bool lastAtom = a + 1 == k;
        for (int d = 0; d < FourAxisContours::kToolDirectionCount; ++d) {
            if (!arcs[a].directions.Test(d) || (lastAtom && t >= 0 && d != t))
                continue;
            const float delta = angularDistance(forward[a].angle, directionAngle(d));
            // The small weight makes closeness to the old angle little more than a tie-breaker:
            // being 5 degrees off costs about 0.0000076, while turning 5 degrees costs about
            // 0.0076.
            const float nearness = 0.001f * delta * delta;
            float best = kNoCost;
            std::int32_t from = -1;
            for (int q = 0; q < FourAxisContours::kToolDirectionCount; ++q) {
                const float previous = cost[(a - 1) * D + std::size_t(q)];
                if (!std::isfinite(previous))
                    continue;
                const float turn = WrapPi(directionAngle(d - q));
                // Squaring favours spreading a turn over several atoms: 10 degrees at once costs
                // about 0.030, two turns of 5 degrees about 0.015.
                const float total = previous + turn * turn + nearness;
                if (total < best) {
                    best = total;
                    from = q;
                }
            }
            cost[a * D + std::size_t(d)] = best;
            back[a * D + std::size_t(d)] = from;
        }
    }
    int end = -1;
    float endCost = kNoCost;
    for (int d = 0; d < FourAxisContours::kToolDirectionCount; ++d)
        if (cost[(k - 1) * D + std::size_t(d)] < endCost) {
            endCost = cost[(k - 1) * D + std::size_t(d)];
            end = d;
        }
    if (end < 0)
        throw std::runtime_error("Unable to satisfy Path4d endpoint direction constraints");

    std::vector<int> chosen(k);
    chosen[k - 1] = end;
    // Follows the stored predecessors from the cheapest end back to the first atom. A finite end
    // cost means that every step on the way has one.
    for (std::size_t a = k - 1; a > 0; --a)
        chosen[a - 1] = back[a * D + std::size_t(chosen[a])];
    for (std::size_t q = 0; q < k; ++q) {
        // Only the angle and the tool direction are rewritten; the contact and tool points of the
        // poses stay where they were.
        forward[q].angle = Wrap0(directionAngle(chosen[q]));
        forward[q].toolDirection = {std::cos(forward[q].angle), std::sin(forward[q].angle), 0.0f};
    }
    unwrapAlong(forward);

    OrientedPoses both;
    // The reversed copy is made a cut throughout, whatever motion the forward poses carried, and
    // is unwrapped afresh from its own first pose.
    both.reversed.assign(forward.rbegin(), forward.rend());
    for (FourAxisContours::MdsPose& pose : both.reversed)
        pose.motion = kCut;
    unwrapAlong(both.reversed);
    both.forward = std::move(forward);
    return both;
}

// Moves the whole list by one amount, so the turns between its poses survive while its front
// follows on from `previous`. An empty list is left alone.
void RebaseOnto(std::vector<FourAxisContours::MdsPose>& poses, float previous)
{
    if (poses.empty())
        return;
    const float shift = Rebase(previous, poses.front().angle) - poses.front().unwrappedAngle;
    for (FourAxisContours::MdsPose& pose : poses)
        pose.unwrappedAngle += shift;
}

std::vector<std::vector<FourAxisContours::MdsPose>>
WalkPoseChains(const std::vector<ComponentEndpoint>& endpoints,
               const std::vector<std::int32_t>& partner, const std::vector<OrientedPoses>& poses,
               const ObstacleList& obstacles, const FourAxisContours::MiddlePlanner& planner)
{
    return walkPoseChains(endpoints, partner, poses, obstacles, planner);
}

std::vector<FourAxisContours::MdsPose>
JoinPoseChains(const FourAxisContours::LayerAtoms& layer,
               const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
               const ObstacleList& obstacles, bool searchOrder,
               const FourAxisContours::MiddlePlanner& planner)
{
    return joinPoseChains(layer, chains, obstacles, searchOrder, planner);
}

std::vector<FourAxisContours::MdsPose>
ConnectPath4dComponents(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments,
                        const FourAxisContours::MiddlePlanner& planner, bool allowCrossContour)
{
    return connectPath4dComponents(layer, segments, planner, allowCrossContour);
}

std::vector<FourAxisContours::MdsPose>
ConnectPath4dComponents(const FourAxisContours::LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments,
                        const FourAxisContours::FinishPlanner& planner, bool allowCrossContour)
{
    // Both stages share the template body; what differs is the planner it is compiled for, which
    // is passed on to the cutting-direction, matching and transfer calls.
    return FourAxisResearch::connectPath4dComponents(layer, segments, planner, allowCrossContour);
}

std::vector<std::vector<FourAxisContours::MdsPose>>
WalkPoseChains(const std::vector<ComponentEndpoint>& endpoints,
               const std::vector<std::int32_t>& partner, const std::vector<OrientedPoses>& poses,
               const ObstacleList& obstacles, const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::walkPoseChains(endpoints, partner, poses, obstacles, planner);
}

// As for the middle stage, a single chain comes back unchanged and an empty input gives an empty
// list, without any transfer being planned.
std::vector<FourAxisContours::MdsPose>
JoinPoseChains(const FourAxisContours::LayerAtoms& layer,
               const std::vector<std::vector<FourAxisContours::MdsPose>>& chains,
               const ObstacleList& obstacles, bool searchOrder,
               const FourAxisContours::FinishPlanner& planner)
{
    return FourAxisResearch::joinPoseChains(layer, chains, obstacles, searchOrder, planner);
}

} // namespace FourAxisResearch
