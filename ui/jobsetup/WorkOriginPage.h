#pragma once
// The wizard's work-origin page: the reference point an origin is measured
// from, the typed offsets against the origin the machine reports, the
// snapshot taken whenever the two agree (what declining to apply puts
// back), "Same As CAM", the margin scan, and the origin kept in
// MachiningTaskConfig. Every query reads a fresh machine status. The apply
// round trip itself is WorkOriginApply's.

#include <QPointF>

#include <utility>

class JobWizardNavigator;

class WorkOriginPage
{
public:
    // The typed origin as it was when the page was last in step with the
    // machine or the configuration.
    struct Committed
    {
        bool valid = false;
        int anchorIndex = 1;
        double offsetX = 0;
        double offsetY = 0;
    };

    explicit WorkOriginPage(JobWizardNavigator& navigator) : m_nav(navigator) {}

    // Prepares the page for the way the wizard was entered.
    void enter();

    int workOriginAnchorIndex() const;
    // Only then may the user pick the reference point.
    bool isFreeWorkOriginBaseSelect() const;
    QPointF currentWorkOriginMachinePos() const;
    // The machine position the typed values stand for.
    QPointF previewWorkOriginMachinePos() const;
    std::pair<double, double> currentWorkOriginOffsets() const;
    // Compared in whole thousandths of a millimetre.
    bool isPreviewMatchingCurrentWorkOrigin() const;
    QPointF selectedAnchorMachinePos() const;
    // The CAM origin measured from the stock's minimum corner.
    std::pair<double, double> stockOriginOffsetFromBL() const;

    void prepareOriginCombo();
    void setOriginComboAnchor(int anchorIndex);
    // Writes both offset fields without their change handlers.
    void setOffsetsGuarded(double x, double y);
    void syncOffsetFromCurrentWorkOrigin();
    void markSynced();
    void markDirty();
    // Synced when the typed origin is the machine's, dirty otherwise.
    void markSyncedOrDirtyByMatch();
    void commitUiSnapshot();
    void restoreFromCommitted();
    Committed& committed() { return m_committed; }
    // The user changed the origin on the page since it was last in step
    // with the machine (typed an offset, chose a base, "Same As CAM"); an
    // origin the page itself proposes (the job's CAM origin, a rotary
    // job's clearance) is no change of theirs.
    bool editedByUser() const { return m_editedByUser; }

    void updatePageUi();
    void updateSetOriginControlsEnabled();
    void updateAutoSetOffsetEnabled();
    // The machine's actual origin, not the typed values.
    void persistWorkOriginToConfig();
    void loadWorkOriginFromConfig();
    void persistScanMarginToConfig();
    void loadScanMarginFromConfig();

    void onWorkOriginBaseChanged();
    void onOffsetEdited();
    void fillOffsetsFromCam();
    void applySettings();
    void onScanMarginToggled(bool checked);
    void scanNow();

private:
    // A rotary job's origin has no Y offset and keeps the chuck clearance.
    void apply4AxisEntryClearance();
    // A three-axis job on a stock at an anchor opens where its CAM origin
    // puts it, as "Same As CAM" does: the machine's present origin is
    // often a previous job's or the machine's home corner.
    void openOnCamOrigin();

    JobWizardNavigator& m_nav;
    Committed m_committed;
    bool m_editedByUser = false;
};
