#pragma once
// The commands the Gerber reader reads but does not apply: aperture
// blocks, incremental coordinates, axis swaps and the transformations of
// the image (IR, MI, SF, OF) and of objects (LM, LR, LS). Written with
// their neutral values they change nothing and are read past; with any
// other value the artwork would be drawn other than the file means, so
// the file is refused with the reason instead.

#include <string>

namespace gerber {

// Throws std::runtime_error naming the command when `command` (one command
// text of a block, white space removed, without its "*") asks for one of
// those with an effect.
void refuseUnappliedCommand(const std::string& command);

// Throws std::runtime_error when a draw outside a region uses the macro
// aperture `dCode`: a macro has no stroke width, and only circles,
// rectangles, obrounds and polygons draw tracks.
void refuseMacroDraw(int dCode);

} // namespace gerber
