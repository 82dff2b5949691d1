/*
 * Derives a verdict from the state and texts an operation holds, and builds the wording shown for
 * it. verdictShown alone decides, with the worst finding tested first, and the other functions
 * build on its answer. Nothing is cached, so a changed operation gives a new answer at the next
 * call.
 */
#include "model/OperationVerdict.h"

#include "model/Paths.h"

VerdictShown verdictShown(const Paths& path)
{
    // Tested before the texts, so an operation in another state is NotMade even if it holds a
    // collision text.
    if (path.getPathState() != PathState::Success)
        return VerdictShown::NotMade;
    if (!path.getPartCollision().isEmpty())
        return VerdictShown::Red;
    if (!path.getLeftStanding().isEmpty() || !path.getVerdictLeft().isEmpty())
        return VerdictShown::Named;
    return VerdictShown::Green;
}

bool copperStaysJoined(const Paths& path)
{
    // The joined flag counts only together with a collision text, which is what makes the verdict
    // red.
    return verdictShown(path) == VerdictShown::Red && path.getCopperJoined();
}

namespace {

// The card's own note of what its cutters cannot enter, then what the
// replay found left.
QString standing(const Paths& path)
{
    QStringList parts;
    for (const QString& text : {path.getLeftStanding(), path.getVerdictLeft()})
        if (!text.isEmpty())
            parts << text;
    return parts.join(QLatin1Char('\n'));
}

} // namespace

QString verdictSentence(const Paths& path)
{
    switch (verdictShown(path)) {
    case VerdictShown::Red: {
        // What it leaves standing is said too: both are the part's.
        const QString left = standing(path);
        // Collision text "A", card note "B" and replay text "C" come out as three lines in that
        // order; without B and C there is no trailing line break.
        return left.isEmpty() ? path.getPartCollision()
                              : path.getPartCollision() + QLatin1Char('\n') + left;
    }
    case VerdictShown::Named:
        return standing(path);
    case VerdictShown::Green:
        return path.getVerdictNote();
    case VerdictShown::NotMade:
        break;
    }
    return QString();
}

QStringList verdictFindings(const QList<Paths*>& paths)
{
    QStringList lines;
    for (const Paths* path : paths) {
        if (!path)
            continue;
        const VerdictShown shown = verdictShown(*path);
        // A sentence can hold line breaks, so one entry stands for one operation, not for one line
        // of text.
        if (shown == VerdictShown::Red || shown == VerdictShown::Named)
            lines << path->getPathName() + QStringLiteral(": ") + verdictSentence(*path);
    }
    return lines;
}
