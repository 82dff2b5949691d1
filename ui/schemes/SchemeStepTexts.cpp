/*
 * Maps a page's configuration to the texts and picture it shows and to the prefix of its card
 * titles. Both functions switch on the path type and use the finishing flag for Relief3D and
 * Pocket3D; schemeStepTexts also looks at the scheme type for Contour3D. The wording passes
 * through stepText at each call, so a result follows the translators installed at that moment and
 * has to be asked for again after a language change. A new path type needs a case in both
 * functions, otherwise it gets the defaults.
 */
#include "ui/schemes/SchemeStepTexts.h"

#include <QCoreApplication>

namespace {

// The lookup goes by the context name and the exact source text. Changing a literal, even by a
// comma, cuts it off from its translation, and Qt then returns the English source text.
QString stepText(const char* text)
{
    return QCoreApplication::translate("SchemeStepWidget", text);
}

} // namespace

SchemeStepTexts schemeStepTexts(const SchemeStepConfig& config)
{
    // The braced values below are positional: heading, label for adding a path, picture,
    // description. Paths that begin with ":/" name entries in Qt's resource system, not files on
    // disk.
    const bool finishing = config.finishing;
    switch (config.pathType) {
    case PathType::Pocket2D:
        // Adjacent literals are joined before the call, so the description is looked up as one
        // string. The space at the end of each piece belongs to that string and keeps the words
        // apart.
        return {stepText("Create Pockets"), stepText("Add Pocket Path"),
                ":/images/PathImage/2D_Pocket.png",
                stepText(
                    "Machine the interior areas of selected closed shapes. You can create multiple "
                    "pocket toolpaths and assign different tools, cutting depths, and other "
                    "parameters to each shape.")};
    case PathType::Contour2D:
        return {
            stepText("Create Contours"), stepText("Add Contour Path"),
            ":/images/PathImage/2D_Contour.png",
            stepText("Machine along the contours of selected shapes. You can create multiple "
                     "contour toolpaths and configure the tool, cutting depth, and other machining "
                     "parameters for each shape.")};
    case PathType::Drill2D:
        return {
            stepText("Create Holes"), stepText("Add Hole Path"),
            ":/images/PathImage/2D_Drilling.png",
            stepText("Drill selected circular features. You can create multiple drilling toolpaths "
                     "and configure the tool, hole depth, and other machining parameters for each "
                     "hole.")};
    case PathType::LaserImage:
        return {stepText("Create Laser Image"), stepText("Add Laser Image Path"),
                ":/images/PathImage/Laser_Image.png",
                stepText("Select one or more images to automatically generate laser engraving "
                         "toolpaths.")};
    case PathType::LaserVector:
        return {stepText("Create Laser Vector"), stepText("Add Laser Vector Path"),
                ":/images/PathImage/Laser_Vector.png",
                stepText("Select one or more vector shapes to automatically generate laser vector "
                         "toolpaths.")};
    case PathType::Relief3D:
        // The two relief stages differ in their texts only and share one picture.
        if (finishing)
            return {
                stepText("Create Finishing"), stepText("Add Finishing Path"),
                ":/images/PathImage/3D_Relief.png",
                stepText("Select one or more 3D relief models to automatically generate finishing "
                         "toolpaths.")};
        return {stepText("Create Roughing"), stepText("Add Roughing Path"),
                ":/images/PathImage/3D_Relief.png",
                stepText("Select one or more 3D relief models to automatically generate roughing "
                         "toolpaths.")};
    case PathType::Pocket3D:
        // Here the stages differ in the picture too.
        if (finishing)
            return {
                stepText("3D Finishing"), stepText("Add 3D Finishing Path"),
                ":/images/PathImage/3D_PocketFinishing.png",
                stepText("Select one or more 3D slopes/curves surfaces to generate 3D finishing "
                         "toolpaths and improve the surface quality of slopes and curved "
                         "surfaces.")};
        return {stepText("3D Roughing"), stepText("Add 3D Roughing Path"),
                ":/images/PathImage/3D_PocketRough.png",
                stepText(
                    "Select one or more 3D bodies to generate 3D roughing toolpaths, leaving stock "
                    "on sloped and curved surfaces for finishing.")};
    case PathType::Contour3D:
        // Both 3D contour pages use the same heading and add label as the 2D contour page. They
        // share the context, so one translation serves all three; only the picture and the
        // description tell the pages apart.
        if (config.schemeType == SchemeType::Relief3D)
            return {stepText("Create Contours"), stepText("Add Contour Path"),
                    ":/images/PathImage/3D_ReliefContour.png",
                    stepText("Select one or more 3D relief models to automatically generate outer "
                             "contour cutting toolpaths.")};
        return {stepText("Create Contours"), stepText("Add Contour Path"),
                ":/images/PathImage/3D_Contour.png",
                stepText("Select one or more 3D bodies to automatically generate outer contour "
                         "toolpaths.")};
    case PathType::Thread2D:
        return {stepText("Create Threads"), stepText("Add Thread Path"),
                ":/images/PathImage/2D_Thread.png",
                stepText("Machine threads on selected circular features, with the option to create "
                         "pilot holes beforehand. You can create multiple thread toolpaths and "
                         "configure the thread specifications, tools for each one.")};
    case PathType::Drill3D:
        // The 3.2 mm limit is plain wording, tied to no constant here. If the limit applied in
        // later steps changes, this text and its translations have to be changed by hand.
        return {
            stepText("Create Holes"), stepText("Add Hole Path"),
            ":/images/PathImage/3D_Drilling.png",
            stepText("Select one or more holes to generate drilling toolpaths. Holes smaller than "
                     "3.2 mm in diameter must be machined in this step, as they will be ignored in "
                     "later steps.")};
    case PathType::Thread3D:
        return {
            stepText("Create Threads"), stepText("Add Thread Path"),
            ":/images/PathImage/3D_Thread.png",
            stepText("Select one or more holes for thread milling, with the option to drill pilot "
                     "holes first. You can create multiple thread-milling toolpaths and set the "
                     "thread size, tool, and machining parameters for each.")};
    // The chamfer kinds have a heading and a picture only. Whoever uses the result must cope with
    // null strings for the add label and the description.
    case PathType::Chamfer2D:
        return {stepText("2D Chamfer"), QString(), ":/images/PathImage/2D_Chamfer.png", QString()};
    case PathType::Chamfer3D:
        return {stepText("3D Chamfer"), QString(), ":/images/PathImage/3D_Chamfer.png", QString()};
    // A kind without a case still gets a picture path, the 2D chamfer one, along with three null
    // strings.
    default:
        return {QString(), QString(), ":/images/PathImage/2D_Chamfer.png", QString()};
    }
}

