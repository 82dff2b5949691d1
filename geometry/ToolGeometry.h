#pragma once
// The cutter shape shared by the stock simulation and the four-axis engine: a
// rotationally symmetric tool described by its end shape, two diameters, two
// lengths and a taper half-angle. Pure maths, no owner; heights are measured
// along the tool axis from the tip (height 0) towards the shank, in mm.

#include <cstdint>

struct ToolGeometry
{
    // 0 flat end, 1 ball end, 2 tapered ball (ball tip continued by a cone),
    // 3 tapered flat (V-bit or engraving cutter).
    std::int32_t kind = 0;
    // 0: a plain cylinder of the larger of the tip and shank radii, whatever
    // the kind. 1: the kind's normal profile. 2: a tapered ball whose cone
    // starts at the top of the ball; admits a zero half-angle.
    std::int32_t variant = 1;
    double tipDiameter = 0.0;
    double shankDiameter = 0.0;
    double overallLength = 0.0;
    double cuttingLength = 0.0;
    // Half the included taper angle, degrees; 0 for the untapered kinds.
    double taperHalfAngle = 0.0;
};

// Throws std::invalid_argument with an English sentence at the first rule the
// record breaks; returns normally for a usable tool.
void ValidateToolGeometry(const ToolGeometry& tool);

// The radius at height h above the tip; 0 below the tip and above the
// overall length. Does not validate: unusual values simply enter the formulas.
double ToolRadiusAtHeight(const ToolGeometry& tool, double h);
