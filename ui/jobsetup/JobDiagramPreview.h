#pragma once
// What the wizard's pages describe, drawn on the machine diagram: the
// anchor in use, the mount, the work origin (present or about to be
// applied), the toolpath, the level grid, the probe point and the stock;
// and the direct-run summary's own picture of the configured job. The
// wizard only calls the diagram's setters; every call reads a fresh status
// and nothing is drawn without a diagram.

#include "ui/gcodepreview/StockMaterialInfo.h"
#include "ui/jobsetup/MachineDiagramStockInfo.h"

#include <QPointF>
#include <QRectF>

class JobWizardNavigator;
struct JobWizardState;
struct MachiningTaskManagerForm;

class JobDiagramPreview
{
public:
    explicit JobDiagramPreview(JobWizardNavigator& navigator);

    // Redraws everything from the wizard's present state.
    void apply();
    void applyLevelingDiagram();
    void applyZProbeDiagram();
    // Takes the job's facts and draws the configuration's choices.
    void applyDirectRunSummary(bool fourAxis, const StockMaterialInfo& stock);

    MachineDiagramStockInfo makeStockInfo(const QRectF& rect) const;
    void drawStockAtMountAnchor();
    void drawStockRelativeToWorkOrigin();
    void drawStockOnRotary();
    void clearDiagramStock();
    // The probe follows the machine's present origin, not a preview.
    QPointF previewZProbeMachinePos() const;

private:
    JobWizardNavigator& m_nav;
    MachiningTaskManagerForm* const ui;
    JobWizardState& s;
};
