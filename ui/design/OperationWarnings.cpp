/*
 * Turns a failure code of an operation kind into the English message for it. operationWarningText
 * picks the table of the family and lookUp searches it by code, giving null when the table has no
 * such entry. The remaining functions hand out fixed messages for outcomes asked for by name
 * instead of by code. Every text is an untranslated literal, marked for the CutterPathDesignArea
 * context, so the caller has to translate it in that context before showing it.
 */
#include "ui/design/OperationWarnings.h"

#include <QtGlobal>

namespace {

// One row of a table. The text points at a string literal, so it lives as long as the program and
// is never freed.
struct CodeText
{
    int code;
    const char* text;
};

// Texts shared by several tables; each table's own wording stays in it,
// since the small differences between kinds are what the user reads.
constexpr const char* kRamping =
    QT_TRANSLATE_NOOP("CutterPathDesignArea",
                      "The ramping parameters are not set correctly and the tool path cannot be "
                      "generated. Please modify them and then calculate again!");
// QT_TRANSLATE_NOOP only marks the literal for extraction and returns it unchanged. The literal is
// also the key of its translation, so even a small change of wording here loses the existing
// translations until they are updated.
constexpr const char* kOpenContour = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "There is a non-closed graphic in the selected graphic, and the "
                            "vector contour tool path cannot be generated!");
// Differs from the contour text in naming area clearing. The tables that use it for -2 are the
// ones that use the cutting-path text for -1, so the two go together.
constexpr const char* kOpenArea = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "There is a non-closed graphic in the selected graphic, and the area "
                            "clearing tool path cannot be generated!");
constexpr const char* kIntersectContour = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "the shapes intersect and cannot generate contour path!");
constexpr const char* kIntersectCutting = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "the shapes intersect and cannot generate a cutting path!");
constexpr const char* kToolCombination =
    QT_TRANSLATE_NOOP("CutterPathDesignArea", "Tool path calculation failed. Please adjust the "
                                              "tool combination and recalculate.");
// Sits at -5 in each table that has it, but -5 is not free for this meaning elsewhere: the 2D
// pocket and 3D relief tables use it for the tool combination.
constexpr const char* kNoTool = QT_TRANSLATE_NOOP("CutterPathDesignArea", "no tool selected");
constexpr const char* kNoGraphics =
    QT_TRANSLATE_NOOP("CutterPathDesignArea", "no graphics are selected");
constexpr const char* kNoContour = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "no contour be selected. please generate contour at first.");
// Used twice: as code -6 of the 3D thread table and through noHoleChosenText, so an edit here
// changes both messages.
constexpr const char* kNoHoleChosen = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea",
    "No hole has been chosen. Click \"Select\" on the operation's card in the list, then the "
    "holes in the view: a hole's wall, a blind hole's floor, or (from above) into a "
    "through-hole.");
// This text and the next two are in no table. They are reached only through their own functions,
// and tell apart three outcomes: faces without an edge to cut, contours with a depth of 0, and
// nothing chosen at all.
constexpr const char* kNoChamferCut =
    QT_TRANSLATE_NOOP("CutterPathDesignArea",
                      "The chosen faces gave no chamfer edge to cut, so no toolpath was made.");
constexpr const char* kNoChamferDepth = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea",
    "The chamfer along the chosen contours is 0 deep, so no toolpath was made. Type its "
    "Chamfer Depth on the operation's card.");
constexpr const char* kNoChamferChosen = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea",
    "Nothing is chosen to chamfer, so no toolpath was made. Press Select on the operation's "
    "card, then Select Faces, and click the chamfer faces (or the faces whose edges are to be "
    "chamfered).");
// Its code depends on the family: -7 for the 2D chamfer, -4 for the 3D one.
constexpr const char* kWrongToolType =
    QT_TRANSLATE_NOOP("CutterPathDesignArea", "Incorrect tool type!");
constexpr const char* kThreadPreDrill = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "The thread diameter is less than the pre-drill diameter.");
constexpr const char* kScrewdriver = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "The selected screwdriver diameter is large than the pre-drill "
                            "diameter.");
constexpr const char* kStartBelowEnd = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "The selected surface is wrong, start depth large than end depth.");
constexpr const char* kOffsetWrong = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea", "The offset setting is incorrect.Please adjust and try again.");

// Unlike kNoTool, this is about an operation whose cutter is set to "None", and it is not tied to
// a code.
constexpr const char* kNoCutter = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea",
    "This operation has no cutter (\"None\"), so it has no toolpath. Choose a cutter for it, "
    "then generate it.");

