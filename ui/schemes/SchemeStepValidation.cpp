// The checks a page's cards pass before the Design page leaves the step or
// generates: required objects and tools, the rough coverage of finishing
// pockets, and each card kind's own rules.

#include "ui/schemes/SchemeStepWidget.h"

#include "ui/schemes/cards/Chamfer2DSchemeItemWgt.h"
#include "ui/schemes/cards/Chamfer3DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include "project/ProjectManager.h"
#include "recommend/RecommendedToolValidity.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "ui/operations/checks/CutterReach.h"
#include "ui/operations/checks/ThroughCutTip.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// Looks the text up in the translation context of the page class, so that these free functions
// share its catalogue entries; a text without a translation comes back as it was passed.
QString checkText(const char* text)
{
    return QCoreApplication::translate("SchemeStepWidget", text);
}

// Both must hold: a count of 2 with an empty id list fails, and so does a filled list whose count
// is 0.
bool hasObjects(int count, const std::vector<std::string>& ids)
{
    return count >= 1 && !ids.empty();
}

// The end must lie more than 0.001 below the start: 0 to 0.001 fails, 0 to 0.002 passes. Equal or
// reversed depths fail, and so does a NaN, since the comparison is then false.
bool validDepths(double start, double end)
{
    return end > start + 0.001;
}

bool chosen(const Tool& tool)
{
    return RecommendedToolValidity::isPersistedSelection(tool);
}

// An empty list holds no chosen tool, so it gives false and the caller asks for one.
bool anyChosen(const QList<Tool>& tools)
{
    return std::any_of(tools.begin(), tools.end(), chosen);
}

// A chosen cutter whose flute falls short of the card's depth: it was
// kept when the stock or the part changed after it was chosen. A milling
// card's cutters (`wall`) answer the whole reach rule, their shank in one
// of the collets too.
std::optional<QString> shortFlute(const QList<Tool>& tools, double depth, bool wall = false)
{
    // Slots without a chosen tool are passed over, because a list needs only one chosen cutter to
    // be accepted. The first cutter with a finding ends the search, so one message names one
    // problem.
    for (const Tool& tool : tools) {
        if (!chosen(tool))
            continue;
        const QString finding =
            wall ? cutterReachFinding(tool, depth) : shortFluteFinding(tool, depth);
        // The "%1" stays in the text on purpose: validateSchemeItems fills in the card name, as it
        // does for the other 2D messages.
        if (!finding.isEmpty())
            return QStringLiteral("%1: ") + finding;
    }
    return std::nullopt;
}

// An id made only of blanks counts as not set.
bool idSet(const QString& id)
{
    return !id.trimmed().isEmpty();
}

QString cardName(const QWidget* card, int position)
{
    // The title comes through BaseItem, a side cast from the widget; a card that isn't one, or has
    // an empty title, falls back to its position.
    const auto* item = dynamic_cast<const BaseItem*>(card);
    if (item && !item->itemTitle().isEmpty())
        return item->itemTitle();
    // The position counts from 1, so the card at index 2 reads "Toolpath 3".
    return checkText("Toolpath %1").arg(position);
}

