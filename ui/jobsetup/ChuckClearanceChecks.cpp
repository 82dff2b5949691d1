/*
 * Feeds the wizard's widgets, the loaded toolpath extent and the machine configuration into the
 * four_axis_clearance arithmetic, then acts on the answer by changing the X offset box or asking
 * the user. Nothing is cached: each call reads the status and the widgets afresh, so a result
 * holds only until either changes. The two questions judge different origins, one the typed
 * preview and the other the origin the machine reports now.
 */
#include "ui/jobsetup/ChuckClearanceChecks.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/FourAxisClearance.h"
#include "ui/jobsetup/JobDiagramPreview.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/StockMountPage.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "ui/jobsetup/WorkOriginPage.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QDoubleSpinBox>

namespace {

CNCStatus clearanceStatus()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

} // namespace

double ChuckClearanceChecks::current4AxisInsertionDepth() const
{
    return four_axis_clearance::insertionDepth(m_nav.mount().current4AxisMount(),
                                               m_nav.form().dStockDepth->value());
}

double ChuckClearanceChecks::stockOriginOffsetX4Axis() const
{
    return four_axis_clearance::stockOriginOffsetX(clearanceStatus().config,
                                                   current4AxisInsertionDepth());
}

bool ChuckClearanceChecks::is4AxisToolpathBelowClearance(const QPointF& origin) const
{
    if (!m_nav.state().is4Axis)
        return false;
    return four_axis_clearance::isToolpathBelowClearance(clearanceStatus().config, origin.x(),
                                                         loadedToolpathExtent());
}

bool ChuckClearanceChecks::is4AxisOriginBelowClearance() const
{
    return is4AxisToolpathBelowClearance(m_nav.origin().previewWorkOriginMachinePos());
}

// Needs a toolpath with an X extent, which is not tested here; apply4AxisOriginClearance and the
// leave question go through functions that test it first.
double ChuckClearanceChecks::recommended4AxisOriginOffsetX() const
{
    return four_axis_clearance::recommendedOriginOffsetX(clearanceStatus().config,
                                                         loadedToolpathExtent());
}

void ChuckClearanceChecks::apply4AxisOriginClearance()
{
    if (!m_nav.state().is4Axis)
        return;
    UnitDoubleSpinBox* offsetX = m_nav.form().dWorkOriginXOffset;
    const double typed = offsetX->getValue();
    const double raised = four_axis_clearance::raisedOriginOffsetX(clearanceStatus().config,
                                                                   loadedToolpathExtent(), typed);
    // The exact comparison of doubles is sound because raisedOriginOffsetX hands back the typed
    // value itself when nothing has to be raised.
    if (raised == typed)
        return;
    GuardedUiChange guard(m_nav.state());
    offsetX->setValue(raised);
}

void ChuckClearanceChecks::fillRecommended4AxisOriginOffset()
{
    m_nav.origin().setOffsetsGuarded(recommended4AxisOriginOffsetX(), 0);
    // The dirty mark must come before the redraw: apply() shows a typed origin as a preview only
    // while the state is dirty.
    m_nav.origin().markDirty();
    m_nav.preview().apply();
}

bool ChuckClearanceChecks::confirm4AxisClearanceRisk()
{
    if (!is4AxisOriginBelowClearance())
        return true;
    const int answer = MyMessageBox::question(
        &m_nav.wizard(), MachiningTaskManager::tr("Collision Risk"),
        MachiningTaskManager::tr(
            "The work origin is closer to the rotary chuck than the recommended clearance. If the "
            "toolpath reaches this area, the tool may hit the chuck or the jaws.\n\nApply this "
            "work origin anyway?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Closing the box or any answer but Yes counts as a refusal, and No is the preselected button.
    return answer == QMessageBox::Yes;
}

bool ChuckClearanceChecks::ask4AxisAutomaticClearance()
{
    // False means either that there was nothing to ask or that the user declined; callers cannot
    // tell the two apart.
    if (!is4AxisToolpathBelowClearance(work_origin::currentOrigin(clearanceStatus())))
        return false;
    const int answer = MyMessageBox::question(
        &m_nav.wizard(), MachiningTaskManager::tr("Collision Risk"),
        MachiningTaskManager::tr(
            "The current toolpath is closer to the rotary chuck than the recommended clearance. "
            "The tool may hit the chuck or the jaws.\n\nApply automatic clearance?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

bool ChuckClearanceChecks::offer4AxisAppliedClearanceOnLeave()
{
    if (!ask4AxisAutomaticClearance())
        return false;
    fillRecommended4AxisOriginOffset();
    // True tells the caller that the offsets were just typed in and still wait to be applied.
    return true;
}