// For an operation that has its cutter and objects but ends up with nothing to cut.
constexpr const char* kNoCuttingMove = QT_TRANSLATE_NOOP(
    "CutterPathDesignArea",
    "This operation makes no cutting move: its cutter finds nothing it can cut in what was "
    "chosen (an opening narrower than the cutter, say). Choose a smaller cutter or other "
    "objects, or delete the operation.");

// In all the tables -1 stands for intersecting shapes and -2 for an open outline, and -3, where
// present, for ramping. Codes below that have their meaning per table, so a code says nothing
// without its family.
const CodeText kContour2D[] = {
    {-3, kRamping},
    {-2, kOpenContour},
    {-1, kIntersectContour},
};

// Has no -4, so that code gives null. The -1 text is spelled out here because its capital letter
// makes it a different string from kIntersectContour.
const CodeText kPocket2D[] = {
    {-5, kToolCombination},
    {-3, kRamping},
    {-2, kOpenContour},
    {-1, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "The shapes intersect and cannot generate contour path!")},
};

// The -4 here means no graphics, while in the 3D chamfer table -4 is the wrong tool type; rows
// can't be copied between the two by number.
const CodeText kChamfer2D[] = {
    {-7, kWrongToolType},
    {-6, QT_TRANSLATE_NOOP("CutterPathDesignArea", "No valid 2D meshes are selected")},
    {-5, kNoTool},
    {-4, kNoGraphics},
    {-3, kRamping},
    {-2, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "There is a non-closed graphic in the selected graphic, and the "
                           "vector Chamfer2D tool path cannot be generated!")},
    {-1, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "the shapes intersect and cannot generate Chamfer2D path!")},
};

// The codes -3 and -10 have no row and give null. From -11 down the numbers don't all match the 3D
// thread table: the wrong offset is -13 here and -14 there.
const CodeText kThread2D[] = {
    {-13, kOffsetWrong},
    {-12, kStartBelowEnd},
    {-11, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                            "The selected circle radius is larger than the thread size.")},
    {-9, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "The selected circle radius is less than the tool size.")},
    {-8, kThreadPreDrill},
    {-7, kScrewdriver},
    {-6, QT_TRANSLATE_NOOP("CutterPathDesignArea", "No valid 2D holes are selected")},
    {-5, kNoTool},
    {-4, kNoGraphics},
    {-2, kOpenArea},
    {-1, kIntersectCutting},
};

const CodeText kLaserVector[] = {
    {-2, kOpenArea},
    {-1, kIntersectCutting},
};

// The codes -6 to -9 separate cases that look alike to the user. With -6 the cutter fits nowhere
// in the outline; with -7 and -8 it fits, but nothing lies deep enough for the roughing or for any
// carving; with -9 there is depth, but only in places too narrow for the cutter. For example, a
// model 0.3 below the top with a roughing allowance of 0.5 matches the -7 text. There is no row
// for -4.
const CodeText kRelief3D[] = {
    {-9, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "No roughing toolpath was made: the model lies deeper under the "
                           "stock's top than the roughing's allowance, but only where the cutter "
                           "is too wide to reach down (a ledge, or a gap between higher parts of "
                           "the model, narrower than the cutter), so every pass stays on the "
                           "top. Choose a narrower roughing cutter, or leave the roughing out, "
                           "then calculate again.")},
    {-8, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "No toolpath was made: the cutter fits the model's outline, but no "
                           "part of the model, with its allowance, lies below the stock's top "
                           "and the start depth, so there is nothing to carve. Check the "
                           "model's place in the stock, then calculate again.")},
    {-7, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "No roughing toolpath was made: the cutter fits the model's outline, "
                           "but the model lies nowhere deeper under the stock's top (and the "
                           "start depth) than the roughing's allowance, so there is no stock to "
                           "remove. The finishing carves a part this flush with the top: leave "
                           "the roughing out, or use a taller stock, then calculate again.")},
    {-6, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "No toolpath was made: seen from above, the model leaves no region "
                           "the cutter fits in. Check the model's size (a part drawn in inches "
                           "comes in 25.4 times too small) and its place in the stock, then "
                           "calculate again.")},
    {-5, kToolCombination},
    {-3, kRamping},
    {-2, kOpenArea},
    {-1, kIntersectCutting},
};

