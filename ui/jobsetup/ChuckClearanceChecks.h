#pragma once
// The rotary job's chuck clearance in the wizard: how deep the mount holds
// the stock, the "Same As CAM" X offset that follows from it, the
// recommended origin that keeps the toolpath clear of the rotary head, and
// the questions asked before an origin closer than that is applied, the
// origin page is left or the job is run. Table jobs pass every check.

#include <QPointF>

class JobWizardNavigator;

class ChuckClearanceChecks
{
public:
    explicit ChuckClearanceChecks(JobWizardNavigator& navigator) : m_nav(navigator) {}

    double current4AxisInsertionDepth() const;
    double stockOriginOffsetX4Axis() const;
    bool is4AxisToolpathBelowClearance(const QPointF& origin) const;
    // For the origin the page's typed values stand for.
    bool is4AxisOriginBelowClearance() const;
    double recommended4AxisOriginOffsetX() const;
    // Raises the typed X offset to the recommended clearance when lower.
    void apply4AxisOriginClearance();
    // Types in the recommended offset, not applied yet.
    void fillRecommended4AxisOriginOffset();

    // False when the user keeps a typed origin below the clearance from
    // being applied.
    bool confirm4AxisClearanceRisk();
    // True when the present origin is below the clearance and the user
    // wants the recommended one.
    bool ask4AxisAutomaticClearance();
    bool offer4AxisAppliedClearanceOnLeave();

private:
    JobWizardNavigator& m_nav;
};
