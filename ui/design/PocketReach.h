#pragma once
// How deep a 3D pocket's cutters must reach. A roughing pocket over the
// whole models (every face their roughing clears, as the guided roughing
// takes them) clears the stock round them in layers from its top, each
// before the next: the flute meets material from its tip up to the
// tallest wall it runs beside or a hole's rim, not from the stock's top
// down to the lowest face. Such a pocket is judged by the depth its main
// tool's recommendation asks (PocketRoughToolStrategy::mainToolReach), so
// that the recommended cutter is not refused by its own generation.
// A pocket of some faces only clears above them, the stock standing at its
// top round them: it, a finishing pocket and one whose walls cannot be
// told are judged by the lowest chosen face below the stock's top.

class Pocket3DPath;

namespace pocketreach {

// `lowestFace`: the depth of the pocket's lowest chosen face below the
// stock's top. Never more than it.
double flutesDepth(const Pocket3DPath& path, double lowestFace);

} // namespace pocketreach