// The first failing 2D rule's text (with %1 for the card name), if any.
std::optional<QString> rule2D(const QWidget* card)
{
    const QString objects = checkText("%1: Please select objects.");
    const QString depths = checkText("%1: Data error, start depth must be less than end depth.");
    // The rule set follows from the card's own class, not from the page's kind. Within a card the
    // order is objects, depths, tool, then reach, so the user is told of a missing selection
    // before a depth that depends on it.
    if (auto* thread = dynamic_cast<const Thread2DSchemeItemWgt*>(card)) {
        const Thread2DSchemeItemInfo info = thread->getSchemeItemInfo();
        if (!hasObjects(info.nSelectObjCount, info.lstSelectMashID))
            return objects;
        if (!validDepths(info.startDepth, info.endDepth))
            return depths;
        if (!chosen(info.toolSelected))
            return checkText("%1: Recommended thread tool is required.");
        // The opening tool counts only for an inside thread whose opening toolpath is switched on;
        // otherwise an empty slot there is accepted.
        if (info.inSide && info.isSetUpToolPath && !chosen(info.toolSelectedDrill))
            return checkText("%1: Recommended opening tool is required.");
        // The thread mill reaches with its neck; the opening tool cuts with
        // its flute.
        if (info.inSide && info.isSetUpToolPath)
            return shortFlute({info.toolSelectedDrill}, info.endDepth);
        return std::nullopt;
    }
    if (auto* drill = dynamic_cast<const Drill2DSchemeItemWgt*>(card)) {
        const Drill2DSchemeItemInfo info = drill->getSchemeItemInfo();
        if (!hasObjects(info.nSelectObjCount, info.lstSelectMashID))
            return objects;
        if (!chosen(info.toolSelected))
            return checkText("%1: Recommended tool is required.");
        // A drill has no start and end pair to compare here; its flute is measured against
        // tipDepth.
        return shortFlute({info.toolSelected}, info.tipDepth);
    }
    if (auto* chamfer = dynamic_cast<const Chamfer2DSchemeItemWgt*>(card)) {
        const Chamfer2DSchemeItemInfo info = chamfer->getSchemeItemInfo();
        if (!hasObjects(info.nSelectObjCount, info.lstSelectMashID))
            return objects;
        if (!validDepths(info.startDepth, info.endDepth))
            return depths;
        if (!chosen(info.toolSelected))
            return checkText("%1: Recommended tool is required.");
        // Without the `wall` argument only the flute length is measured, not the shank and collets
        // that pockets and contours answer for.
        return shortFlute({info.toolSelected}, info.endDepth);
    }
    if (auto* pocket = dynamic_cast<const Pocket2DSchemeItemWgt*>(card)) {
        const Pocket2DSchemeItemInfo info = pocket->getSchemeItemInfo();
        if (!hasObjects(info.nSelectObjCount, info.lstSelectMashID))
            return objects;
        if (!validDepths(info.startDepth, info.endDepth))
            return depths;
        // One chosen cutter is enough to pass this line, but the reach check below then applies to
        // each chosen cutter in the list.
        if (!anyChosen(info.lstTools))
            return checkText("%1: At least one recommended tool is required.");
        return shortFlute(info.lstTools, info.endDepth, true);
    }
    if (auto* contour = dynamic_cast<const Contour2DSchemeItemWgt*>(card)) {
        const Contour2DSchemeItemInfo info = contour->getSchemeItemInfo();
        if (!hasObjects(info.nSelectObjCount, info.lstSelectMashID))
            return objects;
        // A through cut ignores the typed end depth and goes to the full stock height. With a
        // stock of 20 and an end depth of 5, the depth, flute and tip checks below all work with
        // 20.
        const double end = info.cutThrough
                               ? ProjectManager::getInstance().getProjectInfo().stStockInfo.height
                               : info.endDepth;
        if (!validDepths(info.startDepth, end))
            return depths;
        if (!anyChosen(info.lstTools))
            return checkText("%1: Recommended tool is required.");
        // Reach comes before the tip check, so a cutter that is too short is reported as such
        // before anything is said about what its tip leaves.
        if (std::optional<QString> flute = shortFlute(info.lstTools, end, true))
            return flute;
        for (const Tool& tool : info.lstTools) {
            const QString lip = throughCutTipFinding(tool, end, projectStockHeightForCuts());
            if (!lip.isEmpty())
                return QStringLiteral("%1: ") + lip;
        }
    }
    // Reached when a contour passes all its checks, and also for a card of none of these classes,
    // which is accepted.
    return std::nullopt;
}

