/*
 * Turns the 2D part of the shared project record into machining operations and sets up the
 * matching scheme pages. Each conversion reads the item lists in the order pocket, thread, drill,
 * contour, and an item may give one operation, two or none. Cutters are copied into owners first,
 * then passed to the operation, which is appended to an owning list together with the kind and
 * index of its item. Only at the end are the operations released to the caller as raw pointers.
 */
#include "schemes/core/CNC2DStrategy.h"

#include "model/Contour2DPath.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Thread2DPath.h"
#include "project/ProjectManager.h"
#include "recommend/RecommendedToolValidity.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeOperationBuilding.h"
#include "schemes/core/SchemeStepConfig.h"

#include <memory>

namespace {

using RecommendedToolValidity::isPersistedSelection;

// Copies of every chosen cutter of the item's slots, in slot order; the
// copies are held by owners until the operation takes them.
SchemeTools slotTools(const BaseSchemeItemInfo& item)
{
    SchemeTools tools;
    for (const Tool& tool : item.lstTools)
        if (isPersistedSelection(tool))
            tools.push_back(std::make_unique<Tool>(tool));
    return tools;
}

// The dedicated cutter alone when it is chosen, otherwise the slots'.
SchemeTools dedicatedTools(const Tool& dedicated, const BaseSchemeItemInfo& item)
{
    // The dedicated cutter replaces the slots entirely, and the two are never mixed. If no slot
    // holds a chosen cutter either, the operation gets an empty list.
    if (!isPersistedSelection(dedicated)) {
        return slotTools(item);
    }
    SchemeTools tools;
    tools.push_back(std::make_unique<Tool>(dedicated));
    return tools;
}

// An operation of the item with the given depths.
template <class T>
std::unique_ptr<T> makeOperation(PathType kind, const char* defaults, SchemeTools tools,
                                 const QString& name, const BaseSchemeItemInfo& item,
                                 double startDepth, double endDepth)
{
    auto path = makeSchemeOperation<T>(kind, defaults, std::move(tools), name, item);
    // Set after the operation is built from its defaults and the item, so the depths passed in are
    // the ones that stand. This lets callers override the item's own values, as drilling and
    // through contours do.
    path->getDepth()->setStartDepth(startDepth);
    path->getDepth()->setEndDepth(endDepth);
    return path;
}

// QT_TRANSLATE_NOOP at the call sites only marks the literal for extraction and returns it
// unchanged, so the lookup has to happen here at run time. The number is added after that and
// stays out of the translated text.
QString numbered(const char* source, int number)
{
    return schemeText(source) + QString::number(number);
}

} // namespace

void CNC2DStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // The project is held by reference, so both flags are written to the shared record, and they
    // are set before the base class does its part.
    project.b4DType = false;
    project.bCurSchemeWidget = true;
    // The top coordinate system at the stock's corner, the files, the pages.
    SchemeStrategy::onSelectScheme(context, std::move(files));
}

void CNC2DStrategy::initSchemeUI(ISchemeContext* context)
{
    if (!context)
        return;
    SchemeStepConfig config;
    config.schemeType = SchemeType::CNC2D;
    for (PathType kind :
         {PathType::Pocket2D, PathType::Thread2D, PathType::Drill2D, PathType::Contour2D}) {
        // One config serves all four pages and only the path type changes between calls, so a
        // field set for one page would carry over to the next.
        config.pathType = kind;
        context->addSchemePage(config);
    }
}