// The closing hyphen is part of the translated text, so a translation has to keep it for the title
// to stay divided from what follows. Prefixes are separate entries from the page headings: a 2D
// pocket page is headed "Create Pockets" while its card prefix is "2D Pocket-".
QString schemeCardTitlePrefix(const SchemeStepConfig& config)
{
    const bool finishing = config.finishing;
    switch (config.pathType) {
    case PathType::Pocket2D:
        return stepText("2D Pocket-");
    case PathType::Contour2D:
        return stepText("2D Contour-");
    case PathType::Drill2D:
        return stepText("2D Drilling-");
    case PathType::LaserImage:
        return stepText("Laser Image-");
    case PathType::LaserVector:
        return stepText("Laser Vector-");
    case PathType::Relief3D:
        // The stage shows in the prefix, so roughing and finishing cards can be told apart by
        // title; the same holds for Pocket3D below.
        return finishing ? stepText("3D Relief Finishing-") : stepText("3D Relief Rough-");
    case PathType::Pocket3D:
        return finishing ? stepText("3D Pocket Finishing-") : stepText("3D Pocket Rough-");
    // The scheme type is not looked at, so contour cards of the relief scheme and of the CNC3D
    // scheme carry the same prefix.
    case PathType::Contour3D:
        return stepText("3D Contour-");
    case PathType::Thread2D:
        return stepText("2D Thread-");
    case PathType::Drill3D:
        return stepText("3D Drill-");
    case PathType::Thread3D:
        return stepText("3D Thread-");
    // Chamfer cards do have a prefix, although schemeStepTexts gives their pages no add label.
    case PathType::Chamfer2D:
        return stepText("2D Chamfer-");
    case PathType::Chamfer3D:
        return stepText("3D Chamfer-");
    default:
        // A null string, so a title built on it consists only of what the caller appends.
        return QString();
    }
}