// The codes -4 to -6 have no row. The last three follow the pocket's own conditions: -7 when the
// faces give no region, -8 when there are regions but no pass fits, -9 when the floor is too high
// to leave anything to clear.
const CodeText kPocket3D[] = {
    {-9, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "The pocket's floor lies above its start depth or above the stock's "
                           "top face, so there is nothing to clear. Place the model in the stock "
                           "or set a lower start depth, then calculate again.")},
    {-8, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "No pass fits in the pocket's regions inside the stock: the cutter may "
                           "be too large for them. Choose a smaller cutter or other faces, then "
                           "calculate again.")},
    {-7, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "The chosen faces give no region to clear. Choose the pocket's faces or "
                           "its model again, then calculate again.")},
    {-3, kRamping},
    {-2, kOpenContour},
    {-1, kIntersectContour},
};

// Its -4 wording differs from kNoGraphics, so it is a separate string to translate.
const CodeText kContour3D[] = {
    {-7, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "Invalid selection: Start depth must be less than end depth.")},
    {-6, kNoContour},
    {-5, kNoTool},
    {-4, QT_TRANSLATE_NOOP("CutterPathDesignArea", "no graphics selected")},
    {-3, kRamping},
    {-2, kOpenContour},
    {-1, kIntersectContour},
};

const CodeText kChamfer3D[] = {
    {-6, kNoContour},
    {-5, kNoTool},
    {-4, kWrongToolType},
    {-3, kRamping},
    {-2, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "There is a non-closed graphic in the selected graphic, and the "
                           "vector Chamfer3D tool path cannot be generated!")},
    {-1, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                           "the shapes intersect and cannot generate Chamfer3D path!")},
};

// Only -3 is missing between -1 and -14. The -13 row exists for surfaces that aren't cylindrical
// walls, which is why the wrong offset moves on to -14.
const CodeText kThread3D[] = {
    {-14, kOffsetWrong},
    {-13, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                            "The selected surface is wrong, please select cylindrical sidewall")},
    {-12, kStartBelowEnd},
    {-11, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                            "The selected surface radius is larger than the thread size.")},
    {-10, QT_TRANSLATE_NOOP("CutterPathDesignArea",
                            "The selected surface radius is less than the tool size.")},
    {-9,
     QT_TRANSLATE_NOOP("CutterPathDesignArea", "The selected surface is less than the tool size.")},
    {-8, kThreadPreDrill},
    {-7, kScrewdriver},
    {-6, kNoHoleChosen},
    {-5, kNoTool},
    {-4, kNoGraphics},
    {-2, kOpenArea},
    {-1, kIntersectCutting},
};

// Takes the array by reference so that N comes from the table itself, and a new row needs no count
// changed. The first match wins, so a second row with the same code would never be shown. The
// order of rows does not matter otherwise.
template <size_t N> const char* lookUp(const CodeText (&table)[N], int code)
{
    for (const CodeText& entry : table)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

} // namespace

// The caller must be ready for null, which means that the family has no text for the code. For
// example, Thread3D with -6 gives the text about choosing a hole, while Thread2D with -3 runs
// through its table without a match and gives null. Code 0 is in no table either.
const char* operationWarningText(WarningFamily family, int code)
{
    // Has no default, so compilers that check enum switches can point out a family added without a
    // table.
    switch (family) {
    case WarningFamily::Contour2D:
        return lookUp(kContour2D, code);
    case WarningFamily::Pocket2D:
        return lookUp(kPocket2D, code);
    case WarningFamily::Chamfer2D:
        return lookUp(kChamfer2D, code);
    case WarningFamily::Thread2D:
        return lookUp(kThread2D, code);
    case WarningFamily::LaserVector:
        return lookUp(kLaserVector, code);
    case WarningFamily::Relief3D:
        return lookUp(kRelief3D, code);
    case WarningFamily::Pocket3D:
        return lookUp(kPocket3D, code);
    case WarningFamily::Contour3D:
        return lookUp(kContour3D, code);
    case WarningFamily::Chamfer3D:
        return lookUp(kChamfer3D, code);
    case WarningFamily::Thread3D:
        return lookUp(kThread3D, code);
    }
    // Reached only by a value that none of the cases names.
    return nullptr;
}

// Like the functions below, returns the English source text, never null, and the pointer stays
// valid for the whole run.
const char* noCutterText()
{
    return kNoCutter;
}

const char* noCuttingMoveText()
{
    return kNoCuttingMove;
}

const char* noHoleChosenText()
{
    return kNoHoleChosen;
}

const char* noChamferCutText()
{
    return kNoChamferCut;
}

const char* noChamferDepthText()
{
    return kNoChamferDepth;
}

// For an empty choice; when faces were chosen but gave no edge, noChamferCutText has the fitting
// words.
const char* noChamferChosenText()
{
    return kNoChamferChosen;
}
