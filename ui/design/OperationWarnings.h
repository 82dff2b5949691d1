#pragma once
// The messages a generation's result code stands for, per family of
// operation kinds. The same code means different things to different
// generators, so each family has its own table; codes a family does not
// know show nothing.

enum class WarningFamily {
    Contour2D,
    Pocket2D,
    Chamfer2D,
    Thread2D,
    LaserVector,
    Relief3D, // also the rotary relief and the tangential knife
    Pocket3D,
    Contour3D,
    Chamfer3D,
    Thread3D,
};

// Why an operation without a chosen cutter is not generated (translation
// context "CutterPathDesignArea", untranslated): the card, the page and the
// guided run say the same.
const char* noCutterText();

// Why a made toolpath whose program holds no cutting move (rapids alone)
// is no success, on a card and in the guided run alike (translation
// context "CutterPathDesignArea", untranslated).
const char* noCuttingMoveText();

// Why a 3D drill or thread has no hole to work on, and how holes are
// chosen: from above a hole shows no wall, so the text names what can be
// clicked (translation context "CutterPathDesignArea", untranslated).
const char* noHoleChosenText();

// Why a 3D chamfer that cut nothing has no toolpath, and what to do
// (translation context "CutterPathDesignArea", untranslated).
const char* noChamferCutText();
// A chamfer along chosen contours whose Chamfer Depth is 0.
const char* noChamferDepthText();
// A 3D chamfer run with no face and no contour chosen.
const char* noChamferChosenText();

// The untranslated text (translation context "CutterPathDesignArea") for
// the code, or null when the family shows nothing for it (0 included).
const char* operationWarningText(WarningFamily family, int code);
