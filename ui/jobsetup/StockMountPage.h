#pragma once
// The wizard's first page: where the stock sits. A table job is placed at
// Anchor1, Anchor2 or a custom position; a rotary job is held by standard
// jaws at a typed insertion depth, or by reverse jaws with the outer- or
// inner-tooth clamping card.

#include "ui/jobsetup/MachineDiagramRotaryMount.h"

class JobWizardNavigator;
class QRadioButton;

class StockMountPage
{
public:
    explicit StockMountPage(JobWizardNavigator& navigator) : m_nav(navigator) {}

    // Builds the clamping cards into the form.
    void setUp();

    // 0 Anchor1, 1 Anchor2, 2 Custom.
    int currentMountMode() const;
    MachineDiagramRotaryMount current4AxisMount() const;
    // Shows the standard jaws' depth or the reverse jaws' cards.
    void update4AxisMountUi();
    void reset4AxisMountUiToDefault();
    void selectReverseTooth(bool outer);

    void onMountModeChanged(bool checked);
    // `radio` is the toggled jaw button.
    void on4AxisJawSetupChanged(const QRadioButton* radio, bool checked);
    void onStockDepthEdited();

private:
    JobWizardNavigator& m_nav;
};
