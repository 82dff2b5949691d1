// The four-axis chuck clearance and the tool-rack check of the wizard:
// the mount's insertion depth, the recommended X offset and the questions
// asked before an origin closer than either limit is applied or run.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/FourAxisClearance.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/ToolRackCheck.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QDoubleSpinBox>
#include <QRadioButton>

namespace {

// Each call asks for the status anew, so two calls within one operation may see different states.
// A check that needs the origin and the configuration to agree should take one status and pass it
// on.
CNCStatus machineStatus()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

} // namespace

// The depth field is read whichever mount is chosen, and the mount goes along with it. The form
// limits the field to 0 to 13.5 mm, so that is the span this value starts from.
double MachiningTaskManager::__current4AxisInsertionDepth() const
{
    return four_axis_clearance::insertionDepth(__current4AxisMount(), ui->dStockDepth->value());
}

double MachiningTaskManager::__stockOriginOffsetX4Axis() const
{
    return four_axis_clearance::stockOriginOffsetX(machineStatus().config,
                                                   __current4AxisInsertionDepth());
}

// Only the X of the origin enters the test, so moving the origin in Y can't change the answer. A
// three-axis job gets false at once, which also keeps the questions built on this check from being
// asked.
bool MachiningTaskManager::__is4AxisToolpathBelowClearance(const QPointF& origin) const
{
    if (!is4Axis)
        return false;
    return four_axis_clearance::isToolpathBelowClearance(machineStatus().config, origin.x(),
                                                         loadedToolpathExtent());
}

// Judges the previewed origin, whereas __ask4AxisAutomaticClearance judges the origin in the
// machine's status.
bool MachiningTaskManager::__is4AxisOriginBelowClearance() const
{
    return __is4AxisToolpathBelowClearance(__previewWorkOriginMachinePos());
}

double MachiningTaskManager::__recommended4AxisOriginOffsetX() const
{
    return four_axis_clearance::recommendedOriginOffsetX(machineStatus().config,
                                                         loadedToolpathExtent());
}

// Corrects the X field without asking and leaves Y alone. With 10 typed and 12 returned the field
// becomes 12; with 10 returned nothing is written.
void MachiningTaskManager::__apply4AxisOriginClearance()
{
    if (!is4Axis)
        return;
    const double typed = ui->dWorkOriginXOffset->getValue();
    const double raised = four_axis_clearance::raisedOriginOffsetX(machineStatus().config,
                                                                   loadedToolpathExtent(), typed);
    if (raised == typed)
        return;
    // The earlier value is put back rather than false, so a call made inside an update that is
    // already guarded doesn't end that guard early.
    const bool was = updatingUi;
    updatingUi = true;
    ui->dWorkOriginXOffset->setValue(raised);
    updatingUi = was;
}

// Overwrites both offsets, with Y going to 0, even where the typed X was larger. The preview comes
// last so that it is drawn from the new values.
void MachiningTaskManager::__fillRecommended4AxisOriginOffset()
{
    __setOffsetsGuarded(__recommended4AxisOriginOffsetX(), 0);
    __markWorkOriginDirty();
    __applyDiagramPreview();
}

// True means go on, either because there is no risk or because the user accepted it. Any answer
// but Yes counts as a refusal.
bool MachiningTaskManager::__confirm4AxisClearanceRisk()
{
    if (!__is4AxisOriginBelowClearance())
        return true;
    const int answer = MyMessageBox::question(
        this, tr("Collision Risk"),
        tr("The work origin is closer to the rotary chuck than the recommended clearance. If the "
           "toolpath reaches this area, the tool may hit the chuck or the jaws.\n\nApply this "
           "work origin anyway?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

// False covers both enough clearance and a declined offer, so callers can't tell the two apart.
bool MachiningTaskManager::__ask4AxisAutomaticClearance()
{
    if (!__is4AxisToolpathBelowClearance(work_origin::currentOrigin(machineStatus())))
        return false;
    const int answer = MyMessageBox::question(
        this, tr("Collision Risk"),
        tr("The current toolpath is closer to the rotary chuck than the recommended clearance. "
           "The tool may hit the chuck or the jaws.\n\nApply automatic clearance?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

// True tells the caller that the offsets have just been rewritten. Unlike the offer made on run,
// this one stays on the current page.
bool MachiningTaskManager::__offer4AxisAppliedClearanceOnLeave()
{
    if (!__ask4AxisAutomaticClearance())
        return false;
    __fillRecommended4AxisOriginOffset();
    return true;
}

bool MachiningTaskManager::__offer4AxisAutomaticClearanceOnRun()
{
    if (!__ask4AxisAutomaticClearance())
        return false;
    // While an origin is being applied the page and the offsets are left as they are, yet the
    // result is still true.
    if (!applyingWorkOrigin) {
        // The page is entered first so that the recommended offsets are the last thing written to
        // the fields.
        __enterPage(TaskPage::SetOrigin);
        __fillRecommended4AxisOriginOffset();
    }
    return true;
}

bool MachiningTaskManager::confirmToolRackCollisionRisk(QWidget* parent, bool fourAxis)
{
    // One status serves for both the origin and the rack check, so they describe the same moment.
    const CNCStatus status = machineStatus();
    return __confirmToolRackCollisionRiskForOrigin(parent, status, fourAxis,
                                                   work_origin::currentOrigin(status));
}

// The origin is a parameter, so one that is not yet applied can be tested too. Without an overlap
// no dialog appears and the result is true.
bool MachiningTaskManager::__confirmToolRackCollisionRiskForOrigin(QWidget* parent,
                                                                   const CNCStatus& status,
                                                                   bool fourAxis,
                                                                   const QPointF& origin)
{
    if (!__toolpathEntersToolRackWarning(status, fourAxis, origin))
        return true;
    const int answer = MyMessageBox::warning(
        parent, tr("Collision Risk"),
        tr("The toolpath machining area overlaps the tool rack warning area. The spindle housing "
           "may collide with the tool rack during machining.\nCheck the stock position and tool "
           "length to make sure there is enough clearance.\nSelect Ignore to accept this risk "
           "and continue the current operation. Select Cancel or close this dialog to stop the "
           "current operation and return to the current page to check or adjust the setup."),
        QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Ignore;
}

bool MachiningTaskManager::__toolpathEntersToolRackWarning(const CNCStatus& status, bool fourAxis,
                                                           const QPointF& origin)
{
    return tool_rack::entersWarningArea(status, loadedToolpathExtent(), fourAxis, origin);
}
