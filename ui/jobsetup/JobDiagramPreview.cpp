/*
 * Pushes the wizard's state into the machine diagram: stock, work origin, toolpath, levelling grid
 * and probe point. apply() redraws everything for the page shown and is meant to be called again
 * after a change, while applyDirectRunSummary() does the same from the stored configuration
 * without looking at the page. Both read positions from the origin and probe pages and share the
 * state's stock and four-axis flags. The drawing functions do nothing when there is no diagram.
 */
#include "ui/jobsetup/JobDiagramPreview.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/AutoProbePage.h"
#include "ui/jobsetup/ChuckClearanceChecks.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/StockMountPage.h"
#include "ui/jobsetup/WorkOriginPage.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QStackedWidget>

JobDiagramPreview::JobDiagramPreview(JobWizardNavigator& navigator)
    : m_nav(navigator), ui(&navigator.form()), s(navigator.state())
{
}

MachineDiagramStockInfo JobDiagramPreview::makeStockInfo(const QRectF& rect) const
{
    MachineDiagramStockInfo info;
    info.valid = true;
    info.shape = 0;
    info.rect = rect;
    // The material key is always passed along, so the diagram can look the texture up when no
    // picture decodes.
    info.textureKey = s.stockInfo.materialUuid;
    if (!s.stockInfo.materialPic.isEmpty()) {
        // The format is read from the bytes; a picture that does not
        // decode leaves the texture to the lookup by material.
        const QImage image = QImage::fromData(s.stockInfo.materialPic);
        if (!image.isNull())
            info.texture = QPixmap::fromImage(image);
    }
    return info;
}

void JobDiagramPreview::clearDiagramStock()
{
    if (s.diagram)
        s.diagram->clearStockInfo();
}

// Places the stock's lower corner on the selected anchor in machine coordinates, so it stays put
// when the work origin moves.
void JobDiagramPreview::drawStockAtMountAnchor()
{
    if (!s.diagram)
        return;
    if (!s.hasStock) {
        s.diagram->clearStockInfo();
        return;
    }
    s.diagram->setStockInfo(makeStockInfo(QRectF(m_nav.origin().selectedAnchorMachinePos(),
                                                 QSizeF(s.stockInfo.length, s.stockInfo.width))));
}

void JobDiagramPreview::drawStockRelativeToWorkOrigin()
{
    if (!s.diagram)
        return;
    if (!s.hasStock) {
        s.diagram->clearStockInfo();
        return;
    }
    const auto fromCorner = m_nav.origin().stockOriginOffsetFromBL();
    // The rectangle is relative to the work origin, hence the minus signs: an origin 10 right of
    // and 5 above the stock's corner puts that corner at (-10, -5).
    s.diagram->setStockInfoLocal(makeStockInfo(
        QRectF(-fromCorner.first, -fromCorner.second, s.stockInfo.length, s.stockInfo.width)));
}

void JobDiagramPreview::drawStockOnRotary()
{
    if (!s.diagram)
        return;
    if (!s.hasStock) {
        s.diagram->clearStockInfo();
        return;
    }
    // The stock leaves the chuck where the jaws stop holding it.
    const double left =
        s.diagram->rotaryHeadRightX() + 42.0 - m_nav.clearance().current4AxisInsertionDepth();
    // Centres the stock on the rotary axis: a width of 60 starts 30 below it.
    const double bottom = s.diagram->rotaryAxisCenterY() - s.stockInfo.width / 2.0;
    s.diagram->setStockInfo(
        makeStockInfo(QRectF(left, bottom, s.stockInfo.length, s.stockInfo.width)));
}

QPointF JobDiagramPreview::previewZProbeMachinePos() const
{
    return m_nav.probe().probePointFromWorkOrigin(m_nav.origin().currentWorkOriginMachinePos());
}

