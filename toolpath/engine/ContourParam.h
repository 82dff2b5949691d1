#pragma once
// The flat parameter record of one operation and tool, filled by the
// generation bridge and handed to every generator and G-code writer.
// Lengths in mm, feeds in mm/min, angles in degrees unless stated.
// A plain value: copies own their strings and tabs; prePaths is shared until
// one side changes it and its operations are borrowed.

#include "model/Support.h"

#include <QList>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class Paths;

struct ContourParam
{
    // Machining pattern: 0 contour inside, 1 contour outside, 2 no offset,
    // 3 parallel clearing, 4 offset clearing, 5 drilling, 6 on the outline.
    int32_t contourType = 0;
    // Extra lateral offset; for chamfers the whole computed offset.
    float positionOffset = 0.0f;
    float startDepth = 0.0f;
    // 3D chamfer tip offset; the 3D strategies also use it as the top offset
    // added to a mesh's height when the start depth comes from the mesh.
    float chamferTipOffset = 0.0f;
    float endDepth = 5.0f;
    // 3D chamfer end depth plus tip offset; the 3D strategies also use it as
    // the end offset below a mesh's bottom.
    float chamferEndDepth = 0.0f;
    bool enableLastLayer = false;
    float finishStepDown = 1.0f;
    // The deepest a depth measured from the model's faces may reach (the
    // stock's bottom face, positive downwards); a typed offset adds to it.
    float measuredDepthLimit = std::numeric_limits<float>::infinity();
    // A 3D contour around whole models (a through-profile): the models'
    // lowest point in the work frame. Their projected outline lies where
    // their upward faces are, above a pocket's floor or on a top face; the
    // cut goes on down to the models' foot. NaN: the outline's own height.
    float modelLowestZ = std::numeric_limits<float>::quiet_NaN();
    double stepOver = 1.0; // percent of the cutter diameter
    bool enableStartPosition = false;
    // Rotary V-relief: reach the start position (or the safe height) before
    // turning the A axis instead of after; the export sets it to its preview
    // flag.
    bool rotaryStartMove = false;
    // Written for the preview, not a job file.
    bool isForPreview = false;
    float safeZ = 15.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float startZ = 15.0f;
    int32_t workDirection = 1; // 0 conventional, 1 climb
    int32_t pathOrder = 0;     // 0 to 3
    // 4 for contours and chamfers; pockets and reliefs: the operation's
    // direction mapped 0->3, 1->2, 2->1, 3->0.
    int32_t offsetDirection = 0;
    float parallelAngle = 0.0f; // laser image: the scan angle
    int32_t toolType = 0;       // -1 for laser operations
    std::string toolId;
    float toolRadius = 1.0f;
    float toolAngle = 0.0f;
    float toolHalfAngle = 0.0f;
    float tipRadius = 1.0f;
    float stepDown = 1.0f;
    float feedRate = 1.0f; // laser: the operation's speed
    float plungeFeedRate = 1.0f;
    float spindleSpeed = 1000.0f; // laser: power / 100
    int32_t toolNumber = 0;
    float cornerRadius = 0.0f;
    float tabsOn = 0.0f; // 1.0 with holding tabs
    float tabWidth = 1.0f;
    float tabHeight = 0.001f;
    bool haveTailTop = false; // rotary relief; set by the rotary operations
    bool useRamping = false;
    float rampingDistance = 1.0f;
    float rampAngle = 1.0f;  // radians
    float rampAngle2 = 1.0f; // radians
    float rampingZ = 1.0f;   // above the layer
    bool helixRamp = false;  // the angles follow from the ramp length
    bool coolant = false;
    bool isDrill = false;
    bool isThread = false; // the arc fitters then use threadPitch
    // Contour offsets use positionOffset alone, without cutter compensation,
    // and no holding tabs are built (chamfers).
    bool chamferMode = false;
    int32_t retractPosition = 0; // 0 none, 1 to retractZ, 2 by retractDistance
    float retractZ = 0.0f;
    float retractDistance = 0.0f;
    int32_t boundType = 0;
    float relief_bound_offset = 0.0f;
    bool finishing = false;
    int32_t reliefDirection = 0;
    int32_t nToolContainment = 0;
    float radialAllowance = 0.0f;
    float axialAllowance = 0.0f; // relief: the machining allowance
    bool isSquareStockShape = true;
    std::string toolName;
    int32_t passesNum = 1;
    double laserZOffset = 0.0; // lowered per pass
    // 3D chamfer: the edge is already chamfered; the 3D strategies also read
    // it as "take the start depth from the mesh height".
    bool alreadyChamfer = false;
    double chamferClearance = 0.0; // set by the 3D chamfer operation
    // The chamfer cutter's cone: radius gained per mm of height (the tangent
    // of its half angle), 0 when unknown; set by the 3D chamfer operation.
    double chamferConeSlope = 0.0;
    std::vector<support> supports; // the operation's placed holding tabs
    double pathAngle = -1.0;       // rotary position; -1 none
    float fluteLength = 15.0f;
    double maxFeedRate = 3000.0; // rapid speed in time estimates
    double threadPitch = 0.0;
    bool spiral = false;
    bool useHelix = false;
    double helixStartOffset = 0.0;
    bool useHelixRetract = false;
    double retractLayerDepth = 0.0;
    float sideAllowance = 0.0f;
    bool restMachining = true;
    QList<Paths*> prePaths; // borrowed
};
