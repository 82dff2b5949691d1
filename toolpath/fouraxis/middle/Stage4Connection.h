#pragma once
// The stage-4 connector's settings and its result: the connected path with
// the counters the middle stage reports.

#include "toolpath/fouraxis/middle/Stage4ConnectedSegment.h"

#include <cstddef>
#include <vector>

namespace Path4d {

struct Stage4ConnectionSettings
{
    // Largest angle between a region's direction and its direction group's,
    // degrees, 1 to 180.
    double sameDirectionToleranceDeg = 15.0;
    // Added to the safety-cylinder radius, mm, positive.
    double safetyMargin = 1.0;
    // Sample step of the direct-link sweep checks, mm, above 0 and at most 0.05.
    double sweepStep = 0.02;
    // Longest link between two passes without a retract, mm, positive.
    double maxDirectLinkLength = 2.0;
    // Try lifting only as far as needed before the safety-cylinder route.
    bool shortRetractTrial = false;
};

// What the connector counted and timed; the middle stage keeps these beside
// the segments it moves on.
struct Stage4ConnectionCounters
{
    std::size_t regionCount = 0; // machining regions after the pass filter
    std::size_t directionGroupCount = 0;
    std::size_t regionLayerCount = 0; // (region, layer) groups
    std::size_t sameLayerLinks = 0;
    std::size_t sameLayerRetracts = 0; // of these, retract connections
    std::size_t layerLinks = 0;        // from one layer to the next in a region
    std::size_t directLayerLinks = 0;  // of these, "direct_layer_connect"
    std::size_t layerRetracts = 0;     // of these, retract connections
    std::size_t directLinkChecks = 0;
    std::size_t directLinkFailures = 0;
    std::size_t passesChecked = 0;
    std::size_t passesColliding = 0;
    std::size_t segmentsChecked = 0;
    double collisionModelSeconds = 0.0;
    double passFilterSeconds = 0.0; // 0 when the filter is skipped
    double verificationSeconds = 0.0;
    double planningSeconds = 0.0;
    std::size_t retractConnections = 0; // made through the safety cylinder or a short lift
    std::size_t totalRetracts = 0;      // retract connections plus the final retract
    std::size_t shortRetracts = 0;
    double safetyCylinderRadius = 0.0;
    bool valid = false; // true in every returned result
};

struct Stage4ConnectionResult : Stage4ConnectionCounters
{
    std::vector<Stage4ConnectedSegment> segments;
};

} // namespace Path4d
