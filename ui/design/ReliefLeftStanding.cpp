/*
 * Asks for the gaps narrower than the finest cutter of the relief, words the finding as one
 * sentence, and both keeps that sentence on the path and returns it.
 */
#include "ui/design/ReliefLeftStanding.h"

#include "model/Paths.h"
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/ReliefCutDepth.h"

QString noteReliefLeftStanding(Interaction* facade, Paths& path)
{
    Application* app = facade ? facade->getApp() : nullptr;
    const std::optional<StandingGaps> gaps = reliefGapsNarrowerThanItsCutters(
        facade ? facade->getScene() : nullptr, app ? app->reliefGenerator.get() : nullptr, path);
    const QString text =
        gaps ? CutterPathDesignArea::tr(
                   "Gaps narrower than %1 mm (tooth spaces, narrow notches or holes) are left "
                   "standing: \"%2\", the finest cutter of this relief, goes into them only as "
                   "far as it fits. Choose a finer cutter to cut them.")
                   .arg(QString::number(gaps->width, 'f', 3), gaps->cutter)
             : QString();
    // Stored even when empty, so a run that finds no such gap clears the sentence of an earlier
    // one.
    path.setLeftStanding(text);
    return text;
}
