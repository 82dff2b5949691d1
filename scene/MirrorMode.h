#pragma once
// The plane a mirrored copy is reflected across: through the centre of the
// node's own bounds, the parent frame's axis plane, or the stock pivot;
// perpendicular to X, Y or Z.

enum MirrorMode : int {
    MirrorSelfX = 0,
    MirrorSelfY = 1,
    MirrorSelfZ = 2,
    MirrorAxisX = 3,
    MirrorAxisY = 4,
    MirrorAxisZ = 5,
    MirrorContentX = 6,
    MirrorContentY = 7,
    MirrorContentZ = 8,
};
