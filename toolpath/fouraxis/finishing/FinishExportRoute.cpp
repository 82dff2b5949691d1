/*
 * Turns the connected finishing layers into one continuous export route about the Z axis. The
 * layer paths are first mapped into the export frame, then the safety radii are derived from
 * contours, route, mesh and stock, and last the lists are joined in order, so each step needs the
 * result of the one before. Between two layers the joining tries the cheapest move first: a
 * planned local link or a direct cut, then a short retract over the neighbouring contours, then a
 * retract over the full safety cylinder. The route under construction is the shared state: every
 * link starts at its last pose. Counts and radii of the links are gathered along the way and
 * returned with the poses.
 */
#include "toolpath/fouraxis/finishing/FinishExportRoute.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/LocalLink.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace FourAxisFinishing {

namespace {

// Distance from the Z axis, the centre line of all safety cylinders here; the height plays no
// part.
float radialOf(const glm::vec3& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The comparison is exact, without tolerance, so a run counts as closed only if its last pose
// repeats the first bit for bit in value. The run must not be empty.
bool sameClosedEnds(const std::vector<ToolCollision::FinishLayerPose>& run)
{
    return run.front().position == run.back().position &&
           run.front().direction == run.back().direction;
}

// The move into pose fed at the finishing feed: a way down onto a layer or a
// crossing close over it runs through the allowance that layers not yet
// finished still carry, where a rapid must not go. Its tip keeps the
// straight line the link checks proved, and as a link the export always
// proves it against the mesh.
ToolCollision::FinishLayerPose fedLink(ToolCollision::FinishLayerPose pose)
{
    pose.rapid = false;
    pose.link = true;
    pose.straightFeed = true;
    return pose;
}

ToolCollision::Pose routeCollisionPose(const ToolCollision::FinishLayerPose& pose)
{
    return {glm::dvec3(pose.position), glm::dvec3(pose.direction)};
}

// The poses of a local link between two route poses, empty when none.
std::vector<ToolCollision::Pose> localLink(const FinishExportSettings& settings,
                                           const ToolGeometry& tool,
                                           const ToolCollision::FinishLayerPose& from,
                                           const ToolCollision::FinishLayerPose& to)
{
    // The mesh is dereferenced without a test. Both calls in AssembleFinishRoute depend on its
    // entries flag, which is set only when a mesh is present; a new caller has to ensure the same.
    return FourAxisContours::PlanLocalLink(*settings.collisionMesh, tool, routeCollisionPose(from),
                                           routeCollisionPose(to), glm::dvec3(from.direction),
                                           glm::dvec3(to.direction), 0.1,
                                           settings.adaptiveLinkMaxDistance, true)
        .poses;
}

// Starts a closed run at index c: the repeated last pose moves with it.
void rotateClosedRun(std::vector<ToolCollision::FinishLayerPose>& run, std::size_t c)
{
    // The old start is now reached by the former closing move, so it takes over the flags of the
    // closing pose before the rotation. With A B C A and c = 2 the first three poses become C A B,
    // and the copy below closes the run as C A B C.
    run.front() = run.back();
    std::rotate(run.begin(), run.begin() + std::ptrdiff_t(c), run.end() - 1);
    run.back() = run.front();
    // Cleared after the copy to the back: the new start is reached by a link, while the closing
    // pose keeps the flag of the move that led to it within the run.
    run.front().rapid = false;
}

// A first of 1 leaves out the run's opening pose when the link before it has already ended there.
void appendFrom(std::vector<ToolCollision::FinishLayerPose>& route,
                const std::vector<ToolCollision::FinishLayerPose>& run, std::size_t first)
{
    for (std::size_t i = first; i < run.size(); ++i)
        AppendExportPose(route, run[i]);
}

// What the helpers need for one assembly. The first four members are references, so the context
// must not outlive the arguments of AssembleFinishRoute, and its initialiser there has to follow
// this member order.
struct RouteContext
{
    const FourAxisContours::MdsLayerSet& result;
    const FinishExportSettings& settings;
    const ToolGeometry& tool;
    const FinishRadiusInputs& radii;
    FourAxisContours::LayerFrame frame;
    float toolLength;
    float tipDiameter;
};

// Every radius a rapid runs on about the part: outside the stock as well.
float outsideStock(const RouteContext& context, float radius)
{
    return std::max(radius, StockSafetyRadius(context.settings));
}

// The radius belongs to the pose's own layer, so the pose must carry the right layer index before
// this is called.
float poseRadius(const RouteContext& context, const ToolCollision::FinishLayerPose& pose)
{
    return outsideStock(context, DynamicSafetyRadius(context.radii, context.settings, context.tool,
                                                     pose.layer, pose));
}

// A rapid of a retract proven clear of the stock standing where it runs:
// the part grown by the allowance the unfinished layers carry. Without a
// model nothing can be proven and the move is fed.
bool rapidClearOfStandingStock(const RouteContext& context,
                               const ToolCollision::FinishLayerPose& from,
                               const ToolCollision::FinishLayerPose& to)
{
    const ToolCollision::Mesh* model = ProgramValidationMesh(context.settings);
    if (!model)
        return false;
    // Filled by the check but not used here; just the verdict matters. A negative allowance counts
    // as zero, so it can't shrink the part.
    double length = 0.0;
    return ToolCollision::FinishPoseTransitionClear(
        *model, context.tool, from, to, length, false, 0.005,
        std::max(0.0, double(context.settings.standingAllowance)));
}

// The contour lists about the two layers of a link; empty when either layer
// has none of its own.
ContourObstacleSet linkObstacles(const RouteContext& context,
                                 const ToolCollision::FinishLayerPose& p,
                                 const ToolCollision::FinishLayerPose& e)
{
    ContourObstacleSet obstacles{{}, context.frame, context.toolLength};
    if (!context.settings.layerContours)
        return obstacles;
    // The layers may come in either order. For a link between layers 4 and 5 the contours of
    // layers 3 to 6 are gathered, since the tool also passes close to the neighbours.
    const std::int64_t low = std::min(p.layer, e.layer), high = std::max(p.layer, e.layer);
    bool hasP = false, hasE = false;
    for (const auto& [layer, contours] : *context.settings.layerContours) {
        if (layer < low - 1 || layer > high + 1 || contours.empty())
            continue;
        // Pointers into the settings' contours, not copies: they hold only while that container
        // stays unchanged.
        obstacles.lists.push_back(&contours);
        hasP = hasP || layer == p.layer;
        hasE = hasE || layer == e.layer;
    }
    // Without contours for both ends the neighbours alone would give an incomplete picture. An
    // empty list tells the caller to skip the short retract.
    if (!hasP || !hasE)
        obstacles.lists.clear();
    return obstacles;
}

// The short retract over the obstacle contours, lifted by the smallest
// fraction found; false when none of the fractions passes.
bool shortRetract(const ShortRetractQuery& query, ToolCollision::FinishLayerPose& liftedA,
                  ToolCollision::FinishLayerPose& liftedB)
{
    // The coarse steps bracket the answer: failing is the last fraction refused, or 0 if the first
    // one passes, and passing stays negative until one is accepted.
    float failing = 0.0f, passing = -1.0f;
    for (const float t : {1.0f / 16.0f, 1.0f / 8.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        if (ShortRetractClear(query, nullptr, nullptr, t)) {
            passing = t;
            break;
        }
        failing = t;
    }
    if (passing < 0.0f)
        return false;
    // Five halvings narrow the bracket. If 1/8 fails and 1/4 passes, the first middle is 0.1875
    // and the gap shrinks from 0.125 to about 0.004. passing only ever takes a fraction that was
    // itself tested, so the result holds even if clearance does not grow evenly with the lift.
    for (int step = 0; step < 5; ++step) {
        const float middle = 0.5f * (failing + passing);
        if (ShortRetractClear(query, nullptr, nullptr, middle))
            passing = middle;
        else
            failing = middle;
    }
    // The search ran without outputs; this last call repeats the accepted fraction to fill in the
    // two lifted poses.
    return ShortRetractClear(query, &liftedA, &liftedB, passing);
}

// The retract over the full safety cylinder: out along P's direction, round
// the cylinder in pieces of at most 2 mm, in along E's direction. Returns
// the cylinder's radius.
float fullRetract(const RouteContext& context, std::vector<ToolCollision::FinishLayerPose>& route,
                  const ToolCollision::FinishLayerPose& p, const ToolCollision::FinishLayerPose& e,
                  std::int32_t layer, std::uint64_t& fed)
{
    float radius = outsideStock(context, context.radii.fallbackRadius);
    // With a mesh the cylinder also encloses the whole part plus tool radius and clearance,
    // whether or not fast validation is on.
    if (context.settings.collisionMesh)
        radius = std::max(radius, float(context.settings.collisionMesh->maxRadius) +
                                      context.radii.toolRadius + context.settings.safetyClearance);
    // Marks where this retract begins, so that the check at the end covers its own moves and
    // leaves the route before it alone.
    const std::size_t first = route.size();
    const glm::vec3 dP = p.direction, dE = e.direction;
    // Takes the remaining fields from the given end pose and overrides position, direction, rapid
    // and layer.
    const auto rapidAt = [layer](const ToolCollision::FinishLayerPose& flags,
                                 const glm::vec3& position, const glm::vec3& direction) {
        ToolCollision::FinishLayerPose pose = flags;
        pose.position = position;
        pose.direction = direction;
        pose.rapid = true;
        pose.layer = layer;
        return pose;
    };
    // Moves along dP until the projection on dP equals the radius, keeping any sideways offset.
    // With P at (40, 10), dP = (1, 0, 0) and radius 100 this gives (100, 10); the next pose
    // removes the offset and stands at (100, 0), where the arc can begin.
    AppendExportPose(route, rapidAt(p, p.position + (radius - glm::dot(p.position, dP)) * dP, dP));
    AppendExportPose(route, rapidAt(p, {radius * dP.x, radius * dP.y, p.position.z}, dP));
    const float thetaP = std::atan2(dP.y, dP.x), thetaE = std::atan2(dE.y, dE.x);
    // The remainder brings the turn into -pi to pi, so the tool goes the shorter way round: from
    // 170 to -170 degrees it turns +20, not -340.
    const float turn = std::remainder(thetaE - thetaP, 2.0f * Math::kPiF);
    // Half the arc length, rounded up, is the number of pieces. A quarter turn at radius 100 is
    // about 157.1 mm long and gives 79 pieces.
    std::int64_t n = std::int64_t(std::ceil(std::fabs(turn) * radius * 0.5f));
    if (n < 2)
        n = 1;
    // Only the inner points of the arc are made here, all at P's height. Its end is the first pose
    // appended after the loop, which takes its direction straight from E.
    for (std::int64_t k = 1; k < n; ++k) {
        const float theta = thetaP + float(k) / float(n) * turn;
        ToolCollision::FinishLayerPose arc;
        arc.position = {radius * std::cos(theta), radius * std::sin(theta), p.position.z};
        arc.direction = {std::cos(theta), std::sin(theta), 0.0f};
        arc.rapid = true;
        arc.link = true;
        arc.layer = layer;
        AppendExportPose(route, arc);
    }
    AppendExportPose(route, rapidAt(e, {radius * dE.x, radius * dE.y, p.position.z}, dE));
    // The height changes only here, out on the cylinder, after the turn and before the way in.
    AppendExportPose(route, rapidAt(e, {radius * dE.x, radius * dE.y, e.position.z}, dE));
    AppendExportPose(route, rapidAt(e, e.position + (radius - glm::dot(e.position, dE)) * dE, dE));
    // Checked like every other rapid: a leg that cannot be proven clear of
    // the standing stock is fed.
    for (std::size_t k = std::max<std::size_t>(first, 1); k < route.size(); ++k)
        if (route[k].rapid && !rapidClearOfStandingStock(context, route[k - 1], route[k])) {
            // Only flags change, not the position, so the check of the next leg still starts from
            // the same point.
            route[k] = fedLink(route[k]);
            ++fed;
        }
    return radius;
}

} // namespace

// Maps each layer's path into the export frame. Layers with an empty path yield no list, so
// positions in the result need not match those in the layer set; the layer index travels in each
// pose instead.
FinishRouteLayers BuildFinishLayerLists(const FourAxisContours::MdsLayerSet& result)
{
    FinishRouteLayers lists;
    for (const FourAxisContours::MdsLayer& layer : result.layers) {
        if (layer.path.empty())
            continue;
        std::vector<ToolCollision::FinishLayerPose> list;
        for (const FourAxisContours::PipelinePose& m : layer.path) {
            ToolCollision::FinishLayerPose pose;
            pose.position = result.rotation * m.position + result.translation;
            const glm::vec3 d = result.rotation * m.toolDirection;
            // The tool stands square to the Z axis in the export, so the direction loses its Z
            // part and is brought back to unit length. One shorter than 1e-6 after that has no
            // usable angle and becomes +X, which avoids a division by zero.
            const glm::vec3 flat(d.x, d.y, 0.0f);
            pose.direction =
                glm::dot(flat, flat) <= 1e-12f ? glm::vec3(1, 0, 0) : glm::normalize(flat);
            pose.rapid = m.rapid != 0;
            pose.layer = layer.layerIndex;
            pose.link = m.adjusted != 0;
            pose.continuousCheck = false;
            AppendExportPose(list, pose);
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

// Gathers the radii that the links and safety moves draw on. The contours are measured after the
// mapping into the export frame, as their distance from Z has no meaning before it.
FinishRadiusInputs FinishExportRadii(const FourAxisContours::MdsLayerSet& result,
                                     const FinishRouteLayers& layers,
                                     const FinishExportSettings& settings, const ToolGeometry& tool)
{
    FinishRadiusInputs radii;
    // The wider of tip and shank, so that the radius covers both.
    radii.toolRadius = std::max(float(tool.tipDiameter) / 2.0f, float(tool.shankDiameter) / 2.0f);
    if (settings.layerContours) {
        for (const auto& [layer, contours] : *settings.layerContours) {
            float extent = 0.0f;
            for (const std::vector<glm::vec3>& contour : contours)
                for (const glm::vec3& p : contour)
                    extent = std::max(extent, radialOf(result.rotation * p + result.translation));
            // A layer without contour points, or with all of them on the axis, gets no entry
            // instead of an extent of zero.
            if (extent > 0.0f) {
                radii.layerExtents[layer] = extent;
                radii.largestExtent = std::max(radii.largestExtent, extent);
            }
        }
    }
    float routeMax = 0.0f;
    for (const std::vector<ToolCollision::FinishLayerPose>& list : layers)
        for (const ToolCollision::FinishLayerPose& pose : list)
            routeMax = std::max(routeMax, radialOf(pose.position));
    float meshEnvelope = 0.0f;
    if (settings.fastValidation && settings.collisionMesh)
        meshEnvelope =
            float(settings.collisionMesh->maxRadius) + radii.toolRadius + settings.safetyClearance;
    // The fixed value applies unless dynamic radii are on. With a route reaching 62, contours
    // reaching 55, tool radius 5 and clearance 10, the dynamic value is max(62, 60) + 10 = 72. A
    // mesh of radius 60 raises it to 75 in fast validation, and the stock radius can raise it
    // further.
    radii.fallbackRadius = 150.0f;
    if (settings.dynamicSafetyRadius)
        radii.fallbackRadius =
            std::max(routeMax, radii.largestExtent + radii.toolRadius) + settings.safetyClearance;
    radii.fallbackRadius =
        std::max({radii.fallbackRadius, meshEnvelope, StockSafetyRadius(settings)});
    return radii;
}

// Finds where the ray from the pose along its direction meets the cylinder of the given radius
// about Z, by solving |c + s d| = radius for s. Height and direction are kept. From (30, 40) along
// +X with radius 100, s is about 61.65 and the exit (91.65, 40).
ToolCollision::FinishLayerPose FinishSafetyExit(const ToolCollision::FinishLayerPose& pose,
                                                float radius)
{
    const glm::vec2 c(pose.position.x, pose.position.y);
    glm::vec2 d(pose.direction.x, pose.direction.y);
    const float cc = glm::dot(c, c);
    // A direction without an XY part is replaced by the one pointing away from the axis, or by +X
    // for a pose on the axis itself.
    if (glm::dot(d, d) <= 1e-12f)
        d = cc > 1e-12f ? c / std::sqrt(cc) : glm::vec2(1.0f, 0.0f);
    const float a = glm::dot(d, d), b = 2.0f * glm::dot(c, d), k = cc - radius * radius;
    const float discriminant = b * b - 4.0f * a * k;
    glm::vec2 exit;
    // The larger root is the crossing ahead of the tool. For a pose inside the cylinder it always
    // exists and is not negative; -1 marks a ray whose line misses the circle.
    const float s =
        discriminant >= 0.0f && a > 1e-12f ? (-b + std::sqrt(discriminant)) / (2.0f * a) : -1.0f;
    // With no crossing ahead, the exit is the point of the cylinder at the pose's own angle.
    if (s < 0.0f)
        exit = radius * (cc > 1e-12f ? c / std::sqrt(cc) : glm::normalize(d));
    else
        exit = c + s * d;
    ToolCollision::FinishLayerPose out = pose;
    out.position.x = exit.x;
    out.position.y = exit.y;
    out.rapid = true;
    return out;
}

// Needs at least one layer, and no list may be empty, as the first pose of each is read without a
// test. The lists are taken by value because closed runs are rotated in place.
FinishRoute AssembleFinishRoute(FinishRouteLayers layers,
                                const FourAxisContours::MdsLayerSet& result,
                                const FinishExportSettings& settings, const ToolGeometry& tool,
                                const FinishRadiusInputs& radii)
{
    const RouteContext context{result,
                               settings,
                               tool,
                               radii,
                               FourAxisContours::MakeLayerFrame(result.sliceNormal),
                               float(tool.overallLength),
                               float(tool.tipDiameter)};
    const bool entries = settings.adaptiveLayerLinks && settings.collisionMesh;
    // Shank radius with a small margin; it widens the height range searched for the part's extent.
    const float shank = float(tool.shankDiameter) / 2.0f + 0.001f;
    FinishRoute out;
    std::vector<ToolCollision::FinishLayerPose>& route = out.poses;

    const ToolCollision::FinishLayerPose& first = layers.front().front();
    AppendExportPose(route, FinishSafetyExit(first, poseRadius(context, first)));
    AppendExportPose(route, fedLink(first));
    appendFrom(route, layers.front(), 0);

    double radiusSum = 0.0;
    float radiusMin = std::numeric_limits<float>::max(), radiusMax = 0.0f;
    for (std::size_t li = 1; li < layers.size(); ++li) {
        std::vector<ToolCollision::FinishLayerPose>& run = layers[li];
        // A copy, since the route grows below and may move its poses in memory. The same holds for
        // the last pose at the end.
        const ToolCollision::FinishLayerPose previous = route.back();
        const std::int32_t layer = run.front().layer;
        std::vector<ToolCollision::Pose> planned;
        bool candidateDirect = false, triedFirst = false;
        if (entries) {
            std::vector<FinishEntryCandidate> candidates;
            RankClosedRunEntries(candidates, previous, run, settings.adaptiveLinkMaxDistance,
                                 settings.adaptiveLinkMaxAngle);
            for (const FinishEntryCandidate& candidate : candidates) {
                ++out.candidateChecks;
                const std::size_t c = std::size_t(candidate.index);
                // Remembers that the run's own start was tried, so the fallback after the loop
                // does not plan the same link twice.
                triedFirst = triedFirst || c == 0;
                bool success = false;
                if (settings.fastValidation) {
                    planned = localLink(settings, tool, previous, run[c]);
                    success = !planned.empty();
                } else {
                    success = AdjacentLayerDirectLinkClear(settings, tool, result, context.frame,
                                                           context.toolLength, context.tipDiameter,
                                                           previous, run[c]);
                    candidateDirect = success;
                }
                if (!success)
                    continue;
                // The link was proven to run[c], while the code below takes the run's front as
                // entry, so a closed run is turned to begin there. The first candidate that
                // succeeds ends the search.
                if (c != 0) {
                    ++out.reselectedEntries;
                    if (run.size() >= 4 && c + 1 < run.size() && sameClosedEnds(run))
                        rotateClosedRun(run, c);
                }
                break;
            }
        }
        // Read after the search, because a rotation changes the front of the run.
        const ToolCollision::FinishLayerPose entry = run.front();
        if (settings.fastValidation && entries && planned.empty() && !triedFirst)
            planned = localLink(settings, tool, previous, entry);

        if (planned.size() >= 2) {
            // The link's first pose is where the route already stands, and its last takes the
            // place of the run's first pose, so both loops begin at 1.
            for (std::size_t k = 1; k < planned.size(); ++k) {
                ToolCollision::FinishLayerPose pose;
                pose.position = glm::vec3(planned[k].position);
                pose.direction = glm::vec3(planned[k].direction);
                pose.layer = layer;
                pose.link = true;
                AppendExportPose(route, pose);
            }
            appendFrom(route, run, 1);
            ++out.directLayerLinks;
            continue;
        }
        // A candidate already proven by the same check skips it here. In fast validation this is
        // the next attempt when no local link was planned.
        if (candidateDirect ||
            AdjacentLayerDirectLinkClear(settings, tool, result, context.frame, context.toolLength,
                                         context.tipDiameter, previous, entry)) {
            ToolCollision::FinishLayerPose cut = entry;
            cut.rapid = false;
            AppendExportPose(route, cut);
            appendFrom(route, run, 1);
            ++out.directLayerLinks;
            continue;
        }

        float radius = 0.0f;
        if (settings.fastValidation && settings.collisionMesh) {
            // Only the part's extent at the heights of this link counts, not its largest radius.
            // For ends at z = 10 and 12 and a shank radius of 5 the slab runs from about 5 to 17.
            // If the part reaches 40 there, with tool radius 5, ends at radius 42 and 43 and
            // clearance 10, the cylinder is max(42, 43, 45) + 10 = 55, unless the stock needs
            // more.
            const float low = std::min(previous.position.z, entry.position.z) - shank;
            const float high = std::max(previous.position.z, entry.position.z) + shank;
            const float reach = float(settings.collisionMesh->RadialExtentInSlab(low, high));
            radius = outsideStock(
                context, std::max(radialOf(entry.position),
                                  std::max(radialOf(previous.position), reach + radii.toolRadius)) +
                             settings.safetyClearance);
        } else {
            radius = std::max(poseRadius(context, previous), poseRadius(context, entry));
        }
        // Both ends are taken to the same radius, and their positions bound the lift that the
        // short retract scales down.
        ToolCollision::FinishLayerPose exitA = FinishSafetyExit(previous, radius);
        ToolCollision::FinishLayerPose exitB = FinishSafetyExit(entry, radius);
        exitA.layer = layer;
        exitB.layer = layer;
        const ContourObstacleSet obstacles = linkObstacles(context, previous, entry);
        ToolCollision::FinishLayerPose liftedA, liftedB;
        float linkRadius = 0.0f;
        const ShortRetractQuery query{previous,       entry,  exitA.position,
                                      exitB.position, result, obstacles};
        // The lift out of the surface just finished stays rapid; the short
        // retract's crossing runs low over the next layer and is fed, as is
        // every way down onto the layer.
        if (!obstacles.lists.empty() && shortRetract(query, liftedA, liftedB)) {
            AppendExportPose(route, liftedA);
            AppendExportPose(route, fedLink(liftedB));
            // The statistics record the radius actually reached, which for a short retract can lie
            // well inside the cylinder.
            linkRadius = std::max(radialOf(liftedA.position), radialOf(liftedB.position));
        } else {
            linkRadius = fullRetract(context, route, previous, entry, layer, out.fedRetractMoves);
        }
        AppendExportPose(route, fedLink(entry));
        // Unlike after a direct link, the run is passed from its first pose: the approach above
        // went to the entry as a link, and the run then brings its own flags.
        appendFrom(route, run, 0);
        ++out.retractLayerLinks;
        radiusSum += double(linkRadius);
        radiusMin = std::min(radiusMin, linkRadius);
        radiusMax = std::max(radiusMax, linkRadius);
    }
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish layer entries: reselected={}; candidate checks={}\n",
                                 out.reselectedEntries, out.candidateChecks));
    if (settings.stockRadius > 0.0f)
        FourAxis::Report(FourAxis::ReportStream::Error,
                         fmt::format("Finish safety cylinder: at least {:g} mm (stock radius {:g} "
                                     "+ clearance {:g})\n",
                                     StockSafetyRadius(settings), settings.stockRadius,
                                     settings.safetyClearance));
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish full-retract rapids fed, not proven clear of the "
                                 "standing stock: {}\n",
                                 out.fedRetractMoves));
    const ToolCollision::FinishLayerPose last = route.back();
    AppendExportPose(route, FinishSafetyExit(last, poseRadius(context, last)));
    // Guards the division, and keeps the starting value of the minimum, the largest float, out of
    // the result when no layer needed a retract.
    if (out.retractLayerLinks > 0) {
        out.retractRadiusAvg = float(radiusSum / double(out.retractLayerLinks));
        out.retractRadiusMin = radiusMin;
    }
    out.retractRadiusMax = radiusMax;
    return out;
}

} // namespace FourAxisFinishing