QList<Paths*> CNC2DStrategy::convertSchemeToPaths(ISchemeContext*)
{
    // Origins recorded by an earlier conversion must go first, as the appends below record new
    // ones.
    clearSchemePathOrigins();
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfo2DCNC& scheme = project.SchemeInfo2DCNC;
    // Operations stay owned here until the return, so an exception halfway through frees those
    // already made.
    OwnedPaths owned;

    for (int k = 0; k < scheme.lstPocket2DScheme.size(); ++k) {
        const Pocket2DSchemeItemInfo& item = scheme.lstPocket2DScheme[k];
        appendSchemePath(
            owned,
            makeOperation<Pocket2DPath>(PathType::Pocket2D, "Pocket2DPath.json", slotTools(item),
                                        numbered(QT_TRANSLATE_NOOP("QObject", "2D Pocket-"), k + 1),
                                        item, item.startDepth, item.endDepth),
            PathType::Pocket2D, false, k);
    }

    for (int k = 0; k < scheme.lstThread2DScheme.size(); ++k) {
        const Thread2DSchemeItemInfo& item = scheme.lstThread2DScheme[k];
        // The pilot is appended before its thread because the order of this list is the order of
        // the result. Both are built from the same start and end depth.
        if (item.isSetUpToolPath) {
            // The pilot hole, drilled or milled, before the thread.
            std::unique_ptr<Paths> pilot;
            // openingMethod chooses milling with a pocket operation, otherwise the hole is
            // drilled. Either way the cutter comes from toolSelectedDrill, not from the thread's
            // own toolSelected.
            if (item.openingMethod) {
                pilot = makeOperation<Pocket2DPath>(
                    PathType::Pocket2D, "Pocket2DPath.json",
                    dedicatedTools(item.toolSelectedDrill, item),
                    schemeText(QT_TRANSLATE_NOOP("QObject", "2D Thread-%1 (Pilot_M)")).arg(k + 1),
                    item, item.startDepth, item.endDepth);
            } else {
                pilot = makeOperation<Drill2DPath>(
                    PathType::Drill2D, "Drill2DPath.json",
                    dedicatedTools(item.toolSelectedDrill, item),
                    schemeText(QT_TRANSLATE_NOOP("QObject", "2D Thread-%1 (Pilot_D)")).arg(k + 1),
                    item, item.startDepth, item.endDepth);
            }
            // Recorded under Thread2D although the operation is a pocket or a drilling, so the
            // pilot and its thread both lead back to thread item k.
            appendSchemePath(owned, std::move(pilot), PathType::Thread2D, false, k);
        }
        auto thread = makeOperation<Thread2DPath>(
            PathType::Thread2D, "Thread2DPath.json", dedicatedTools(item.toolSelected, item),
            numbered(QT_TRANSLATE_NOOP("QObject", "2D Thread-"), k + 1), item, item.startDepth,
            item.endDepth);
        thread->inSide = item.inSide;
        // The thread data comes from the dedicated cutter alone. When the slots supply the
        // cutters, guiGe is emptied and the other four fields keep what makeOperation left in
        // them.
        if (isPersistedSelection(item.toolSelected)) {
            const Tool& cutter = item.toolSelected;
            thread->guiGe = cutter.getId();
            thread->luoJu = cutter.getPitch();
            thread->holeScrew = cutter.getDrillDiameter();
            thread->threadDiameter = cutter.getThreadSpecification();
            thread->jiaJiao = cutter.getThreadAngle();
        } else {
            thread->guiGe.clear();
        }
        appendSchemePath(owned, std::move(thread), PathType::Thread2D, false, k);
    }

    for (int k = 0; k < scheme.lstDrill2DScheme.size(); ++k) {
        const Drill2DSchemeItemInfo& item = scheme.lstDrill2DScheme[k];
        // Drilling starts at the surface whatever the item's other depths.
        std::unique_ptr<Paths> drill;
        // Both modes run from 0 to tipDepth and differ in the operation built. For the third item,
        // mode 0 is named with "2D Drill-3" and mode 1 with "2D Pocket-3" plus the milling suffix,
        // yet both are recorded as Drill2D item 2.
        if (item.machiningModel == 0) {
            drill = makeOperation<Drill2DPath>(
                PathType::Drill2D, "Drill2DPath.json", dedicatedTools(item.toolSelected, item),
                numbered(QT_TRANSLATE_NOOP("QObject", "2D Drill-"), k + 1), item, 0.0,
                item.tipDepth);
        } else if (item.machiningModel == 1) {
            drill = makeOperation<Pocket2DPath>(
                PathType::Pocket2D, "Pocket2DPath.json", dedicatedTools(item.toolSelected, item),
                numbered(QT_TRANSLATE_NOOP("QObject", "2D Pocket-"), k + 1) +
                    schemeText(QT_TRANSLATE_NOOP("QObject", "(Drill Milling)")),
                item, 0.0, item.tipDepth);
        }
        // Any other mode gives nothing; later items keep their numbers.
        appendSchemePath(owned, std::move(drill), PathType::Drill2D, false, k);
    }

    for (int k = 0; k < scheme.lstContour2DScheme.size(); ++k) {
        const Contour2DSchemeItemInfo& item = scheme.lstContour2DScheme[k];
        // A through cut ignores the item's endDepth and goes down by the full stock height: with a
        // stock of 30 and an endDepth of 12 it ends at 30.
        const double end = item.cutThrough ? project.stStockInfo.height : item.endDepth;
        auto contour = makeOperation<Contour2DPath>(
            PathType::Contour2D, "Contour2DPath.json", slotTools(item),
            numbered(QT_TRANSLATE_NOOP("QObject", "2D Contour-"), k + 1), item, item.startDepth,
            end);
        // The item stores the position as a plain value and the cast doesn't check it, so it must
        // match an enumerator of ContourPosition.
        contour->setContourPosition(static_cast<ContourPosition>(item.contourPosition));
        contour->setTab(calculateSupportTab(item.enableTab));
        appendSchemePath(owned, std::move(contour), PathType::Contour2D, false, k);
    }

    // Ownership passes to the caller here, so nothing that can fail should be added after this
    // call.
    return releaseNumberedSchemePaths(owned);
}