void JobDiagramPreview::applyLevelingDiagram()
{
    if (!s.diagram)
        return;
    s.diagram->setLevelGrid(m_nav.probe().currentLevelingNx(), m_nav.probe().currentLevelingNy());
    bool visible = false;
    if (!s.is4Axis) {
        switch (m_nav.currentPage()) {
        case JobWizardNavigator::Page::AutoProbe:
            // Outside the wizard flow the page shows the grid whatever the switch says; within it,
            // and on the later pages, the switch decides. Four-axis jobs show no grid at all.
            visible = !s.isWizardFlow() || ui->chkSwitch_autoLevel->isChecked();
            break;
        case JobWizardNavigator::Page::AssistOptions:
        case JobWizardNavigator::Page::Run:
            visible = ui->chkSwitch_autoLevel->isChecked();
            break;
        default:
            break;
        }
    }
    s.diagram->setLevelGridVisible(visible);
}

// Follows the same page and switch rules as the levelling grid, except that four-axis jobs can
// show a probe point too.
void JobDiagramPreview::applyZProbeDiagram()
{
    if (!s.diagram)
        return;
    bool visible = false;
    switch (m_nav.currentPage()) {
    case JobWizardNavigator::Page::AutoProbe:
        visible = !s.isWizardFlow() || ui->chkSwitch_autoZProbe->isChecked();
        break;
    case JobWizardNavigator::Page::AssistOptions:
    case JobWizardNavigator::Page::Run:
        visible = ui->chkSwitch_autoZProbe->isChecked();
        break;
    default:
        break;
    }
    if (!visible) {
        s.diagram->setZProbeVisible(false);
        return;
    }
    if (s.is4Axis) {
        // The s.diagram knows the rotary unit's own probe point.
        s.diagram->setZProbeVisible(true);
        return;
    }
    // The probe runs at the machine's present origin, not at a preview
    // that is not applied yet.
    s.diagram->setZProbePoint(previewZProbeMachinePos(), true);
}

void JobDiagramPreview::apply()
{
    if (!s.diagram)
        return;
    switch (s.entrySource) {
    case JobWizardState::Source::Wizard:
        s.diagram->setLegendFilter(MachineDiagramLegendFilter::All);
        break;
    case JobWizardState::Source::ShortcutOrigin:
        s.diagram->setLegendFilter(MachineDiagramLegendFilter::WithTarget);
        break;
    default:
        s.diagram->setLegendFilter(MachineDiagramLegendFilter::ActiveOnly);
        break;
    }
    if (s.is4Axis)
        s.diagram->set4AxisMount(m_nav.mount().current4AxisMount());

    const int index = ui->stackedWidget->currentIndex();
    // Pages outside 1 to 4 show only the mounting: origin, probe, toolpath and grid are hidden,
    // and what an earlier preview left behind is cleared, since the function returns before the
    // code below could do it.
    if (index < 1 || index > 4) {
        s.diagram->setWorkOriginVisible(false);
        s.diagram->setZProbeVisible(false);
        s.diagram->setToolpathVisible(false);
        s.diagram->setLevelGridVisible(false);
        s.diagram->setLegendVisible(true);
        s.diagram->clearToolpathSolidOrigin();
        s.diagram->setToolpathPending(false);
        if (s.is4Axis) {
            s.diagram->setHighlightAnchor(0);
            drawStockOnRotary();
        } else if (m_nav.mount().currentMountMode() == 2) {
            s.diagram->setHighlightAnchor(0);
            s.diagram->clearStockInfo();
        } else {
            s.diagram->setHighlightAnchor(m_nav.mount().currentMountMode() == 1 ? 2 : 1);
            drawStockAtMountAnchor();
        }
        return;
    }

    s.diagram->setWorkOriginVisible(true);
    s.diagram->setToolpathVisible(true);
    s.diagram->setLegendVisible(true);
    s.diagram->setMarginScanEnabled(ui->chkSwitch_scanMargin->isChecked());
    const int anchor = m_nav.origin().workOriginAnchorIndex();
    // Only anchors 1 and 2 can be highlighted; any other choice, such as 4 for the headstock,
    // turns the highlight off with 0.
    s.diagram->setHighlightAnchor(anchor == 1 || anchor == 2 ? anchor : 0);

    const QPointF present = m_nav.origin().currentWorkOriginMachinePos();
    // A preview needs all three: the origin page open, values edited, and a typed origin that
    // differs from the present one. Typing the present values again therefore shows no second
    // toolpath.
    const bool previewing = m_nav.currentPage() == JobWizardNavigator::Page::SetOrigin &&
                            s.workOriginDirty &&
                            !m_nav.origin().isPreviewMatchingCurrentWorkOrigin();
    if (previewing) {
        // A solid copy stays where the toolpath runs now; the marker shows
        // where it would run once the typed origin is applied.
        s.diagram->setToolpathSolidOrigin(present);
        s.diagram->setWorkOrigin(m_nav.origin().previewWorkOriginMachinePos(), true);
    } else {
        s.diagram->clearToolpathSolidOrigin();
        s.diagram->setWorkOrigin(present, true);
    }
    s.diagram->setToolpathPending(previewing);

    applyLevelingDiagram();
    applyZProbeDiagram();

    if (s.is4Axis && s.hasStock)
        drawStockOnRotary();
    else if (!s.is4Axis && s.hasStock && m_nav.mount().currentMountMode() != 2)
        s.isDirectRunConfig() ? drawStockRelativeToWorkOrigin() : drawStockAtMountAnchor();
    else
        s.diagram->clearStockInfo();
}

