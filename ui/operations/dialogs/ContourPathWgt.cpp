/*
 * Ties the panels of a contour form to the operation on show: loading fills the layer, ramping and
 * tab parts, and an apply writes them back in the same order. Showing and closing the dialog bring
 * the operation's scene view and tab meshes in and out, with the shown flag deciding whether a
 * close has anything to undo. Subclasses hook in through virtual steps, and adoptContourForm must
 * have run before reset, loading or closing, since these use the tab section unchecked.
 */
#include "ui/operations/dialogs/ContourPathWgt.h"

#include "ui/operations/dialogs/ContourDialogSteps.h"
#include "ui/operations/panels/PathLayerStrategyWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

ContourPathWgt::ContourPathWgt(PathType type, Interaction& facade, QWidget* parent)
    : BasePathWgt(type, parent), sceneFacade(facade)
{
}

ContourPathWgt::~ContourPathWgt() = default;

void ContourPathWgt::adoptContourForm(const ContourForm& parts)
{
    layers = parts.layers;
    ramping = parts.ramping;
    summaryLabel = parts.tabs.summary;
    // The layer and ramping panels know the 2D contour's layout, which the
    // tangential cut shares.
    const PathType panels =
        getPathType() == PathType::TangentialCut ? PathType::Contour2D : getPathType();
    ramping->setCurrentPathType(panels);
    layers->setCurrentPathType(panels);
    // This runs in the subclass constructor's body, so metaObject() already answers with the
    // dialog's class, whose name is the translation context. The operation is passed as a
    // callback, so the section asks for the current one at each use.
    tabs = std::make_unique<HoldingTabSection>(
        parts.tabs, metaObject()->className(), [this] { return sceneOperation(); }, sceneFacade);
    // Before the base's own handler: a refused apply has left the mode too.
    connect(parts.base.calculate, &QPushButton::clicked, tabs.get(),
            &HoldingTabSection::leaveAdding);
    adoptForm(parts.base);
    connect(ramping, &PathRampingStrategyWidget::sigRampingChecked, this,
            &ContourPathWgt::sltRampingChecked);
}

void ContourPathWgt::reset()
{
    tabs->reset(refusesNegativeTabSizes());
    showKindTitle(kindTitle());
}

void ContourPathWgt::setPathInfo(Paths* path)
{
    if (!path)
        tabs->leaveAdding(); // no placing for an operation let go of
    // The base decides whether `path` is taken. Unless it then reports this same operation, the
    // contour panels stay as they are, so they never show one operation's settings while the base
    // holds another.
    BasePathWgt::setPathInfo(path);
    Paths* shown = getPathInfo();
    if (!shown || shown != path)
        return;
    loadContour(*shown);
}

void ContourPathWgt::loadContour(Paths& operation)
{
    loadContourLayers(*layers, *ramping, operation);
    tabs->load(operation);
}

void ContourPathWgt::deleteGroupSupport()
{
    setShownFlag(true);
}

void ContourPathWgt::storeKindFields(Paths& operation)
{
    storeContourLayers(*layers, *ramping, operation);
    tabs->store(operation);
}

void ContourPathWgt::applied(int result)
{
    // An accepted apply (result 0) shows the tab meshes again, provided the next close will hide
    // them and the section isn't set to no tabs.
    if (result == 0 && isShownFlagSet() && tabs->mode() != HoldingTabSection::Mode::None)
        tabs->showTabs(true);
}

void ContourPathWgt::showEvent(QShowEvent* event)
{
    BasePathWgt::showEvent(event);
    if (Paths* operation = sceneOperation())
        enterSceneView(*operation);
    tabs->showTabs(true);
}

void ContourPathWgt::closeEvent(QCloseEvent* event)
{
    // Done whatever the shown flag says, so that a close always ends the placing and gives the
    // cursor back.
    tabs->leaveAdding();
    // The flag is read, and the scene put back, before the base handles the close.
    if (isShownFlagSet()) {
        if (Paths* operation = sceneOperation())
            leaveSceneView(*operation);
        tabs->showTabs(false);
    }
    BasePathWgt::closeEvent(event);
}

void ContourPathWgt::changeEvent(QEvent* event)
{
    // Before the form is handed over (the form's own set-up) there is no
    // section yet.
    const bool language = event->type() == QEvent::LanguageChange && tabs;
    // The summary stays as it was folded, not the form's placeholder.
    const QString summary = language ? summaryLabel->text() : QString();
    BasePathWgt::changeEvent(event);
    if (language)
        tabs->retranslate(summary);
}

bool ContourPathWgt::applySpiralExclusion(bool checked, const QString& question)
{
    // spiralAllowedAgain() is consulted only for a choice being turned off.
    return excludeSpiral(this, *layers, checked, !checked && spiralAllowedAgain(), tipsTitle(),
                         question);
}

void ContourPathWgt::sltRampingChecked(bool checked)
{
    // Only turning ramping on can be refused. If unchecking the panel signals again, that second
    // pass has `checked` false and is accepted, so it can't loop.
    if (!applySpiralExclusion(checked, rampingQuestion()))
        ramping->setRampingChecked(false);
}
