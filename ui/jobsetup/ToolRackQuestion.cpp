/*
 * Joins the loaded program's extent, the machine status and the overlap check to a yes-or-no
 * question for the user. The message box appears only when the areas overlap; otherwise the answer
 * is true at once.
 */
#include "ui/jobsetup/ToolRackQuestion.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/ToolRackCheck.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/MyMessageBox.h"

bool toolpathEntersToolRackWarning(const CNCStatus& status, bool is4Axis, const QPointF& origin)
{
    return tool_rack::entersWarningArea(status, loadedToolpathExtent(), is4Axis, origin);
}

bool confirmToolRackRisk(QWidget* parent, const CNCStatus& status, bool is4Axis,
                         const QPointF& origin)
{
    if (!toolpathEntersToolRackWarning(status, is4Axis, origin))
        return true;
    const int answer = MyMessageBox::warning(
        parent, MachiningTaskManager::tr("Collision Risk"),
        MachiningTaskManager::tr(
            "The toolpath machining area overlaps the tool rack warning area. The spindle housing "
            "may collide with the tool rack during machining.\nCheck the stock position and tool "
            "length to make sure there is enough clearance.\nSelect Ignore to accept this risk "
            "and continue the current operation. Select Cancel or close this dialog to stop the "
            "current operation and return to the current page to check or adjust the setup."),
        QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel);
    // Cancel is the default button, and any answer other than Ignore stops the operation, so
    // pressing Enter does not accept the risk.
    return answer == QMessageBox::Ignore;
}

// One status reading supplies both the origin and the machine layout, so the two cannot come from
// different moments.
bool confirmToolRackRiskAtMachineOrigin(QWidget* parent, bool is4Axis)
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    return confirmToolRackRisk(parent, status, is4Axis, work_origin::currentOrigin(status));
}
