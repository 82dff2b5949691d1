#pragma once
// The finishing export's settings, filled by the finishing stage right before
// the export: the route's link and radius rules, the G1 thinning and how the
// written program is proven against the workpiece.

#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <memory>

namespace FourAxisFinishing {

struct FinishExportSettings
{
    // FAST validation: sampled checks of every 32nd and every flagged block,
    // single-subdivision merge proofs. FULL proves every block continuously.
    bool fastValidation = false;
    // The model the route is planned with (links, entries, radii, retract
    // shortening); the stage sets it for tapered cutters only. May be empty.
    std::shared_ptr<ToolCollision::Mesh> collisionMesh;
    bool g1Simplification = false;
    float g1ChordTolerance = 0.004f; // mm
    bool adaptiveLayerLinks = false;
    float adaptiveLinkMaxDistance = 0.0f; // mm
    float adaptiveLinkMaxAngle = 0.0f;    // degrees
    bool dynamicSafetyRadius = false;
    float safetyClearance = 0.0f; // mm
    // The stock's outer radius about the rotary axis (0: not known). Every
    // rapid over the safety cylinder runs at least safetyClearance outside
    // it: the finishing may be the first stage to meet the bar.
    float stockRadius = 0.0f;
    // What the layers not yet finished still carry over the part (the
    // roughing allowance): the stock a rapid low over them must clear.
    float standingAllowance = 0.0f;
    // Obstacle contours by layer index in model coordinates; may be null.
    const LayerContourMap* layerContours = nullptr;
    // The model every written block is proven against, for every cutter
    // kind, so that a program that would gouge is never written. When empty,
    // collisionMesh proves the program; with neither nothing is proven and
    // the header says so.
    std::shared_ptr<ToolCollision::Mesh> validationMesh;
};

// The radius no rapid over the safety cylinder may run inside: the stock's
// outer radius plus the clearance; 0 when the stock is not known.
inline float StockSafetyRadius(const FinishExportSettings& settings)
{
    return settings.stockRadius > 0.0f ? settings.stockRadius + settings.safetyClearance : 0.0f;
}

// The model that proves the program: validationMesh, else collisionMesh;
// null when the program is written unproven.
inline const ToolCollision::Mesh* ProgramValidationMesh(const FinishExportSettings& settings)
{
    if (settings.validationMesh)
        return settings.validationMesh.get();
    return settings.collisionMesh.get();
}

} // namespace FourAxisFinishing