// The first failing 3D rule's reason (without the card name), if any.
std::optional<QString> rule3D(const QWidget* card, PathType kind)
{
    // The wording follows the page's kind while the checks below follow the card's class. Selected
    // objects are not looked at here; for 3D pages validateRequiredInputs does that.
    const QString noTool = kind == PathType::Thread3D
                               ? checkText("Recommended thread tool is required.")
                               : checkText("Recommended tool is required.");
    if (auto* pocket = dynamic_cast<const Pocket3DSchemeItemWgt*>(card)) {
        if (!idSet(pocket->getSchemeItemInfo().cutterID))
            return noTool;
        // The card writes its own explanation into the message, which is used only when the check
        // returns false.
        QString message;
        if (!pocket->validateSmallHoleTool(&message))
            return message;
        return std::nullopt;
    }
    if (auto* thread = dynamic_cast<const Thread3DSchemeItemWgt*>(card)) {
        const Thread3DSchemeItemInfo info = thread->getSchemeItemInfo();
        if (!idSet(info.cutterID))
            return noTool;
        // The opening tool is required only while drilling is enabled. bDrillMethod doesn't change
        // the rule, only which tool the message asks for.
        if (info.bEnableDrilling && !idSet(info.drillID))
            return info.bDrillMethod ? checkText("Recommended milling opening tool is required.")
                                     : checkText("Recommended opening tool is required.");
        return std::nullopt;
    }
    // The second branch is spelled as an optional because nullopt and a plain QString have no
    // common type for the conditional operator.
    if (auto* contour = dynamic_cast<const Contour3DSchemeItemWgt*>(card))
        return idSet(contour->getSchemeItemInfo().cutterID) ? std::nullopt
                                                            : std::optional<QString>(noTool);
    if (auto* drill = dynamic_cast<const Drill3DSchemeItemWgt*>(card))
        return idSet(drill->getSchemeItemInfo().cutterID) ? std::nullopt
                                                          : std::optional<QString>(noTool);
    if (auto* chamfer = dynamic_cast<const Chamfer3DSchemeItemWgt*>(card))
        return idSet(chamfer->getSchemeItemInfo().cutterID) ? std::nullopt
                                                            : std::optional<QString>(noTool);
    return std::nullopt;
}

// Pages of other schemes, relief pages among them, get false here, and validateSchemeItems then
// accepts them without reading a card.
bool pageHasRules(const SchemeStepConfig& config)
{
    const PathType kind = config.pathType;
    if (config.schemeType == SchemeType::CNC2D)
        return kind == PathType::Pocket2D || kind == PathType::Contour2D ||
               kind == PathType::Drill2D || kind == PathType::Thread2D ||
               kind == PathType::Chamfer2D;
    if (config.schemeType == SchemeType::CNC3D)
        return kind == PathType::Pocket3D || kind == PathType::Contour3D ||
               kind == PathType::Drill3D || kind == PathType::Thread3D ||
               kind == PathType::Chamfer3D;
    return false;
}

// One shape for what the five 3D card classes keep in different records, so that
// validateRequiredInputs can test them alike. The defaults stand for nothing selected and no tool.
struct Required
{
    int count = 0;
    std::vector<std::string> ids;
    QString cutter;
};

