/*
 * Compares a system's operations with the chosen ones and gives each missing one a single reason.
 */
#include "ui/design/LeftOutOperations.h"

#include "library/ui/CutterInUse.h"
#include "model/Paths.h"
#include "ui/design/CutterPathDesignArea.h"

namespace {

QString whyLeftOut(const Paths& path)
{
    // The first matching reason wins, so the order matters: an operation with a finished toolpath
    // whose cutter was deleted is reported for the cutter, not as "not chosen".
    if (computesNoToolpath(path.getType()))
        return CutterPathDesignArea::tr("this kind is not computed yet");
    const QString lost = CutterInUse::instance().missingFrom(path.getId());
    if (!lost.isEmpty())
        return CutterPathDesignArea::tr("its cutter \"%1\" was deleted from the library").arg(lost);
    switch (path.getPathState()) {
    case PathState::Success:
        return CutterPathDesignArea::tr("not chosen for the job");
    case PathState::Failed:
        return CutterPathDesignArea::tr("its toolpath could not be made");
    default:
        return CutterPathDesignArea::tr("not calculated since it was changed");
    }
}

} // namespace

QStringList leftOutOperations(const QList<Paths*>& whole, const QList<Paths*>& chosen)
{
    QStringList lines;
    // Matching is by pointer, so both lists must hold the same objects; contains takes a non-const
    // pointer, hence the cast.
    for (const Paths* path : whole)
        if (path && !chosen.contains(const_cast<Paths*>(path)))
            lines << QStringLiteral("\"%1\": %2").arg(path->getPathName(), whyLeftOut(*path));
    return lines;
}
