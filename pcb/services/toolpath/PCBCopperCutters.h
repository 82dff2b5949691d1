#pragma once
// The copper pocket's copy of a library cutter. A pointed cutter (V-bit or
// engraving bit) isolates copper with the width its cone has at the cut's
// depth, but the pocket engine spaces an engraving bit's rings by a share
// of its bare tip: the library's few percent of a 3.175 mm cutter became
// rings a few thousandths of a millimetre apart, each seemingly cut twice
// at the job's hundredths and the board's time many times what it needs.
// The copy's rings are spaced by the library's stepover of the cutter's
// diameter, never wider than half the cone's cutting width, so no ridge
// stands between them. Other cutters are copied as they are.

class Tool;

namespace PCBCopperCutters {

// The cutting width (mm) of `tool` at `depthMm` below the copper surface.
double cuttingWidthMm(const Tool& tool, double depthMm);

Tool pocketTool(const Tool& library, double depthMm);

} // namespace PCBCopperCutters
