/*
 * Compares a cutter's shank, flute and stick-out with the machine's collets and a cut depth, and
 * words the reason when one does not suit. refusal tests the collet first and stops there if it
 * fails; otherwise it passes on the answer of shortFlute. The holder and thread mill checks are
 * not part of refusal and must be called on their own. In the functions that return a sentence, an
 * empty text means no objection.
 */
#include "model/CutterReachRule.h"

#include "model/Tool.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Looks the text up under the context "CutterReach"; without a translation Qt returns the English
// text itself.
QString reachText(const char* text)
{
    return QCoreApplication::translate("CutterReach", text);
}

QString millimetres(double value)
{
    // Six significant digits without trailing zeros: 3.175 stays "3.175" and 6.0 becomes "6".
    return QString::number(value, 'g', 6);
}

// Zero, negative, infinite and NaN lengths all count as not given.
bool known(double length)
{
    return std::isfinite(length) && length > 0.0;
}

QString colletList(const QList<double>& collets)
{
    QStringList sizes;
    for (double collet : collets)
        sizes << millimetres(collet);
    return sizes.join(QStringLiteral(", "));
}

} // namespace

namespace cutterreach {

QList<double> offeredCollets()
{
    return {3.0, 3.175, 4.0, 6.0, 6.35};
}

bool fitsCollet(const Tool& tool, const QList<double>& collets)
{
    const double shank = tool.getHandleDiameter();
    if (collets.isEmpty() || !known(shank))
        return true;
    for (double collet : collets)
        if (std::fabs(collet - shank) < 1e-6)
            return true;
    return false;
}

QString shortFlute(const Tool& tool, double depth, const QString& place)
{
    const double flute = tool.getFluteLength();
    // For a depth of 10 mm a flute of 9.996 mm passes and one of 9.99 mm is refused. The finite
    // test comes first because a NaN depth would fail the comparison and end in a refusal.
    if (!std::isfinite(depth) || !known(flute) || flute >= depth - kTolerance)
        return QString();
    // One arg call with all three values fills the markers in a single pass, so a "%3" inside a
    // tool name is not replaced.
    const QString finding =
        reachText("Flute is shorter than the cut depth: the cut depth is %1 mm; the flute of "
                  "\"%2\" is %3 mm, so its shank would go into the material. Choose a cutter "
                  "whose flute reaches %1 mm, on the card or from the library. Add a cutter "
                  "that reaches the depth if there is none.")
            .arg(QString::number(depth, 'f', 3), tool.getToolName(), millimetres(flute));
    if (place.isEmpty())
        return finding;
    // The place goes in the first clause, the sentence otherwise unchanged.
    QString named = finding;
    const QString clause = reachText("Flute is shorter than the cut depth");
    // Overwrites as many leading characters as the clause has, without comparing them, so a
    // translation of the whole sentence must begin with exactly the translation of this clause.
    return named.replace(0, clause.size(), reachText("%1 in %2").arg(clause, place));
}

QString shortBelowHolder(const Tool& tool, double depth)
{
    const double standing = tool.getStickoutLength();
    if (!std::isfinite(depth) || !known(standing) || standing >= depth - kTolerance)
        return QString();
    return reachText("Cutter stands out of its holder less than the cut depth: the cut goes %1 "
                     "mm into the bar; \"%2\" stands out %3 mm, so its holder would meet the "
                     "bar. Choose a cutter that stands out at least %1 mm, on the card or from "
                     "the library.")
        .arg(QString::number(depth, 'f', 3), tool.getToolName(), millimetres(standing));
}

double threadMillReach(const Tool& tool)
{
    return known(tool.getStickoutLength()) ? tool.getStickoutLength() : tool.getFluteLength();
}

bool threadMillReaches(const Tool& tool, double depth)
{
    const double reach = threadMillReach(tool);
    // A depth of 0 or less also counts as reached, since there is no thread to go down.
    return !std::isfinite(depth) || !(depth > 0.0) || !known(reach) || reach >= depth - kTolerance;
}

QString refusal(const Tool& tool, double depth, const QList<double>& collets)
{
    if (!fitsCollet(tool, collets)) {
        // The set-up's remedy only where it offers that collet: a size it
        // has no box for cannot be ticked.
        const double shank = tool.getHandleDiameter();
        // With only 3.175 mm collets, a 4 mm shank gets the advice to tick 4 mm, while a 5 mm
        // shank, which is not offered, gets the list of offered sizes instead.
        const QList<double> offered = offeredCollets();
        const bool tickable = std::any_of(offered.begin(), offered.end(), [shank](double size) {
            return std::fabs(size - shank) < 1e-6;
        });
        if (tickable)
            return reachText("Shank does not fit a collet: the shank of \"%1\" is %2 mm and the "
                             "machine's collets hold %3 mm. Choose a cutter whose shank fits, or "
                             "tick a %2 mm Spindle Collet Diameter in the project settings.")
                .arg(tool.getToolName(), millimetres(shank), colletList(collets));
        return reachText("Shank does not fit a collet: the shank of \"%1\" is %2 mm and the "
                         "machine's collets hold %3 mm; no Spindle Collet Diameter the project "
                         "settings offer (%4 mm) holds it. Choose a cutter whose shank fits one "
                         "of them.")
            .arg(tool.getToolName(), millimetres(shank), colletList(collets), colletList(offered));
    }
    return shortFlute(tool, depth);
}

} // namespace cutterreach
