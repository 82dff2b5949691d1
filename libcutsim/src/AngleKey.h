#pragma once
// A angles are filed under whole-degree keys 0 to 359 wherever tool maps
// are stored or looked up.
namespace cutsim {

// The angle brought into [0, 360).
float NormalizeAngle(float angleDegrees);
// The angle normalised, rounded half away from zero, modulo 360 (359.6 and
// -0.4 file under 0); a non-finite angle files under 0.
int angleKey(float angleDegrees);

} // namespace cutsim