void JobDiagramPreview::applyDirectRunSummary(bool fourAxis, const StockMaterialInfo& stock)
{
    // The state is updated before the check for a diagram, so it is right even without one, and
    // before the loads and drawing below, which work on the same state.
    s.is4Axis = fourAxis;
    s.stockInfo = stock;
    // Four-axis jobs count as having no stock here, so the summary clears the stock instead of
    // drawing it on the rotary unit.
    s.hasStock = !s.is4Axis && MachiningTaskManager::isStockInfoValid(stock);
    if (!s.diagram)
        return;
    s.diagram->setIs4Axis(s.is4Axis);
    s.diagram->setSyncWorkOriginFromStatus(false);
    // The pages' widgets are filled from the configuration before any position is asked of them;
    // otherwise the summary could show values left from an earlier entry.
    m_nav.origin().loadWorkOriginFromConfig();
    m_nav.probe().loadLevelingFromConfig();
    m_nav.probe().loadZProbeFromConfig();

    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const QPointF present = m_nav.origin().currentWorkOriginMachinePos();
    s.diagram->setWorkOriginVisible(true);
    s.diagram->setToolpathVisible(true);
    s.diagram->setLegendVisible(true);
    s.diagram->setLegendFilter(MachineDiagramLegendFilter::ActiveOnly);
    s.diagram->clearToolpathSolidOrigin();
    s.diagram->setToolpathPending(false);
    const int anchor = config.workOriginAnchorIndex;
    s.diagram->setHighlightAnchor(anchor == 1 || anchor == 2 ? anchor : 0);
    s.diagram->setWorkOrigin(present, true);

    // The switches and grid counts come straight from the configuration, not from the pages'
    // widgets as in applyLevelingDiagram().
    if (s.is4Axis || !config.levelingEnabled) {
        s.diagram->setLevelGridVisible(false);
    } else {
        s.diagram->setLevelGrid(config.levelingNx, config.levelingNy);
        s.diagram->setLevelGridVisible(true);
    }

    if (!config.zProbeEnabled) {
        s.diagram->setZProbeVisible(false);
    } else if (s.is4Axis) {
        s.diagram->useDefaultZProbePoint();
        s.diagram->setZProbeVisible(true);
    } else {
        // Measured from the machine's present origin, the same one the marker was set to above, so
        // the two agree in the picture.
        s.diagram->setZProbePoint(m_nav.probe().probePointFromWorkOrigin(present), true);
    }

    if (s.hasStock)
        drawStockRelativeToWorkOrigin();
    else
        s.diagram->clearStockInfo();
}
