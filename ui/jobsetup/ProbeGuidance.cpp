/*
 * Builds, from a card number, the captions, animation paths and caption windows shown for one
 * probing position. probeGuidanceForPosition picks one of four builders by card, and the builder
 * fills a fresh ProbeGuidance by value, so calls share nothing. Texts are translated while the
 * value is built, so one made before a language change keeps the old language. The last two
 * functions are the timing rules: which caption a clock reading shows, and how much a frame adds
 * to that clock.
 */
#include "ui/jobsetup/ProbeGuidance.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// These are free functions, so the translation context is passed by name. It has to equal the
// context in the QT_TRANSLATE_NOOP marks below, or the lookup finds nothing and the English source
// comes back.
QString guidanceText(const char* text)
{
    return QCoreApplication::translate("Probe3DTaskManager", text);
}

QString guidanceImage(const QString& name)
{
    return QStringLiteral(":/images/ControlImage/") + name;
}

// QT_TRANSLATE_NOOP only marks the literal and leaves it untranslated. These constants are
// initialised before a translator can be installed, so the lookup waits until guidanceText runs.
const char* const kBossPreparation = QT_TRANSLATE_NOOP(
    "Probe3DTaskManager", "Move the probe above the red dot, about 5mm above the boss surface and "
                          "about 5mm from the corner to be probed.");
const char* const kPocketCentrePreparation = QT_TRANSLATE_NOOP(
    "Probe3DTaskManager", "Probe is centered in the pocket, at least 2 mm below the pocket edge.");
const char* const kCentreTop =
    QT_TRANSLATE_NOOP("Probe3DTaskManager", "Probe the top surface to set Z height");
// The minus is U+2212, not the ASCII hyphen, and is part of the lookup key: swapping it loses the
// translation.
const char* const kCentreX = QT_TRANSLATE_NOOP(
    "Probe3DTaskManager",
    "Move the set distance along X\u2212 and X+, lower by the set distance, and probe both edges.");
const char* const kCentreY = QT_TRANSLATE_NOOP(
    "Probe3DTaskManager",
    "Move the set distance along Y\u2212 and Y+, lower by the set distance, and probe both edges.");
const char* const kPocketX = QT_TRANSLATE_NOOP(
    "Probe3DTaskManager", "Move the set distance along X\u2212 and X+,probe both edges.");
const char* const kPocketY = QT_TRANSLATE_NOOP(
    "Probe3DTaskManager", "Move the set distance along Y\u2212 and Y+,probe both edges.");

ProbeGuidance guidanceBossCorner(const QString& corner)
{
    ProbeGuidance g;
    g.preparationCaption = guidanceText(kBossPreparation);
    g.preparationAnimation =
        guidanceImage(QStringLiteral("Probe3D_FindBossCorner%1.gif").arg(corner));
    g.sequenceAnimation =
        guidanceImage(QStringLiteral("Probe3D_FindBossCorner%1Sequence.gif").arg(corner));
    g.sequenceCaptions
        << guidanceText("Probe the top of the boss to set Z height")
        << guidanceText(
               "Move out along X by the set distance, lower to the set depth, then probe the edge")
        << guidanceText(
               "Reset position, move out along Y by the set distance, lower to the set depth, "
               "then probe the edge");
    // Windows pair with captions by index, so the two lists must keep the same length and order.
    // Each window starts where the last one ends: at 2500 the second caption takes over, and from
    // 12000 on none shows.
    g.captionWindows = {{0, 2500}, {2500, 6520}, {6520, 12000}};
    return g;
}

ProbeGuidance guidancePocketCorner(const QString& corner)
{
    ProbeGuidance g;
    g.preparationCaption = guidanceText(
        "Move the probe above the red dot, about 5mm above the workpiece surface. The red dot "
        "is located near the inner corner to be probed, keeping a safe distance from the "
        "pocket edge.");
    g.preparationAnimation =
        guidanceImage(QStringLiteral("Probe3D_FindPocketCorner%1.gif").arg(corner));
    g.sequenceAnimation =
        guidanceImage(QStringLiteral("Probe3D_FindPocketCorner%1Sequence.gif").arg(corner));
    g.sequenceCaptions << guidanceText("Probe the top of the pocket to set Z height.")
                       << guidanceText(
                              "Move along the X and Y axes by the set offsets, lower to the set "
                              "probing depth, and probe both edges.");
    g.captionWindows = {{0, 2500}, {2500, 9530}};
    return g;
}