// The objects and main tool of the 3D card the page kind makes; nothing for
// other rows.
std::optional<Required> requiredOf(const QWidget* card, PathType kind)
{
    // The cast must agree with the page's kind: a card of another class falls out of the switch
    // and yields nothing, which the caller treats as nothing to check.
    switch (kind) {
    case PathType::Pocket3D:
        if (auto* c = dynamic_cast<const Pocket3DSchemeItemWgt*>(card)) {
            const auto info = c->getSchemeItemInfo();
            return Required{info.nSelectObjCount, info.lstSelectMashID, info.cutterID};
        }
        break;
    case PathType::Contour3D:
        if (auto* c = dynamic_cast<const Contour3DSchemeItemWgt*>(card)) {
            const auto info = c->getSchemeItemInfo();
            // Model objects take precedence over the plain selection. Count and ids fall back
            // separately: with 0 model objects and 3 selected ones the count is 3, while the ids
            // come from the model list whenever that isn't empty.
            return Required{info.nModelObjCount > 0 ? info.nModelObjCount : info.nSelectObjCount,
                            !info.lstModelMeshID.empty() ? info.lstModelMeshID
                                                         : info.lstSelectMashID,
                            info.cutterID};
        }
        break;
    case PathType::Drill3D:
        if (auto* c = dynamic_cast<const Drill3DSchemeItemWgt*>(card)) {
            const auto info = c->getSchemeItemInfo();
            return Required{info.nSelectObjCount, info.lstSelectMashID, info.cutterID};
        }
        break;
    case PathType::Thread3D:
        if (auto* c = dynamic_cast<const Thread3DSchemeItemWgt*>(card)) {
            const auto info = c->getSchemeItemInfo();
            return Required{info.nSelectObjCount, info.lstSelectMashID, info.cutterID};
        }
        break;
    case PathType::Chamfer3D:
        if (auto* c = dynamic_cast<const Chamfer3DSchemeItemWgt*>(card)) {
            const auto info = c->getSchemeItemInfo();
            return Required{info.nSelectObjCount, info.lstSelectMashID, info.cutterID};
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// A card without its cutter: after the plain request, what its
// recommendation said, so that the user who pressed on with the defaults
// learns which collet or cutter would serve.
QString noToolReason(const QWidget* card)
{
    QString reason = checkText("Please select a TOOL before generating the toolpath.");
    const auto* base = dynamic_cast<const SchemeItemCardBase*>(card);
    // The appended text starts with a blank to part it from the sentence before. A card without a
    // notice keeps the plain request alone.
    if (base && !base->noCutterNotice().isEmpty())
        reason += checkText(" The recommendation found none:\n%1").arg(base->noCutterNotice());
    return reason;
}

} // namespace

// Stops at the first card that lacks something, makes it the active one and hands its reason to
// the caller, which does the showing: no message box opens here. `error` may be null when only the
// answer matters.
bool SchemeStepWidget::validateRequiredInputs(QString* error)
{
    if (stepConfig.schemeType != SchemeType::CNC3D)
        return true;
    const QList<QWidget*> cards = schemeItems();
    for (QWidget* card : cards) {
        const std::optional<Required> required = requiredOf(card, stepConfig.pathType);
        if (!required)
            continue;
        QString reason;
        // The reasons exclude each other in this order: objects, main cutter, then a thread's
        // opening tool. A card that lacks both objects and cutter is reported for its objects
        // only.
        if (!hasObjects(required->count, required->ids))
            reason = checkText("Please select OBJECTS before generating the toolpath.");
        else if (!idSet(required->cutter))
            reason = noToolReason(card);
        else if (auto* thread = dynamic_cast<const Thread3DSchemeItemWgt*>(card)) {
            const Thread3DSchemeItemInfo info = thread->getSchemeItemInfo();
            if (info.bEnableDrilling && !idSet(info.drillID))
                reason =
                    info.bDrillMethod
                        ? checkText("Please select a milling opening tool before generating the "
                                    "thread toolpath.")
                        : checkText("Please select a drilling tool before generating the thread "
                                    "toolpath.");
        }
        if (reason.isEmpty())
            continue;
        if (error)
            *error = reason;
        // The row is looked up from the card because schemeItems leaves out rows without a widget,
        // so a position in `cards` need not be a list row.
        activateSchemeItem(rowOf(card));
        return false;
    }
    return true;
}

// Compares this page's finishing pockets with the roughing pockets recorded in the project, by
// root mesh. Returns true when nothing is uncovered or the user accepts the risk. The roughing
// side is read from the project record, not from widgets, so that record must be up to date before
// the call.
bool SchemeStepWidget::confirmPocketFinishingRoughCoverage(QWidget* parent)
{
    if (stepConfig.schemeType != SchemeType::CNC3D || stepConfig.pathType != PathType::Pocket3D ||
        !stepConfig.finishing)
        return true;
    std::set<std::string> covered;
    const ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    for (const Pocket3DSchemeItemInfo& rough : info.SchemeInfo3DCNC.lstRoughPocket3DScheme)
        for (const std::string& id : rough.lstSelectMashID) {
            // Each id is resolved on its own, so one that can't be resolved adds nothing but
            // doesn't cost the others their coverage.
            std::vector<std::string> roots;
            if (PocketRoughBuilder::resolveTopClearanceRootMeshIds({id}, roots))
                covered.insert(roots.begin(), roots.end());
        }
    const QList<QWidget*> cards = schemeItems();
    QWidget* uncovered = nullptr;
    int position = 0;
    for (int p = 0; p < cards.size() && !uncovered; ++p) {
        auto* pocket = dynamic_cast<Pocket3DSchemeItemWgt*>(cards[p]);
        if (!pocket)
            continue;
        const Pocket3DSchemeItemInfo record = pocket->getSchemeItemInfo();
        // Models with at least one selected face are what the card really finishes. Only when
        // there are none does the card's general selection stand in for them.
        std::vector<std::string> models;
        for (const auto& [key, faces] : record.stepmesh_face_selection_map)
            if (!key.empty() && !faces.empty())
                models.push_back(key);
        if (models.empty())
            models = record.lstSelectMashID;
        std::vector<std::string> roots;
        // A card whose models can't be resolved to roots can't be compared, so it raises no
        // question.
        if (!PocketRoughBuilder::resolveTopClearanceRootMeshIds(models, roots))
            continue;
        // One root outside the covered set is enough: with A roughed and a card finishing A and B,
        // the question is asked because of B.
        if (std::any_of(roots.begin(), roots.end(),
                        [&covered](const std::string& id) { return !covered.count(id); })) {
            uncovered = cards[p];
            position = p + 1;
        }
    }
    if (!uncovered)
        return true;
    auto* header = uncovered->findChild<PathControlHeaderWgt*>();
    QString name = header ? header->getTitle() : QString();
    if (name.isEmpty())
        name = checkText("Toolpath %1").arg(position);
    // "No" is the preselected button, so a hasty Enter doesn't accept unroughed stock.
    const int answer = MyMessageBox::warning(
        parent ? parent : this, checkText("Warning"),
        checkText(
            "[%1] contains finishing surfaces from a model that is not included in 3D Pocket "
            "Roughing.\nContinuing may machine stock that has not been roughed. Continue to the "
            "next step?")
            .arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return true;
    // Any answer but "Yes" keeps the user on the page, with the card in question active and
    // scrolled to the top.
    activateSchemeItem(rowOf(uncovered));
    return false;
}

// Shows the first failing rule in a box and stops there. Unlike validateRequiredInputs it is const
// and leaves the active card as it is. A page with no cards passes.
bool SchemeStepWidget::validateSchemeItems(QWidget* parent) const
{
    if (!pageHasRules(stepConfig))
        return true;
    const bool threeD = stepConfig.schemeType == SchemeType::CNC3D;
    const QList<QWidget*> cards = schemeItems();
    for (int p = 0; p < cards.size(); ++p) {
        const QString name = cardName(cards[p], p + 1);
        if (threeD) {
            // A 3D reason comes without the card name, so it is joined on here, whereas the 2D
            // texts already carry "%1" for it. Both values go into one arg call, so a "%1" inside
            // the name isn't taken for a placeholder.
            if (const std::optional<QString> reason = rule3D(cards[p], stepConfig.pathType)) {
                MyMessageBox::warning(parent, QCoreApplication::translate("QObject", "Warning"),
                                      QStringLiteral("%1: %2").arg(name, *reason), QMessageBox::Ok);
                return false;
            }
        } else if (const std::optional<QString> text = rule2D(cards[p])) {
            MyMessageBox::warning(parent, checkText("Warning"), text->arg(name), QMessageBox::Ok);
            return false;
        }
    }
    return true;
}
