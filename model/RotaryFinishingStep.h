#pragma once
// How far apart a rotary finishing pass lays its lines so that the ridges
// its round cutter leaves between them stay within a height, as a
// finishing pass is set by its scallop and not by a fixed share of the
// cutter: rings round the axis stand apart along it, where a turned face
// runs straight; lines along the axis stand apart round it, on the part's
// convex outside, where the ridge of the same spacing stands higher than
// on a flat.
//
// Only a cutter with a round tip (a ball, a bull nose's or a tapered
// ball's corner) leaves a scallop; the step is never widened past the
// cutter's own.

class Tool;

namespace rotaryfinishing {

// The scallop a finishing pass of the guided rotary road leaves at most:
// half the verdict's tolerance, the other half left to the cylinder map's
// cells and the facets of the part's mesh.
constexpr double kScallop = 0.05;

// The spacing, in mm, that leaves ridges `scallop` high from a tip of
// `radius`: rings (along the axis, on a straight face) or lines round the
// axis on a surface `surfaceRadius` from it (0 or less: read as a flat).
double ringSpacing(double radius, double scallop);
double lineSpacing(double radius, double surfaceRadius, double scallop);

// The cutter's step over, as the share of its width the rotary passes
// read, brought down so that its scallop stays within `scallop`; a cutter
// without a round tip, or one stepping finer already, keeps its own.
double stepOverPercent(const Tool& tool, bool aroundAxis, double surfaceRadius, double scallop);

} // namespace rotaryfinishing