// X, Y and XY share one preparation caption and animation; only the sequence differs. A value
// other than X or Y takes the two-axis captions, while the file name still carries the value as
// given.
ProbeGuidance guidanceBossCentre(const char* axes)
{
    ProbeGuidance g;
    g.preparationCaption = guidanceText(kBossPreparation);
    g.preparationAnimation = guidanceImage(QStringLiteral("Probe3D_FindBossCenter.gif"));
    g.sequenceAnimation = guidanceImage(
        QStringLiteral("Probe3D_FindBossCenter%1Sequence.gif").arg(QLatin1String(axes)));
    const QString which = QLatin1String(axes);
    g.sequenceCaptions << guidanceText(kCentreTop);
    if (which == QLatin1String("X")) {
        g.sequenceCaptions << guidanceText(kCentreX);
        g.captionWindows = {{0, 2500}, {2500, 12530}};
    } else if (which == QLatin1String("Y")) {
        g.sequenceCaptions << guidanceText(kCentreY);
        g.captionWindows = {{0, 2500}, {2500, 11660}};
    } else {
        // The second caption's missing space is the system's own text.
        g.sequenceCaptions << guidanceText(kCentreX)
                           << guidanceText(
                                  "Move the set distance along Y\u2212 and Y+, lower by the set "
                                  "distance,and probe both edges.");
        g.captionWindows = {{0, 2500}, {2500, 12530}, {12530, 20920}};
    }
    return g;
}

// Unlike the boss, a pocket centre has no top-surface step, so the edge caption is at index 0 and
// its window starts at time 0.
ProbeGuidance guidancePocketCentre(const char* axes)
{
    ProbeGuidance g;
    g.preparationCaption = guidanceText(kPocketCentrePreparation);
    g.preparationAnimation = guidanceImage(QStringLiteral("Probe3D_FindPocketCenter.gif"));
    g.sequenceAnimation = guidanceImage(
        QStringLiteral("Probe3D_FindPocketCenter%1Sequence.gif").arg(QLatin1String(axes)));
    const QString which = QLatin1String(axes);
    if (which == QLatin1String("X")) {
        g.sequenceCaptions << guidanceText(kPocketX);
        g.captionWindows = {{0, 7000}};
    } else if (which == QLatin1String("Y")) {
        g.sequenceCaptions << guidanceText(kPocketY);
        g.captionWindows = {{0, 8000}};
    } else {
        g.sequenceCaptions << guidanceText(kPocketX) << guidanceText(kPocketY);
        g.captionWindows = {{0, 6900}, {6900, 15000}};
    }
    return g;
}

} // namespace

// The centre cards run X, Y, XY here, while ProbeRecognitionState::positionCardForKind lists XY
// first. The card numbers tie the two together, so renumbering a card means changing both.
ProbeGuidance probeGuidanceForPosition(int cardId)
{
    switch (cardId) {
    case 7:
        return guidanceBossCorner(QStringLiteral("TopLeft"));
    case 8:
        return guidanceBossCorner(QStringLiteral("TopRight"));
    case 9:
        return guidanceBossCorner(QStringLiteral("BottomLeft"));
    case 10:
        return guidanceBossCorner(QStringLiteral("BottomRight"));
    case 11:
        return guidancePocketCorner(QStringLiteral("TopLeft"));
    case 12:
        return guidancePocketCorner(QStringLiteral("TopRight"));
    case 13:
        return guidancePocketCorner(QStringLiteral("BottomLeft"));
    case 14:
        return guidancePocketCorner(QStringLiteral("BottomRight"));
    case 15:
        return guidanceBossCentre("X");
    case 16:
        return guidanceBossCentre("Y");
    case 17:
        return guidanceBossCentre("XY");
    case 18:
        return guidancePocketCentre("X");
    case 19:
        return guidancePocketCentre("Y");
    case 20:
        return guidancePocketCentre("XY");
    default:
        return {};
    }
}

ProbeGuidance manualToolSettingGuidance()
{
    ProbeGuidance g;
    g.preparationCaption = guidanceText(
        "Place the tool setter at the lower-left corner of the workpiece. Position the probe "
        "inside the tool setter near the corner to be probed, approximately 5 mm from each "
        "edge.");
    g.preparationAnimation =
        guidanceImage(QStringLiteral("Probe3D_ManualToolSetting_BottomLeft.gif"));
    g.sequenceAnimation =
        guidanceImage(QStringLiteral("Probe3D_ManualToolSetting_BottomLeft_Sequence.gif"));
    g.sequenceCaptions << guidanceText(
                              "Probe the bottom surface of the tool setter to determine the "
                              "Z-axis height.")
                       << guidanceText(
                              "Move along the X and Y axes by the specified offset distances, "
                              "then probe the two side edges.");
    g.captionWindows = {{0, 1700}, {1700, 5200}};
    return g;
}

// Ends are exclusive, so abutting windows never both match. With {0, 2500} and {2500, 9530} and
// two captions, 2499 gives 0, 2500 gives 1 and 9530 gives -1. The smaller size bounds the loop, so
// a surplus window cannot return an index past the captions.
int probeCaptionIndexAt(const QVector<QPair<int, int>>& windows, int captionCount, int clockMs)
{
    const int n = std::min(windows.size(), captionCount);
    for (int i = 0; i < n; ++i) {
        if (windows[i].first <= clockMs && clockMs < windows[i].second)
            return i;
    }
    return -1;
}

// The result is at least 20, so each frame moves the clock forward: 20 stays 20, while 19, 0 and
// negative delays become 100.
int probeSequenceFrameDelay(int delayMs)
{
    return delayMs < 20 ? 100 : delayMs;
}
