/*
 * Turns a page's configuration into the card widget for its kind and answers questions about that
 * page's limits and cutters. The path type decides first; the finishing flag and the scheme type
 * then split the kinds that serve more than one page. The pages named by schemePageUsesReliefCards
 * must stay the ones for which createSchemeCard makes a BasePathItemWgt, because saving and
 * restoring a page cast its cards to that same class.
 */
#include "ui/schemes/SchemeStepCards.h"

#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/Chamfer2DSchemeItemWgt.h"
#include "ui/schemes/cards/Chamfer3DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"
#include "ui/schemes/cards/LaserImageSchemeItemWgt.h"
#include "ui/schemes/cards/LaserVectorSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include "project/ProjectManager.h"
#include "recommend/strategies/ReliefFinishingChoice.h"

SchemeItemCardBase* createSchemeCard(const SchemeStepConfig& config, const QString& title,
                                     const std::vector<std::string>& ids, int count,
                                     Interaction* facade, QWidget* parent)
{
    // Empty starting values. A card built with `none` and a count of 0 starts without objects even
    // when the page has a selection; the others get `ids` and `count` as passed.
    const std::vector<std::string> none;
    const QList<Tool> noTools;
    const QString noCutter;
    switch (config.pathType) {
    case PathType::Pocket2D:
        return new Pocket2DSchemeItemWgt(title, count, ids, noTools, facade, parent);
    case PathType::Contour2D:
        return new Contour2DSchemeItemWgt(title, count, ids, noTools, facade, parent);
    case PathType::Drill2D:
        return new Drill2DSchemeItemWgt(title, count, ids, noTools, facade, parent);
    case PathType::LaserImage:
        return new LaserImageSchemeItemWgt(title, count, ids, facade, parent);
    case PathType::LaserVector:
        return new LaserVectorSchemeItemWgt(title, count, ids, facade, parent);
    case PathType::Relief3D:
        return new BasePathItemWgt(title, count, ids, noTools, facade, parent);
    case PathType::Pocket3D:
        // Finishing starts without objects, while roughing below takes the page's selection.
        if (config.finishing)
            return new Pocket3DSchemeItemWgt(title, 0, none, noCutter, facade, parent);
        return new Pocket3DSchemeItemWgt(title, count, ids, noCutter, facade, parent);
    case PathType::Contour3D:
        // The contour page of the relief scheme gets the generic card and the selection. Under
        // another scheme the same path type gets its own card, which starts empty.
        if (config.schemeType == SchemeType::Relief3D)
            return new BasePathItemWgt(title, count, ids, noTools, facade, parent);
        return new Contour3DSchemeItemWgt(title, 0, none, noCutter, facade, parent);
    case PathType::Thread2D:
        return new Thread2DSchemeItemWgt(title, count, ids, noTools, facade, parent);
    case PathType::Drill3D:
        return new Drill3DSchemeItemWgt(title, 0, none, noCutter, facade, parent);
    case PathType::Thread3D:
        return new Thread3DSchemeItemWgt(title, 0, none, noCutter, noCutter, facade, parent);
    case PathType::Chamfer2D:
        return new Chamfer2DSchemeItemWgt(title, count, ids, noTools, facade, parent);
    case PathType::Chamfer3D:
        return new Chamfer3DSchemeItemWgt(title, 0, none, noCutter, facade, parent);
    default:
        return nullptr;
    }
}

bool schemePageHoldsOneCard(const SchemeStepConfig& config)
{
    // The finishing test applies to both kinds, so a finishing page of Relief3D or Pocket3D is not
    // limited to one card.
    return (config.pathType == PathType::Relief3D || config.pathType == PathType::Pocket3D) &&
           !config.finishing;
}

bool schemePageUsesReliefCards(const SchemeStepConfig& config)
{
    // Contour3D gives true under SchemeType::Relief3D and false under SchemeType::CNC3D; Relief3D
    // gives true for either stage.
    return config.pathType == PathType::Relief3D ||
           (config.pathType == PathType::Contour3D && config.schemeType == SchemeType::Relief3D);
}

QList<RecommendedToolResult> schemeFinishingRecommendations()
{
    // Reads the project at the time of the call, so a caller that keeps the list does not see
    // later changes to the project.
    return relieffinishing::usableRecommendations(
        ProjectManager::getInstance().getProjectInfo().lstClamDiameter);
}
