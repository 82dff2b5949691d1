#pragma once
// Makes the scene's typed move, rotation and scale of the selection land in
// the undo history as one TransCommand each. The workspace calls it once.

void installTypedTransformUndo();
